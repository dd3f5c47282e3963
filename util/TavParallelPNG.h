#pragma once
// A PNG encoder for large pictures that uses every core: the rows are cut into bands, each band
// is filtered and deflated on its own thread into a piece of one zlib stream (each piece ends on
// a byte boundary with a sync flush, so the pieces join as they are), and the pieces' checksums
// are combined. Any PNG reader reads the result; it is a few per cent larger than one sequential
// stream, as no band can refer back into the band before it.

#include <QByteArray>
#include <QImage>

#include <optional>

namespace TavParallelPNG {
// 8-bit RGBA, non-interlaced, every row with the "Up" filter, deflated at the zlib level (1
// fastest … 9 smallest); the picture's colour profile, when it has one, goes along as an iCCP
// chunk and its resolution as pHYs. Nothing for a null picture or when zlib fails.
std::optional<QByteArray> encode(const QImage& image, int level);
}  // namespace TavParallelPNG
