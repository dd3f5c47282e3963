#pragma once
// Numeric rules shared by the one-pixel format conversion and the row kernels, so that both
// compute every sample the same way. All arithmetic is in double precision unless a rule says
// "single": the result is then rounded to float and used as a double again.

#include <cmath>
#include <cstdint>
#include <cstring>

struct TavSampleMath {
    // Rounds to single precision and back.
    static double single(double x) { return static_cast<double>(static_cast<float>(x)); }

    // Y = 0.299 R + 0.587 G + 0.114 B over components in 0..1, summed left to right.
    static double luminance(double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

    // Float samples are limited to at most 1 (NaN becomes 1); there is no lower limit.
    static double limited(float x) { return x <= 1.0f ? static_cast<double>(x) : 1.0; }

    // The low 32 bits of the integer part of x, so that out-of-range values keep their low bits
    // without undefined conversions; infinities and NaN give 0.
    static uint32_t lowBits(double x)
    {
        if (std::fabs(x) < 0x1p62) return static_cast<uint32_t>(static_cast<int64_t>(x));
        if (std::isfinite(x)) return static_cast<uint32_t>(static_cast<int64_t>(std::fmod(x, 0x1p32)));
        return 0;
    }

    // T8 / T16: truncation after adding 0.49999, so an exact half step rounds down.
    static uint8_t t8(double x) { return static_cast<uint8_t>(lowBits(x * 255.0 + 0.49999)); }
    static uint16_t t16(double x) { return static_cast<uint16_t>(lowBits(x * 65535.0 + 0.49999)); }

    // R8 / R16: nearest integer, halves away from zero.
    static uint8_t r8(double x) { return static_cast<uint8_t>(lowBits(std::round(x * 255.0))); }
    static uint16_t r16(double x) { return static_cast<uint16_t>(lowBits(std::round(x * 65535.0))); }

    // R8 of a single-precision x within 0..1, in a form that vectorises. x × 255 is exact in
    // double (24 + 8 significant bits), so adding 0.5 and truncating equals rounding halves away.
    static int r8OfUnitSingle(float x) { return static_cast<int>(static_cast<double>(x) * 255.0 + 0.5); }

    // Unaligned host-order sample access.
    static uint16_t load16(const uint8_t* p)
    {
        uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static float loadFloat(const uint8_t* p)
    {
        float v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, sizeof v); }
};
