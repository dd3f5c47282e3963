/*
 * Turns stream bytes into numbers, strings and blocks and back. Numbers go through two templates
 * that shift byte by byte, so the result does not depend on the machine's byte order; strings and
 * blocks go through one reader that tests the count before it allocates. A zero or an empty result
 * can also come from a failed read, so callers have to look at the stream's failed state to tell
 * the two apart.
 */
#include "engine/formats/TavBytes.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

template <typename T>
T readBigEndian(TavInputStream& stream)
{
    std::array<uint8_t, sizeof(T)> bytes;
    stream.read(bytes.data(), bytes.size());
    T value = 0;
    // The first byte ends up highest: 0x12, 0x34 gives 0x12, then 0x1200 | 0x34 = 0x1234. The cast
    // brings the promoted int back to T.
    for (uint8_t b : bytes) value = T((value << 8) | b);
    return value;
}

template <typename T>
void writeBigEndian(TavOutputStream& stream, T value)
{
    std::array<uint8_t, sizeof(T)> bytes;
    // The highest byte goes first: for a 16-bit 0x1234 the shifts are 8 and 0, giving 0x12, 0x34.
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = uint8_t(value >> (8 * (sizeof(T) - 1 - i)));
    stream.write(bytes.data(), bytes.size());
}

// Refuses a count the stream cannot serve, before anything is allocated for it.
bool streamHolds(TavInputStream& stream, uint64_t count)
{
    if (count <= stream.remaining()) return true;
    stream.fail();
    return false;
}

}  // namespace

namespace bytes {

uint8_t readInt8(TavInputStream& stream) { return readBigEndian<uint8_t>(stream); }
uint16_t readInt16(TavInputStream& stream) { return readBigEndian<uint16_t>(stream); }
uint32_t readInt32(TavInputStream& stream) { return readBigEndian<uint32_t>(stream); }
int32_t readSignedInt32(TavInputStream& stream) { return int32_t(readBigEndian<uint32_t>(stream)); }
// The bits are reinterpreted, not converted: 0x3F800000 becomes 1.0, not a number near a billion.
float readFloat(TavInputStream& stream) { return std::bit_cast<float>(readBigEndian<uint32_t>(stream)); }
double readDouble(TavInputStream& stream) { return std::bit_cast<double>(readBigEndian<uint64_t>(stream)); }

void readBytes(TavInputStream& stream, uint32_t count) { stream.skip(count); }

void skipNumberOfBytes(TavInputStream& stream, uint64_t count) { stream.skip(count); }

QByteArray readDataWithLength(TavInputStream& stream, uint64_t count)
{
    // A count of 0 gives empty data without failing the stream; a count that is too large gives
    // the same empty data but fails it.
    if (count == 0 || !streamHolds(stream, count)) return {};
    QByteArray data(qsizetype(count), Qt::Uninitialized);
    stream.read(reinterpret_cast<uint8_t*>(data.data()), count);
    return data;
}

QString readASCIIStringWithLength(TavInputStream& stream, uint32_t count) { return QString::fromLatin1(readDataWithLength(stream, count)); }

std::optional<QString> readPascalString(TavInputStream& stream)
{
    const QByteArray text = readDataWithLength(stream, readInt8(stream));
    // Tested before decoding, because the empty data of a failed read would decode to a valid
    // empty string.
    if (stream.failed()) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8.decode(text);
    if (utf8.hasError()) return std::nullopt;
    // An empty text is returned as an empty, non-null string, so it stays distinct from a missing
    // one.
    return decoded.isNull() ? QString(QLatin1String("")) : decoded;
}

std::optional<QString> readUnicodeString(TavInputStream& stream)
{
    // Held in 64 bits so that doubling cannot wrap: 0x80000001 units would come out as 2 bytes in
    // 32 bits.
    const uint64_t units = readInt32(stream);
    const QByteArray text = readDataWithLength(stream, 2 * units);
    if (stream.failed()) return std::nullopt;
    if (units == 0) return QString(QLatin1String(""));
    // At least one unit is present here, so both bytes of a possible mark exist.
    const bool littleEndian = uint8_t(text[0]) == 0xFF && uint8_t(text[1]) == 0xFE;
    // The decoder drops a byte-order mark of its own order.
    QStringDecoder utf16(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    return QString(utf16.decode(text));
}

std::optional<QString> readLengthPrefacedStringWithMaxLength(TavInputStream& stream, uint32_t maxLength)
{
    const uint32_t length = readInt32(stream);
    // The stream is not failed by this refusal, unlike the one below.
    if (maxLength != 0 && length > maxLength) return std::nullopt;
    const QString text = readASCIIStringWithLength(stream, length == 0 ? 4 : length);
    if (stream.failed()) return std::nullopt;
    return text;
}

void writeUInt8Value(TavOutputStream& stream, uint32_t value) { writeBigEndian(stream, uint8_t(value)); }
void writeUInt16Value(TavOutputStream& stream, uint32_t value) { writeBigEndian(stream, uint16_t(value)); }
// The cast keeps the low 16 bits in two's complement, so -1 is written as FF FF.
void writeSignedInt16Value(TavOutputStream& stream, int32_t value) { writeBigEndian(stream, uint16_t(value)); }
void writeUInt32Value(TavOutputStream& stream, uint32_t value) { writeBigEndian(stream, value); }
void writeSignedInt32Value(TavOutputStream& stream, int32_t value) { writeBigEndian(stream, uint32_t(value)); }

void writeRepeatedValueCount(TavOutputStream& stream, uint8_t value, uint64_t count)
{
    constexpr uint64_t kChunk = 4096;
    std::array<uint8_t, kChunk> run;
    run.fill(value);
    // Written in pieces from one small buffer: a count of 10,000 goes out as 4096, 4096 and 1808
    // bytes.
    for (uint64_t left = count; left > 0;) {
        const uint64_t n = std::min(left, kChunk);
        stream.write(run.data(), n);
        left -= n;
    }
}

void writeASCIIEncodedString(TavOutputStream& stream, const QString& text) { stream.write(text.toLatin1()); }

}  // namespace bytes
