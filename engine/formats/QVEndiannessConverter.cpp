/*
 * Reverses samples in place, one at a time. The division drops a partial last sample: 7 bytes at
 * depth 16 are swapped as 3 samples.
 */
#include "engine/formats/QVEndiannessConverter.h"

#include <QtEndian>
#include <cstring>

namespace {

template <typename Sample>
void swapSamples(uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        Sample s;
        // Copied through a local because the bytes need not be aligned for Sample.
        std::memcpy(&s, bytes + i * sizeof s, sizeof s);
        s = qbswap(s);
        std::memcpy(bytes + i * sizeof s, &s, sizeof s);
    }
}

}  // namespace

void QVEndiannessConverter::swapToLittleEndianBytesLengthDepth(uint8_t* bytes, size_t length, int depth)
{
    if (depth == 16) swapSamples<uint16_t>(bytes, length / 2);
    if (depth == 32) swapSamples<uint32_t>(bytes, length / 4);
}
