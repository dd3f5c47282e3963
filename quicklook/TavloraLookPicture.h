#pragma once
// The pictures inside a zipped document, decoded at the size they are drawn at. The picture's
// header is read first: sizes beyond the document limits are refused before a pixel is decoded,
// and a picture larger than its output is decoded scaled, so neither a lying header nor a huge
// picture costs more memory than the output.

#include "quicklook/TavloraLookArchive.h"
#include "quicklook/TavloraLookResult.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

#include <functional>
#include <optional>

// The largest picture a document holds: no side above 16384 pixels, no more than 2^28 pixels.
inline constexpr int kTavloraLookMaximumSide = 16384;
inline constexpr qint64 kTavloraLookMaximumPixels = 268435456;

// The size a picture of the given pixel size is drawn at, fractions kept: a picture smaller than
// the minimum in either direction grows until it covers the minimum in both, one larger than the
// maximum shrinks to fit, any other keeps its size; no picture gives the zero size.
QSizeF GetSizeForImage(const std::optional<QSize>& image, double maximumWidth, double maximumHeight, double minimumWidth, double minimumHeight);

// The size in whole pixels (halves away from zero), each side kept within 1 ... maximum.
QSize wholePixelSizeWithin(const QSizeF& size, const QSize& maximum);

// Given the picture's size from its header, the size to decode it at.
using TavloraLookOutputSize = std::function<QSize(const QSize& pictureSize)>;

// The PNG or TIFF picture held in the bytes, decoded at the output size.
TavloraLookResult<QImage> CGImageCreatePNGWithURL(const QByteArray& bytes, const TavloraLookOutputSize& outputSize);
TavloraLookResult<QImage> CGImageCreateTIFFWithURL(const QByteArray& bytes, const TavloraLookOutputSize& outputSize);
// A preview entry decoded by its kind: TIFF for a ".tiff" or ".tif" entry, PNG for any other.
TavloraLookResult<QImage> CGImageCreatePreview(const TavloraLookEntry& entry, const TavloraLookOutputSize& outputSize);
