#pragma once
// Helpers shared by the pixel conversion tests: sample encoding and the pairs that convert.

#include "engine/storage/TavHalf.h"
#include "engine/storage/TavPixelTools.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace pixeltest {

using Bytes = std::vector<uint8_t>;

inline Bytes u16(std::initializer_list<uint16_t> values)
{
    Bytes bytes(values.size() * 2);
    std::memcpy(bytes.data(), std::data(values), bytes.size());
    return bytes;
}

inline Bytes f32(std::initializer_list<float> values)
{
    Bytes bytes(values.size() * 4);
    std::memcpy(bytes.data(), std::data(values), bytes.size());
    return bytes;
}

inline std::vector<uint16_t> asU16(const Bytes& bytes)
{
    std::vector<uint16_t> values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}

// RGBA 8-bit pixels whose one-component value changes when the luminance is not rounded to
// single precision before the alpha is applied (found by a search over all pixels).
struct SinglePrecisionCase {
    uint8_t rgba[4];
    int mode;
    float r;
    uint8_t expected;
};
inline constexpr SinglePrecisionCase kSinglePrecisionCases[] = {
    {{0, 0, 85, 250}, 0, 0.0f, 9}, {{0, 0, 170, 125}, 0, 0.0f, 9}, {{6, 0, 29, 25}, 0, 0.0f, 0},
    {{5, 1, 22, 250}, 0, 1.0f, 9}, {{5, 1, 22, 250}, 2, 0.0f, 9},  {{1, 11, 151, 250}, 0, 1.0f, 28},
};

// The destinations each source format converts to; every other pair writes nothing.
inline std::set<int> destinationsOf(int from)
{
    switch (from) {
    case 1: return {2, 3, 5, 6, 7};
    case 2: return {1, 3, 5, 6, 7};
    case 3: return {1, 2, 5, 6, 7};
    case 5: return {1, 2, 3, 6, 7};
    case 6: return {1, 2, 3, 5, 7};
    case 7: return {1, 2, 3, 5, 6};
    case 9: case 10: case 11: case 12: case 19: case 20: return {1, 2, 3, 5, 6, 7};
    case 13: case 14: case 15: return {1, 2, 3, 5, 6};
    case 16: case 17: case 18: return {1, 2, 5, 6, 7};
    default: return {};
    }
}

inline bool isHalfFormat(int format) { return format == 2 || format == 6; }
inline bool isFloatFormat(int format) { return format == 13 || format == 15 || format == 17 || format == 18; }

// A random pixel whose samples are in range for the format: half and float samples in 0..1
// (with a few float samples above 1, which are limited), integer samples anywhere.
inline Bytes randomPixel(int format, std::mt19937& random)
{
    const int components = TavPixelTools::componentsPerPixel(format);
    Bytes pixel(TavPixelTools::bytesPerPixel(format));
    std::uniform_real_distribution<float> unit(0.0f, 1.05f);
    for (int c = 0; c < components; ++c) {
        if (isHalfFormat(format)) {
            const uint16_t h = TavHalf::fromFloat(std::min(unit(random), 1.0f));
            std::memcpy(pixel.data() + 2 * c, &h, 2);
        } else if (isFloatFormat(format)) {
            const float f = unit(random);
            std::memcpy(pixel.data() + 4 * c, &f, 4);
        } else {
            const int size = TavPixelTools::bytesPerComponent(format);
            for (int i = 0; i < size; ++i) pixel[size * c + i] = static_cast<uint8_t>(random());
        }
    }
    return pixel;
}

}  // namespace pixeltest
