#pragma once
// A row of a dab's pixels as the CPU path composites it: the tip's coverage and four planes of
// components in 0 … 1, padded to whole blocks of four pixels. The composites work on a block at
// a time as one vector (the vector extension GCC and Clang share), so a row compiles to SIMD
// arithmetic with selects instead of a branch per pixel on every target.

#include <cstdint>
#include <cstring>

namespace TavDabRow {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

constexpr int kBlock = 4;

// The pixels padded to whole blocks.
constexpr int paddedCount(int count) { return (count + kBlock - 1) / kBlock * kBlock; }

struct Planes {
    const float* coverage;
    float* red;
    float* green;
    float* blue;
    float* alpha;
    // Pixels, a multiple of kBlock; the padding has coverage 0.
    int count;
};

inline Float4 load(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }

inline Float4 splat(float v) { return Float4{v, v, v, v}; }

inline Float4 select(Int4 mask, Float4 yes, Float4 no) { return mask ? yes : no; }

inline Float4 max(Float4 a, Float4 b) { return a < b ? b : a; }

inline Float4 clamp01(Float4 v)
{
    const Float4 low = v < 0.0f ? splat(0.0f) : v;
    return low > 1.0f ? splat(1.0f) : low;
}

// Up to a block of stored 4-byte pixels as one word, and back; a whole block moves as a word,
// only a row's last, partial block by the byte.
inline Int4 loadPixels(const uint8_t* pixels, int count)
{
    Int4 v{};
    std::memcpy(&v, pixels, count >= kBlock ? sizeof v : size_t(count) * 4);
    return v;
}

inline void storePixels(uint8_t* pixels, Int4 v, int count)
{
    std::memcpy(pixels, &v, count >= kBlock ? sizeof v : size_t(count) * 4);
}

// Stored 8-bit components as values in 0 … 1, and back, rounded as the GL stores them.
inline Float4 unitsOfBytes(Int4 bytes) { return __builtin_convertvector(bytes, Float4) * (1.0f / 255.0f); }

inline Int4 bytesOfUnits(Float4 units) { return __builtin_convertvector(clamp01(units) * 255.0f + 0.5f, Int4); }

// Four stored 16-bit components as values in 0 … 1, and back, rounded to nearest.
using Shorts4 = uint16_t __attribute__((vector_size(8)));

inline Float4 unitsOfShorts(Shorts4 values)
{
    return __builtin_convertvector(__builtin_convertvector(values, Int4), Float4) * (1.0f / 65535.0f);
}

inline Shorts4 shortsOfUnits(Float4 units)
{
    return __builtin_convertvector(__builtin_convertvector(clamp01(units) * 65535.0f + 0.5f, Int4), Shorts4);
}

}  // namespace TavDabRow
