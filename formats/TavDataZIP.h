#pragma once
// zlib streams of layered-document channel data, and the working files that decoded pixel data
// leave in the private temporary folder when no one takes them at once.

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

}  // namespace zip
