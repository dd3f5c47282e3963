#pragma once
// The big-endian numbers, counted strings and blocks of layered-document and resource files, read
// from and written to the streams. Readers answer values in the machine's byte order; a read past
// the end answers zeros and leaves the stream failed. A count taken from the file that exceeds the
// bytes remaining is refused before anything is allocated.

#include "engine/formats/TavInputStream.h"
#include "engine/formats/TavOutputStream.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace bytes {

uint8_t readInt8(TavInputStream& stream);
// Callers that need a signed value (channel ids, the layer count) take the same 16 bits as int16_t.
uint16_t readInt16(TavInputStream& stream);
uint32_t readInt32(TavInputStream& stream);
int32_t readSignedInt32(TavInputStream& stream);
float readFloat(TavInputStream& stream);
double readDouble(TavInputStream& stream);
// Steps over a few bytes of padding.
void readBytes(TavInputStream& stream, uint32_t count);
// Steps over a long block; beyond the end it stops at the end and fails.
void skipNumberOfBytes(TavInputStream& stream, uint64_t count);
// Empty, with nothing consumed and the stream failed, when fewer than `count` bytes remain.
QByteArray readDataWithLength(TavInputStream& stream, uint64_t count);
QString readASCIIStringWithLength(TavInputStream& stream, uint32_t count);
// A length byte and that many bytes of UTF-8; nothing when they are not UTF-8. No padding is read.
std::optional<QString> readPascalString(TavInputStream& stream);
// A 32-bit count of UTF-16 code units and the units, big-endian unless a byte-order mark says
// otherwise; nothing when the count exceeds what remains.
std::optional<QString> readUnicodeString(TavInputStream& stream);
// A 32-bit length and that many ASCII bytes, or for a length of 0 a four-character key. A length
// above a non-zero `maxLength` consumes only the length and answers nothing.
std::optional<QString> readLengthPrefacedStringWithMaxLength(TavInputStream& stream, uint32_t maxLength);

void writeUInt8Value(TavOutputStream& stream, uint32_t value);
void writeUInt16Value(TavOutputStream& stream, uint32_t value);
void writeSignedInt16Value(TavOutputStream& stream, int32_t value);
void writeUInt32Value(TavOutputStream& stream, uint32_t value);
void writeSignedInt32Value(TavOutputStream& stream, int32_t value);
void writeRepeatedValueCount(TavOutputStream& stream, uint8_t value, uint64_t count);
// One byte per character, no length and no terminator: for signatures and keys, which are ASCII.
void writeASCIIEncodedString(TavOutputStream& stream, const QString& text);

}  // namespace bytes
