#pragma once
// The bytes the LZ4 benchmarks compress: runs of equal values with noise, so neither codec meets
// a trivial case. The project's wrappers and the library's own frame functions get the same ones.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

inline std::vector<uint8_t> paintLikeBytes(size_t n)
{
    std::vector<uint8_t> v(n);
    std::mt19937 random(1);
    uint8_t value = 0;
    for (size_t i = 0; i < n; ++i) {
        if (random() % 16 == 0) value = uint8_t(random());
        v[i] = value;
    }
    return v;
}
