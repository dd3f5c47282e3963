#pragma once
// IEEE 754 binary16 samples of the half-float pixel formats.
//
// Writing a half truncates: the low mantissa bits of the single-precision value are dropped,
// never rounded, so that stored halves read back the same on every machine whatever its
// hardware conversion does. Reading is exact. Both are plain integer work on the bit patterns
// (no F16C, no library type), so loops over rows vectorise.

#include <bit>
#include <cstdint>

struct TavHalf {
    static constexpr uint16_t kOne = 0x3C00;

    // The value rounded to single precision first, then truncated to binary16: zeros and values
    // below 2^-24 give a signed zero, 65536 and above (and infinity) give infinity, NaN gives 0x7C01.
    static constexpr uint16_t fromDouble(double value) { return fromFloat(static_cast<float>(value)); }

    static constexpr uint16_t fromFloat(float value)
    {
        const uint32_t bits = std::bit_cast<uint32_t>(value);
        const uint32_t sign = (bits >> 16) & 0x8000u;
        const uint32_t exponent = (bits >> 23) & 0xFFu;
        const uint32_t mantissa = bits & 0x7FFFFFu;
        uint32_t half;
        if (exponent == 0xFF) half = mantissa != 0 ? 0x7C01u : 0x7C00u;
        else if (exponent >= 143) half = 0x7C00u;
        else if (exponent >= 113) half = ((exponent - 112) << 10) | (mantissa >> 13);
        else if (exponent >= 103) half = (0x800000u | mantissa) >> (126 - exponent);
        else half = 0;
        return static_cast<uint16_t>(sign | half);
    }

    // Exact: zeros, subnormals, normals, infinities and NaN payloads keep their meaning.
    static constexpr float toFloat(uint16_t half)
    {
        const uint32_t sign = uint32_t(half & 0x8000u) << 16;
        const uint32_t exponent = (half >> 10) & 0x1Fu;
        const uint32_t mantissa = half & 0x3FFu;
        if (exponent == 0) {
            const float magnitude = static_cast<float>(mantissa) * 0x1p-24f;  // exact: at most 10 bits
            return std::bit_cast<float>(std::bit_cast<uint32_t>(magnitude) | sign);
        }
        if (exponent == 0x1F) return std::bit_cast<float>(sign | 0x7F800000u | (mantissa << 13));
        return std::bit_cast<float>(sign | ((exponent + 112) << 23) | (mantissa << 13));
    }
};
