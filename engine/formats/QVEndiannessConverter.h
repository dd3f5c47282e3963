#pragma once
// Big-endian samples of decoded channel data turned into the machine's (little-endian) order.

#include <cstddef>
#include <cstdint>

class QVEndiannessConverter {
public:
    // Reverses the bytes of every 16-bit (depth 16) or 32-bit (depth 32) sample in the first
    // `length` bytes, in place; a trailing part of a sample is left as it is, and any other depth
    // changes nothing.
    static void swapToLittleEndianBytesLengthDepth(uint8_t* bytes, size_t length, int depth);
};
