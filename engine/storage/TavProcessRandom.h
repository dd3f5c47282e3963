#pragma once
// The process-wide pseudo-random source for seeds and random candidates that need no
// reproducibility (noise seeds, dissolve seeds, shuffles). Seeded from the system's random
// device on first use; tests seed it to get repeatable runs. Safe to call from any thread.

#include <cstdint>

class TavProcessRandom {
public:
    // A number in 0 … 2^31 − 1.
    static long random();
    // (random() mod 1000000) / 1000000 as a float: a fraction in [0, 1) with six decimals.
    static float randomFraction();
    static void seed(uint32_t seed);
};
