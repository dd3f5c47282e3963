#pragma once
// A PNG encoder for large pictures that uses every core: the rows are cut into bands, each band
// is filtered and deflated on its own thread into a piece of one zlib stream (each piece ends on
// a byte boundary with a sync flush, so the pieces join as they are), and the pieces' checksums
// are combined. Any PNG reader reads the result; it is a few per cent larger than one sequential
// stream, as no band can refer back into the band before it.
//
// The picture is read where it lies, a few rows at a time: no converted or filtered copy of it
// is ever made, so encoding costs about the compressed size in memory, twice.

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <optional>

namespace TavParallelPNG {
// The most data a PNG chunk may hold (2^31 − 1 bytes); larger image data is cut into several
// IDAT chunks.
constexpr int64_t kMaxChunkData = 0x7FFFFFFF;

// 8-bit RGBA, non-interlaced, every row with the "Up" filter, deflated at the zlib level (1
// fastest … 9 smallest); the picture's colour profile, when it has one, goes along as an iCCP
// chunk and its resolution as pHYs. The image data is cut into IDAT chunks of at most
// maxChunkData bytes (tests lower it to see the cut). Nothing for a null picture or when zlib
// fails.
std::optional<QByteArray> encode(const QImage& image, int level, int64_t maxChunkData = kMaxChunkData);
}  // namespace TavParallelPNG
