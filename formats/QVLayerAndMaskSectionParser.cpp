/*
 * Turns the stored bytes of one channel into little-endian samples of its rectangle. The size
 * expected from width, height and depth is worked out first, then the compression picks the path:
 * copy, unpack rows, or inflate. Raw, PackBits and plain ZIP samples are byte-swapped at the end,
 * whereas predicted ZIP data gets its byte order while the prediction is undone. The functions
 * keep no state, so channels can be decoded independently of each other.
 */
#include "formats/QVLayerAndMaskSectionParser.h"

#include "formats/QVEndiannessConverter.h"
#include "formats/QVHorizontalLineRLEDecoder.h"
#include "formats/TavBytes.h"
#include "formats/TavDataZIP.h"

#include <QtEndian>

#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kZipMaxExpansion = 1032;

// Each stored sample is the difference from its left neighbour, modulo 65536: 5, 3, 0xFFFF becomes
// 5, 8, 7. The sums are written little-endian, so no swap may follow.
void decode16BitDeltaBytesInRowWidth(uint8_t* row, uint32_t width)
{
    uint16_t sum = 0;
    for (uint32_t x = 0; x < width; ++x) {
        sum = uint16_t(sum + qFromBigEndian<uint16_t>(row + 2 * size_t(x)));
        qToLittleEndian(sum, row + 2 * size_t(x));
    }
}

// The sum runs over single bytes and straight across the four byte planes of the row: 10, 5, 255
// becomes 10, 15, 14.
void decode32BitDeltaBytesInRowWidth(uint8_t* row, uint32_t width)
{
    const size_t length = 4 * size_t(width);
    for (size_t i = 1; i < length; ++i) row[i] = uint8_t(row[i] + row[i - 1]);
}

TavDecodedChannel inflateChannel(const QByteArray& stored, uint64_t expected)
{
    // Refuses hopeless data before the output is allocated. For 1000000 expected bytes the
    // quotient is 968, so 900 stored bytes are turned away; borderline sizes pass and inflating
    // decides.
    if (expected / kZipMaxExpansion > uint64_t(stored.size())) return {{}, true};
    QByteArray samples(qsizetype(expected), Qt::Uninitialized);
    const auto result = zip::inflateIntoBuffer(reinterpret_cast<const uint8_t*>(stored.constData()), size_t(stored.size()),
                                               reinterpret_cast<uint8_t*>(samples.data()), size_t(expected));
    if (result != zip::InflateResult::Complete) return {{}, true};
    return {samples, false};
}

void swapSamples(TavDecodedChannel& channel, int depth)
{
    if (depth != 16 && depth != 32) return;  // a shared buffer would be copied for nothing
    QVEndiannessConverter::swapToLittleEndianBytesLengthDepth(reinterpret_cast<uint8_t*>(channel.data.data()), size_t(channel.data.size()),
                                                              depth);
}

}  // namespace

QByteArray QVLayerAndMaskSectionParser::readUncompressedChannelImageDataWithLengthDepth(TavInputStream& stream, uint64_t length, int depth)
{
    QByteArray data = bytes::readDataWithLength(stream, length);
    QVEndiannessConverter::swapToLittleEndianBytesLengthDepth(reinterpret_cast<uint8_t*>(data.data()), size_t(data.size()), depth);
    return data;
}

void QVLayerAndMaskSectionParser::decodeDeltaEncodedBytsWidthHeightDepth(uint8_t* bytes, uint32_t width, uint32_t height, int depth)
{
    if (depth != 16 && depth != 32) return;
    // The prediction starts afresh on each row, so rows are undone one by one.
    const size_t rowBytes = size_t(width) * size_t(depth / 8);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = bytes + size_t(y) * rowBytes;
        if (depth == 16) decode16BitDeltaBytesInRowWidth(row, width);
        else decode32BitDeltaBytesInRowWidth(row, width);
    }
}

void QVLayerAndMaskSectionParser::reorder32BitZipDecompressedBytesHeightWidth(uint8_t* bytes, uint32_t height, uint32_t width)
{
    // The row is copied out first because the samples overwrite plane bytes that later pixels
    // still need. With width 2, the bytes 3F 40 80 00 00 00 00 00 give 0x3F800000 and 0x40000000,
    // that is 1.0 and 2.0.
    std::vector<uint8_t> planes(4 * size_t(width));
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = bytes + 4 * size_t(width) * y;
        std::memcpy(planes.data(), row, planes.size());
        for (size_t x = 0; x < width; ++x) {
            const uint32_t sample = uint32_t(planes[x]) << 24 | uint32_t(planes[width + x]) << 16 | uint32_t(planes[2 * size_t(width) + x]) << 8 |
                                    planes[3 * size_t(width) + x];
            qToLittleEndian(sample, row + 4 * x);
        }
    }
}

TavDecodedChannel QVLayerAndMaskSectionParser::decodeChannelImageData(const QByteArray& stored, uint16_t compression, uint32_t width,
                                                                      uint32_t height, int depth)
{
    const auto expected = channelByteCount(width, height, depth);
    if (!expected) return {{}, true};
    // An empty rectangle or unknown compression is not reported as damage. Returning here also
    // keeps a zero count away from the division by height below.
    if (*expected == 0 || compression > ZipWithPrediction) return {};
    TavDecodedChannel channel;
    switch (compression) {
    case Raw:
        if (uint64_t(stored.size()) < *expected) return {{}, true};
        // Surplus bytes are dropped but still mark the channel as damaged: 104 stored bytes for
        // 100 expected give the first 100 and the flag.
        channel = {stored.left(qsizetype(*expected)), uint64_t(stored.size()) != *expected};
        swapSamples(channel, depth);
        break;
    case PackBits:
        channel = QVHorizontalLineRLEDecoder().decodeStoredRows(reinterpret_cast<const uint8_t*>(stored.constData()), size_t(stored.size()),
                                                                height, size_t(*expected / height));
        swapSamples(channel, depth);
        break;
    case Zip:
        channel = inflateChannel(stored, *expected);
        swapSamples(channel, depth);
        break;
    case ZipWithPrediction:
        channel = inflateChannel(stored, *expected);
        // A failed inflate leaves no buffer, and the steps below would walk the full width ×
        // height.
        if (channel.data.isEmpty()) break;
        // The byte sums must be undone before the planes are regrouped, since the differences were
        // taken along the planar row.
        decodeDeltaEncodedBytsWidthHeightDepth(reinterpret_cast<uint8_t*>(channel.data.data()), width, height, depth);
        if (depth == 32) reorder32BitZipDecompressedBytesHeightWidth(reinterpret_cast<uint8_t*>(channel.data.data()), height, width);
        break;
    }
    return channel;
}

TavDecodedChannel QVLayerAndMaskSectionParser::readChannelImageData(TavInputStream& stream, uint16_t compression, uint64_t length,
                                                                    uint32_t width, uint32_t height, int depth)
{
    const QByteArray stored = bytes::readDataWithLength(stream, length);
    if (stream.failed()) return {{}, true};
    return decodeChannelImageData(stored, compression, width, height, depth);
}
