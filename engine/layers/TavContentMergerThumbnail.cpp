// The layer thumbnail of a content layer, made from its own level-1 tiles.

#include "engine/layers/TavContentMerger.h"

#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/storage/TavTiledBuffer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMaxFitFactor = 999999.9;
// A reduction samples the layer this often per layer pixel (0.5: every other pixel), drawing at
// most kMaxOversampling times the thumbnail's size: a larger drawing costs more to read back than
// the thinner strokes it catches are worth.
constexpr double kSampledFactor = 0.5;
constexpr int kMaxOversampling = 8;

// The factor that fits a rectangle of aspect `source` into one of aspect `target`.
double fitFactor(TavSize source, TavSize target)
{
    const double factor = source.width / source.height > target.width / target.height ? target.width / source.width
                                                                                         : target.height / source.height;
    return std::min(factor, kMaxFitFactor);
}

TavRect rounded(const TavRect& rect)
{
    return TavRect(std::round(rect.origin.x), std::round(rect.origin.y), std::round(rect.size.width), std::round(rect.size.height));
}

// The two diagonals of an image of the size in points, in grey, for a layer without content.
QImage crossImage(TavSize size, double scale)
{
    QImage image(std::max(1, int(std::lround(size.width * scale))), std::max(1, int(std::lround(size.height * scale))),
                 QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(QColor::fromRgbF(0.4f, 0.4f, 0.4f, 1), 1));
    painter.drawLine(QPointF(0, 0), QPointF(size.width, size.height));
    painter.drawLine(QPointF(0, size.height), QPointF(size.width, 0));
    return image;
}

// The smallest rectangle of the aspect that encloses the rectangle, with the same centre.
TavRect enclosingRectOfAspect(const TavRect& rect, TavSize aspect)
{
    const double g = std::min(rect.size.width / rect.size.height > aspect.width / aspect.height ? rect.size.width / aspect.width
                                                                                                : rect.size.height / aspect.height,
                              kMaxFitFactor);
    const TavSize size(aspect.width * g, aspect.height * g);
    return TavRect(rect.origin.x + (rect.size.width - size.width) / 2, rect.origin.y + (rect.size.height - size.height) / 2, size.width,
                   size.height);
}

}  // namespace

QImage TavContentMerger::thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds(TavSize size, double scale, const TavColor&,
                                                                                       bool squareThumbnails, bool trimToImageBounds)
{
    const TavRect bounds = contentBoundsInDocumentSpace();
    const TavRect canvas = canvasRect();
    if (bounds.isNull()) {
        if (!trimToImageBounds) return crossImage(TavSize(size.width - 5, size.height - 5), scale);
        const double f = fitFactor(canvas.size, size);
        return crossImage(TavSize(canvas.size.width * f, canvas.size.height * f), scale);
    }
    const auto buffer = contentBuffer();
    const auto tiles = buffer ? buffer->bufferInLevel(1) : nullptr;
    if (!tiles) return {};
    const TavSize pixels(size.width * scale, size.height * scale);
    TavProcessingManager::sharedInstance().processHighestMipmap();
    const TavRect layer = rectInDocumentSpace();

    // A reduction is drawn at up to kMaxOversampling times the thumbnail's size, then averaged down:
    // one sample per thumbnail pixel would miss strokes thinner than the gap between samples.
    const double fit = trimToImageBounds ? fitFactor(canvas.size, pixels) : fitFactor(bounds.size, pixels);
    const int oversampling = fit < 1 ? std::clamp(int(std::ceil(kSampledFactor / fit)), 1, kMaxOversampling) : 1;
    const double k = fit * oversampling;
    const TavSize drawn(pixels.width * oversampling, pixels.height * oversampling);

    int margin = bounds != canvas ? int(scale) : 0;
    TavRect source;
    TavRect destination;
    if (trimToImageBounds) {
        source = canvas;
        destination = TavRect(-layer.origin.x * k, -layer.origin.y * k, canvas.size.width * k, canvas.size.height * k);
        margin = 0;
    } else {
        source = bounds;
        destination = TavRect((bounds.origin.x - layer.origin.x) * k, (bounds.origin.y - layer.origin.y) * k, bounds.size.width * k,
                              bounds.size.height * k);
    }
    if (squareThumbnails) destination = enclosingRectOfAspect(destination, drawn);
    destination = rounded(destination);
    // Content thinner than a pixel still gets one row or column.
    destination.size = TavSize(std::max(destination.size.width, double(oversampling)),
                               std::max(destination.size.height, double(oversampling)));

    // The whole layer scaled, inset by the margin when it is large enough to keep one.
    const auto scaledSide = [k](double side) { return std::max(1.0, std::floor(side * k + 0.0001)); };
    TavRect scaled(0, 0, scaledSide(layer.size.width), scaledSide(layer.size.height));
    if (margin > 0 && scaled.size.width > 2 && scaled.size.height > 2 && scaled.size.width > 2 * margin && scaled.size.height > 2 * margin) {
        scaled = scaled.insetBy(margin, margin);
        destination = TavRect(destination.origin.x - margin, destination.origin.y - margin, destination.size.width, destination.size.height);
    }

    std::shared_ptr<TavStorage2> result;
    if (fit > 1) {
        // Enlarging: only the shown part is read, then scaled up.
        const auto read = tiles->getRAMStorageWithRect(source);
        if (!read) return {};
        result = TavStorage2::createWithSizeColorFormat(destination.size, TavColor::clear(), read->format());
        read->resizeToSizeDestAreaModeInterpolationFixHalf(destination.size, *result, false, false, TavPoint());
        read->cleanup();
    } else {
        result = tiles->fastResizeToRect(scaled);
        if (!result) return {};
        result->cropToRect(destination);
    }
    QImage image = TavStorageImages::getOSImageWithScaleColorSpaceTransparency(*result, scale, QByteArray(), true);
    result->cleanup();
    if (oversampling == 1 || image.isNull()) return image;
    // Qt's smooth reduction averages the pixels that fall on each thumbnail pixel.
    const QSize reduced(std::max(1, int(std::lround(destination.size.width / oversampling))),
                        std::max(1, int(std::lround(destination.size.height / oversampling))));
    image = image.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(scale);
    return image;
}
