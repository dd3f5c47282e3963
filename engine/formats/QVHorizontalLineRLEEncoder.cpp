#include "engine/formats/QVHorizontalLineRLEEncoder.h"

#include "engine/storage/TavPackBits.h"
#include "platform/TavParallel.h"

#include <QtEndian>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

void requireRows(const QByteArray& data, uint32_t numberOfRows, uint32_t rowLength)
{
    if (uint64_t(data.size()) < uint64_t(numberOfRows) * rowLength) throw std::invalid_argument("fewer bytes than rows to pack");
}

// The row table holds 16-bit lengths: a row that packs longer cannot be written truthfully.
uint16_t packedRowLength(size_t length)
{
    if (length > 0xFFFF) throw std::invalid_argument("a packed row longer than its 16-bit length");
    return uint16_t(length);
}

// Rows are packed in bands on every core, a window of bands at a time, and the bands are handed
// to the stream in order, one write per band: the packets are those of one row after another.
// Each band's input is about a mebibyte, so a window holds a few mebibytes however large the
// channel is.
constexpr size_t kBandInputBytes = size_t(1) << 20;

class BandPacker {
public:
    BandPacker(const uint8_t* data, uint32_t numberOfRows, uint32_t rowLength)
        : m_data(data), m_numberOfRows(numberOfRows), m_rowLength(rowLength),
          m_rowsPerBand(uint32_t(std::max<size_t>(1, kBandInputBytes / std::max<uint32_t>(rowLength, 1)))),
          m_bands(size_t(TavParallel::workerCount()))
    {
    }

    void writeTo(TavOutputStream& stream)
    {
        const size_t bands = (size_t(m_numberOfRows) + m_rowsPerBand - 1) / m_rowsPerBand;
        for (size_t first = 0; first < bands && !stream.failed(); first += m_bands.size()) {
            const size_t count = std::min(m_bands.size(), bands - first);
            TavParallel::apply(count, [&](size_t i) { pack(first + i, m_bands[i]); });
            for (size_t i = 0; i < count; ++i) stream.write(m_bands[i].data(), m_bands[i].size());
        }
    }

private:
    void pack(size_t band, std::vector<uint8_t>& packed) const
    {
        const uint32_t firstRow = uint32_t(band * m_rowsPerBand);
        const uint32_t endRow = std::min(m_numberOfRows, firstRow + m_rowsPerBand);
        // A row never packs into more than twice its bytes.
        packed.resize(size_t(endRow - firstRow) * m_rowLength * 2);
        size_t used = 0;
        for (uint32_t y = firstRow; y < endRow; ++y) {
            used += TavPackBits::encode(m_data + size_t(y) * m_rowLength, m_rowLength, 1, packed.data() + used);
        }
        packed.resize(used);
    }

    const uint8_t* m_data;
    uint32_t m_numberOfRows;
    uint32_t m_rowLength;
    uint32_t m_rowsPerBand;
    std::vector<std::vector<uint8_t>> m_bands;
};

}  // namespace

void QVHorizontalLineRLEEncoder::writeDataIntoStreamNumberOfRowsRowLength(const QByteArray& data, TavOutputStream& stream,
                                                                          uint32_t numberOfRows, uint32_t rowLength)
{
    requireRows(data, numberOfRows, rowLength);
    BandPacker(reinterpret_cast<const uint8_t*>(data.constData()), numberOfRows, rowLength).writeTo(stream);
}

void QVHorizontalLineRLEEncoder::compressRowStreamLineSize(const uint8_t* row, TavOutputStream& stream, uint16_t lineSize)
{
    std::vector<uint8_t> packed(size_t(lineSize) * 2);
    stream.write(packed.data(), TavPackBits::encode(row, lineSize, 1, packed.data()));
}

uint32_t QVHorizontalLineRLEEncoder::calculateRowLengthsForDataNumberOfRowsRowLength(uint8_t* table, const QByteArray& data,
                                                                                     uint32_t numberOfRows, uint32_t rowLength)
{
    requireRows(data, numberOfRows, rowLength);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    uint64_t sum = 0;
    for (uint32_t y = 0; y < numberOfRows; ++y) {
        const uint16_t length = packedRowLength(TavPackBits::encode(bytes + size_t(y) * rowLength, rowLength, 1, nullptr));
        if (table) qToBigEndian(length, table + 2 * size_t(y));
        sum += length;
    }
    if (sum > 0xFFFFFFFFu) throw std::invalid_argument("packed rows longer than a 32-bit length");
    return uint32_t(sum);
}

uint16_t QVHorizontalLineRLEEncoder::calculateRowLengthForRowDataRowDataLength(const uint8_t* row, uint16_t rowDataLength)
{
    return packedRowLength(TavPackBits::encode(row, rowDataLength, 1, nullptr));
}
