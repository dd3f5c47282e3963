/*
 * Decoding takes two steps: the header gives the picture's size, and the caller's callback turns
 * that into the output size before any pixel is read. The sizing functions here are what such
 * callbacks are built from: one computes a fractional size that keeps the proportions, the other
 * turns it into whole pixels within bounds.
 */
#include "quicklook/TavloraLookPicture.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

// A scale that would blow a picture up further than this is no drawing size.
constexpr double kMaximumScale = 999999.0;

TavloraLookResult<QImage> decodeAtOutputSize(const QByteArray& bytes, const char* format, const TavloraLookOutputSize& outputSize)
{
    using Result = TavloraLookResult<QImage>;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return Result::failure(QStringLiteral("the entry holds no %1 picture").arg(QLatin1String(format)));
    if (size.width() > kTavloraLookMaximumSide || size.height() > kTavloraLookMaximumSide || qint64(size.width()) * size.height() > kTavloraLookMaximumPixels)
        return Result::failure(QStringLiteral("the picture's header declares %1 x %2 pixels, more than a document holds").arg(size.width()).arg(size.height()));

    // The callback runs only after the checks above, so it never sees an empty or oversized
    // picture.
    const QSize output = outputSize(size);
    // Shrinking happens while decoding; growing, which only small pictures need, afterwards.
    if (output != size && output.width() <= size.width() && output.height() <= size.height()) reader.setScaledSize(output);
    QImage image = reader.read();
    if (image.isNull()) return Result::failure(QStringLiteral("the %1 picture cannot be decoded: %2").arg(QLatin1String(format), reader.errorString()));
    // This also covers an output that is larger on one side only, such as 400 x 5 drawn at 256 x
    // 10: it is decoded in full and then stretched to the exact size.
    if (image.size() != output) image = image.scaled(output, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.isNull()) return Result::failure(QStringLiteral("the picture cannot be scaled to %1 x %2").arg(output.width()).arg(output.height()));
    return image;
}

}  // namespace

QSizeF GetSizeForImage(const std::optional<QSize>& image, double maximumWidth, double maximumHeight, double minimumWidth, double minimumHeight)
{
    if (!image || image->isEmpty()) return QSizeF(0, 0);
    const double w = image->width();
    const double h = image->height();
    double scale = 1.0;
    // The minimum goes first, so a picture below it on one side grows even if the other side
    // exceeds the maximum. The side needing the larger factor decides: 20 x 5 with a minimum of 10
    // x 10 doubles to 40 x 10. A minimum of 0 never enters this branch, which also avoids dividing
    // by it.
    if (w < minimumWidth || h < minimumHeight)
        scale = w / h >= minimumWidth / minimumHeight ? minimumHeight / h : minimumWidth / w;
    else if (w > maximumWidth || h > maximumHeight)
        scale = w / h > maximumWidth / maximumHeight ? maximumWidth / w : maximumHeight / h;
    scale = std::min(scale, kMaximumScale);
    // When shrinking, the tighter side decides: 2000 x 1000 within 512 x 512 is scaled by 0.256 to
    // 512 x 256.
    return QSizeF(w * scale, h * scale);
}

QSize wholePixelSizeWithin(const QSizeF& size, const QSize& maximum)
{
    // A very flat picture keeps at least one pixel: a height of 0.256 rounds to 0 and is raised to
    // 1. The upper bound is raised to 1 as well, since clamping needs bounds in order.
    const auto side = [](double length, int most) { return int(std::clamp(std::round(length), 1.0, double(std::max(most, 1)))); };
    return QSize(side(size.width(), maximum.width()), side(size.height(), maximum.height()));
}

TavloraLookResult<QImage> CGImageCreatePNGWithURL(const QByteArray& bytes, const TavloraLookOutputSize& outputSize)
{
    return decodeAtOutputSize(bytes, "png", outputSize);
}

TavloraLookResult<QImage> CGImageCreateTIFFWithURL(const QByteArray& bytes, const TavloraLookOutputSize& outputSize)
{
    return decodeAtOutputSize(bytes, "tiff", outputSize);
}

TavloraLookResult<QImage> CGImageCreatePreview(const TavloraLookEntry& entry, const TavloraLookOutputSize& outputSize)
{
    // The path is the entry's own name in the archive, so its ending picks the decoder, not the
    // extension that was searched for.
    const bool tiff = entry.path.endsWith(QLatin1String(".tiff"), Qt::CaseInsensitive) || entry.path.endsWith(QLatin1String(".tif"), Qt::CaseInsensitive);
    return tiff ? CGImageCreateTIFFWithURL(entry.bytes, outputSize) : CGImageCreatePNGWithURL(entry.bytes, outputSize);
}
