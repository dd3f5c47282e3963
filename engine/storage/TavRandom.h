#pragma once
// A seeded MT19937 generator with one saved state: an owner can draw a look-ahead sequence
// and return to where it was. The sequence for a seed is that of the published generator.

#include <cstdint>
#include <random>

class TavRandom {
public:
    explicit TavRandom(uint32_t seed) : m_generator(seed) {}

    uint32_t nextInt() { return static_cast<uint32_t>(m_generator()); }
    // (nextInt mod 100000) / 99999 in single precision: 0 and 1 are both possible.
    float nextFloat01() { return static_cast<float>(nextInt() % 100000u) / 99999.0f; }
    float nextFloatMinMax(float min, float max) { return min + nextFloat01() * (max - min); }
    float nextFloatMin1Plu1() { return nextFloatMinMax(-1.0f, 1.0f); }
    // 1 for an even draw, −1 for an odd one.
    float nextSign() { return nextInt() % 2u == 0 ? 1.0f : -1.0f; }
    bool nextBool() { return nextInt() % 2u == 1; }

    // Saves the state unless one is saved already (one slot, not a stack).
    void pushSeed();
    // Restores the saved state and empties the slot; nothing when the slot is empty.
    void popSeed();

private:
    std::mt19937 m_generator;
    std::mt19937 m_pushed;
    bool m_hasPushed = false;
};
