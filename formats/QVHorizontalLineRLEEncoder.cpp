/*
 * Packs rows with PackBits, each on its own, and works out the packed lengths for the row table
 * without writing any data. Both passes call TavPackBits::encode with the same row and length, so
 * the table agrees with the bytes in the stream as long as the caller passes the same data to
 * both.
 */
#include "formats/QVHorizontalLineRLEEncoder.h"

#include "engine/storage/TavPackBits.h"

#include <QtEndian>

#include <stdexcept>
#include <vector>

namespace {

void requireRows(const QByteArray& data, uint32_t numberOfRows, uint32_t rowLength)
{
    // The product is taken in 64 bits: 70000 rows of 70000 bytes are 4.9 billion, which would wrap
    // in 32. Surplus bytes are accepted and ignored.
    if (uint64_t(data.size()) < uint64_t(numberOfRows) * rowLength) throw std::invalid_argument("fewer bytes than rows to pack");
}

// The row table holds 16-bit lengths: a row that packs longer cannot be written truthfully.
uint16_t packedRowLength(size_t length)
{
    if (length > 0xFFFF) throw std::invalid_argument("a packed row longer than its 16-bit length");
    return uint16_t(length);
}

// Packs rows into one working buffer, each handed to the stream in one write.
class RowWriter {
public:
    // The buffer is sized once, so write must not be given a row longer than this length.
    explicit RowWriter(size_t rowLength) : m_packed(2 * rowLength) {}
    void write(const uint8_t* row, size_t rowLength, TavOutputStream& stream)
    {
        stream.write(m_packed.data(), TavPackBits::encode(row, rowLength, 1, m_packed.data()));
    }

private:
    std::vector<uint8_t> m_packed;  // a row never packs into more than twice its bytes
};

}  // namespace

void QVHorizontalLineRLEEncoder::writeDataIntoStreamNumberOfRowsRowLength(const QByteArray& data, TavOutputStream& stream,
                                                                          uint32_t numberOfRows, uint32_t rowLength)
{
    requireRows(data, numberOfRows, rowLength);
    RowWriter writer(rowLength);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    for (uint32_t y = 0; y < numberOfRows; ++y) writer.write(bytes + size_t(y) * rowLength, rowLength, stream);
}

void QVHorizontalLineRLEEncoder::compressRowStreamLineSize(const uint8_t* row, TavOutputStream& stream, uint16_t lineSize)
{
    RowWriter(lineSize).write(row, lineSize, stream);
}

uint32_t QVHorizontalLineRLEEncoder::calculateRowLengthsForDataNumberOfRowsRowLength(uint8_t* table, const QByteArray& data,
                                                                                     uint32_t numberOfRows, uint32_t rowLength)
{
    requireRows(data, numberOfRows, rowLength);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    uint64_t sum = 0;
    for (uint32_t y = 0; y < numberOfRows; ++y) {
        // With a null destination encode serves only to measure the row.
        const uint16_t length = packedRowLength(TavPackBits::encode(bytes + size_t(y) * rowLength, rowLength, 1, nullptr));
        // Two big-endian bytes a row, so the table needs 2 × numberOfRows bytes: 300 is stored as
        // 01 2C. A null table leaves only the sum.
        if (table) qToBigEndian(length, table + 2 * size_t(y));
        sum += length;
    }
    // 65537 rows of 65535 bytes add up to exactly 0xFFFFFFFF and still pass; one more byte throws,
    // after the table has been filled.
    if (sum > 0xFFFFFFFFu) throw std::invalid_argument("packed rows longer than a 32-bit length");
    return uint32_t(sum);
}

uint16_t QVHorizontalLineRLEEncoder::calculateRowLengthForRowDataRowDataLength(const uint8_t* row, uint16_t rowDataLength)
{
    return packedRowLength(TavPackBits::encode(row, rowDataLength, 1, nullptr));
}
