#pragma once
// zlib streams of layered-document channel data, the working files that decoded pixel data leave in
// the private temporary folder when no one takes them at once, and the big-endian readers of byte
// buffers that the swatch parsers read at explicit offsets.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zip {

// The bytes of a zlib stream (RFC 1950); nothing for damaged data, data that ends before the
// stream does, or a stream that makes no progress. An empty buffer answers itself. The output
// grows with what the stream produces, up to 1032 times the input (deflate's largest ratio).
std::optional<QByteArray> unzip(const QByteArray& data);

enum class InflateResult { Complete, Damaged };
// Inflates the stream into exactly `expectedLength` bytes at out. A stream that ends early, would
// produce more, or is damaged answers Damaged; what it wrote stays, the rest is undefined. Nothing
// beyond `expectedLength` is ever written or allocated.
InflateResult inflateIntoBuffer(const uint8_t* data, size_t length, uint8_t* out, size_t expectedLength);

// Writes the bytes atomically as `name` in the folder `directory` of the private temporary folder
// (made when missing; straight into the temporary folder without one) and answers the file's path;
// an empty path when the file could not be written or a name would leave the folder.
QString saveInTemporaryDirectoryWithNameDirectory(const QByteArray& data, const QString& name, const QString& directory);
// Removes the folder `directory` of the private temporary folder with everything in it; an empty
// name, or one that would leave the folder, removes nothing.
void deleteTemporaryDirectory(const QString& directory);

// Readers of a buffer at a byte offset. Offsets and lengths come from untrusted files: a value or
// range that does not lie wholly inside the buffer answers nothing instead of being read.
std::optional<uint16_t> bigEndianUnsignedShortAtOffset(const QByteArray& data, qsizetype offset);
std::optional<uint32_t> bigEndianUnsignedIntegerAtOffset(const QByteArray& data, qsizetype offset);
std::optional<float> bigEndianFloatAtOffset(const QByteArray& data, qsizetype offset);
// UTF-16 big-endian, every stored unit kept (a terminating zero included).
std::optional<QString> UTF16StringFromBytesInRange(const QByteArray& data, qsizetype offset, qsizetype length);
std::optional<QString> ASCIIStringFromBytesInRange(const QByteArray& data, qsizetype offset, qsizetype length);
// UTF-16 whose byte order a leading byte-order mark decides (big-endian without one).
std::optional<QString> swatchNameFromBytesInRange(const QByteArray& data, qsizetype offset, qsizetype length);

}  // namespace zip
