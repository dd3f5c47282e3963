#pragma once
// The PackBits packet rule of layered-document channel data. Row lengths announced in a
// document's tables and the bytes written after them come from this one function, so they
// always agree.

#include <cstddef>
#include <cstdint>

class TavPackBits {
public:
    // Encodes `count` bytes read `stride` bytes apart from src into out and answers the encoded
    // length; with out null only the length is computed. The length never exceeds 2 × count.
    static size_t encode(const uint8_t* src, size_t count, size_t stride, uint8_t* out);
};
