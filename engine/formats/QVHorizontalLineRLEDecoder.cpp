#include "engine/formats/QVHorizontalLineRLEDecoder.h"

#include "engine/formats/TavBytes.h"
#include "platform/TavParallel.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

uint64_t sumOfRowLengths(const uint8_t* table, uint32_t numberOfRows)
{
    uint64_t sum = 0;
    for (uint32_t row = 0; row < numberOfRows; ++row) sum += qFromBigEndian<uint16_t>(table + 2 * size_t(row));
    return sum;
}

constexpr size_t kLongestPacket = 128;

// Output decoded by one task when a channel is shared out over the cores.
constexpr uint64_t kDecodeBandBytes = uint64_t(1) << 20;

// One row's packets from [src, end) into [dst, dstEnd); answers whether the row was damaged.
// Away from the ends of the row and of its bytes, every packet moves a whole 128 bytes (the
// bytes past its own are overwritten by the next packets or the final zeros), which the compiler
// turns into a few vector moves instead of a library call per packet.
bool decodeRow(const uint8_t* src, const uint8_t* end, uint8_t* dst, uint8_t* dstEnd)
{
    bool damaged = false;
    while (src < end) {
        const int header = int8_t(*src++);
        if (header == -128) continue;
        const size_t room = size_t(dstEnd - dst);
        if (header >= 0) {
            const size_t available = size_t(end - src);
            size_t n = size_t(header) + 1;
            if (room >= kLongestPacket && available >= kLongestPacket) {
                std::memcpy(dst, src, kLongestPacket);
                dst += n;
                src += n;
                continue;
            }
            if (n > available) {
                damaged = true;
                n = available;
            }
            const size_t copied = std::min(n, room);
            std::memcpy(dst, src, copied);
            damaged |= copied < n;
            dst += copied;
            src += n;
        } else {
            if (src == end) return true;
            const size_t n = size_t(1 - header);
            if (room >= kLongestPacket) {
                std::memset(dst, *src++, kLongestPacket);
                dst += n;
                continue;
            }
            const size_t copied = std::min(n, room);
            std::memset(dst, *src++, copied);
            damaged |= copied < n;
            dst += copied;
        }
    }
    if (dst < dstEnd) {
        std::memset(dst, 0, size_t(dstEnd - dst));
        damaged = true;
    }
    return damaged;
}

}  // namespace

bool QVHorizontalLineRLEDecoder::decodeRows(const uint8_t* table, uint32_t numberOfRows, const uint8_t* packed, size_t packedLength,
                                            size_t rowLength, uint8_t* out)
{
    if (numberOfRows == 0) return false;
    // Where each row's packets begin, so that bands of rows decode on every core at once: opening
    // a document spends most of its time here.
    std::vector<size_t> offsets(size_t(numberOfRows) + 1);
    for (uint32_t row = 0; row < numberOfRows; ++row) offsets[row + 1] = offsets[row] + qFromBigEndian<uint16_t>(table + 2 * size_t(row));
    const auto decodeBand = [&](uint32_t firstRow, uint32_t endRow) {
        bool damaged = false;
        for (uint32_t row = firstRow; row < endRow; ++row) {
            const size_t begin = std::min(offsets[row], packedLength);
            const size_t end = std::min(offsets[row + 1], packedLength);
            damaged |= end - begin < offsets[row + 1] - offsets[row];
            uint8_t* rowOut = out + size_t(row) * rowLength;
            damaged |= decodeRow(packed + begin, packed + end, rowOut, rowOut + rowLength);
        }
        return damaged;
    };
    const uint64_t outputBytes = uint64_t(numberOfRows) * rowLength;
    const size_t bands = size_t(std::clamp<uint64_t>(outputBytes / kDecodeBandBytes, 1, std::min<uint64_t>(numberOfRows, uint64_t(TavParallel::workerCount()) * 4)));
    if (bands == 1) return decodeBand(0, numberOfRows);
    std::vector<char> damagedBands(bands, 0);
    TavParallel::apply(bands, [&](size_t band) {
        damagedBands[band] = decodeBand(uint32_t(numberOfRows * band / bands), uint32_t(numberOfRows * (band + 1) / bands));
    });
    return std::find(damagedBands.begin(), damagedBands.end(), 1) != damagedBands.end();
}

TavDecodedChannel QVHorizontalLineRLEDecoder::decodeIntoRows(const uint8_t* table, uint32_t numberOfRows, const uint8_t* packed,
                                                           size_t packedLength, size_t rowLength) const
{
    // The row count comes from the file: a product that wraps would size the buffer too small.
    uint64_t expected = 0;
    if (__builtin_mul_overflow(uint64_t(numberOfRows), uint64_t(rowLength), &expected)
        || expected > uint64_t(std::numeric_limits<qsizetype>::max()))
        return {{}, true};
    if (expected == 0) return {};
    if (expected / kMaxExpansion > packedLength) return {{}, true};
    TavDecodedChannel result;
    result.data = QByteArray(qsizetype(expected), Qt::Uninitialized);
    auto* out = reinterpret_cast<uint8_t*>(result.data.data());
    result.damaged = decodeRows(table, numberOfRows, packed, packedLength, rowLength, out);
    if (m_postProcessingBlock) m_postProcessingBlock(out, size_t(expected));
    return result;
}

TavDecodedChannel QVHorizontalLineRLEDecoder::decodeRLEDataFromIputStreamNumberOfRowsReadBytes(TavInputStream& stream, uint32_t numberOfRows,
                                                                                               uint64_t& readBytes, size_t rowLength) const
{
    readBytes = 0;
    const QByteArray table = bytes::readDataWithLength(stream, 2 * uint64_t(numberOfRows));
    if (stream.failed()) return {{}, true};
    readBytes = uint64_t(table.size());
    const auto* tableBytes = reinterpret_cast<const uint8_t*>(table.constData());
    const QByteArray packed = bytes::readDataWithLength(stream, sumOfRowLengths(tableBytes, numberOfRows));
    if (stream.failed()) return {{}, true};
    readBytes += uint64_t(packed.size());
    return decodeIntoRows(tableBytes, numberOfRows, reinterpret_cast<const uint8_t*>(packed.constData()), size_t(packed.size()), rowLength);
}

TavDecodedChannel QVHorizontalLineRLEDecoder::decodeStoredRows(const uint8_t* stored, size_t storedLength, uint32_t numberOfRows,
                                                               size_t rowLength) const
{
    const uint64_t tableLength = 2 * uint64_t(numberOfRows);
    if (tableLength > storedLength) return {{}, true};
    const size_t packedLength = storedLength - size_t(tableLength);
    TavDecodedChannel result = decodeIntoRows(stored, numberOfRows, stored + tableLength, packedLength, rowLength);
    // Stored bytes the table does not account for are damage as well.
    result.damaged |= sumOfRowLengths(stored, numberOfRows) != packedLength;
    return result;
}
