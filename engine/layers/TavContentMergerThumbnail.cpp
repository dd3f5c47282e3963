// The layer thumbnail of a content layer: enlarged from its level-1 tiles, or reduced from the
// level of its mipmap pyramid nearest the thumbnail's size.

#include "engine/layers/TavContentMerger.h"

#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/storage/TavTiledBuffer.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMaxFitFactor = 999999.9;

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

// The layer (document rectangle `layer`) drawn into (0, 0, drawn), seen through the thumbnail's
// rectangle `window` in the same coordinates: its pixels are read from the tiles of the given
// level around the part shown, and reduced the rest of the way by area averaging, so a stroke
// thinner than a thumbnail pixel keeps its share of that pixel.
QImage reducedThumbnail(TavTiledBuffer& tiles, int level, const TavRect& layer, TavSize drawn, const TavRect& window, double scale)
{
    QImage thumbnail(int(window.size.width), int(window.size.height), QImage::Format_RGBA8888_Premultiplied);
    thumbnail.fill(Qt::transparent);
    const double perDrawnX = layer.size.width / drawn.width, perDrawnY = layer.size.height / drawn.height;
    const TavRect shown = window.intersection(TavRect(TavPoint(), drawn));
    // The level's whole pixels covering what is shown, within the tiles' rectangle.
    const double side = std::ldexp(1.0, level - 1);
    const auto down = [side](double v) { return std::floor(v / side + 1e-9) * side; };
    const auto up = [side](double v) { return std::ceil(v / side - 1e-9) * side; };
    const double x0 = down(layer.origin.x + shown.minX() * perDrawnX), y0 = down(layer.origin.y + shown.minY() * perDrawnY);
    const double x1 = up(layer.origin.x + shown.maxX() * perDrawnX), y1 = up(layer.origin.y + shown.maxY() * perDrawnY);
    const auto pyramid = tiles.mipmapBuffer();
    const TavRect read = TavRect(x0, y0, x1 - x0, y1 - y0).intersection(pyramid ? pyramid->rectInDocumentSpace() : layer);
    const auto pixels = shown.isEmpty() || read.isEmpty() ? nullptr : tiles.getRAMStorageWithRect(read);
    if (pixels) {
        const QImage levelImage = TavStorageImages::getOSImageWithScaleColorSpaceTransparency(*pixels, 1, QByteArray(), true);
        pixels->cleanup();
        if (levelImage.isNull()) return {};
        thumbnail.setColorSpace(levelImage.colorSpace());
        // Where the pixels read fall in the thumbnail, to the nearest whole pixel.
        const QRectF target((read.minX() - layer.origin.x) / perDrawnX - window.minX(), (read.minY() - layer.origin.y) / perDrawnY - window.minY(),
                            read.size.width / perDrawnX, read.size.height / perDrawnY);
        const QRect placed(int(std::lround(target.x())), int(std::lround(target.y())), std::max(1, int(std::lround(target.width()))),
                           std::max(1, int(std::lround(target.height()))));
        QPainter painter(&thumbnail);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Qt's smooth reduction averages every pixel that falls on a thumbnail pixel.
        painter.drawImage(placed.topLeft(), levelImage.scaled(placed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    thumbnail.setDevicePixelRatio(scale);
    return thumbnail;
}

}  // namespace

std::pair<std::shared_ptr<TavTiledBuffer>, int> TavContentMerger::reducedTilesForScale(double scale) const
{
    // Each level of the pyramid averages the one below two by two.
    int level = 1;
    while (level < kMipmapLevels && std::ldexp(1.0, -level) >= scale) ++level;
    const auto node = mipmapNodeForLevel(level);
    const auto& pyramid = mipmapBuffer();
    // Outside a document's graph the pyramid is not fed from the content.
    if (level > 1 && pyramid && node && node->hasChild() && firstMipmapNode()->hasChild()) {
        TavProcessingManager::sharedInstance().graphProcessor()->processDirtyTilesInNodeInLevel(node, level);
        if (auto tiles = pyramid->bufferInLevel(level)) return {std::move(tiles), level};
    }
    return {levelOneTiles(), 1};
}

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
    const auto tiles = levelOneTiles();
    if (!tiles) return {};
    const TavSize pixels(size.width * scale, size.height * scale);
    TavProcessingManager::sharedInstance().processHighestMipmap();
    const TavRect layer = rectInDocumentSpace();

    const double k = trimToImageBounds ? fitFactor(canvas.size, pixels) : fitFactor(bounds.size, pixels);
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
    if (squareThumbnails) destination = enclosingRectOfAspect(destination, pixels);
    destination = rounded(destination);
    // Content thinner than a pixel still gets one row or column.
    destination.size = TavSize(std::max(destination.size.width, 1.0), std::max(destination.size.height, 1.0));

    // The whole layer scaled, inset by the margin when it is large enough to keep one.
    const auto scaledSide = [k](double side) { return std::max(1.0, std::floor(side * k + 0.0001)); };
    TavRect scaled(0, 0, scaledSide(layer.size.width), scaledSide(layer.size.height));
    if (margin > 0 && scaled.size.width > 2 && scaled.size.height > 2 && scaled.size.width > 2 * margin && scaled.size.height > 2 * margin) {
        scaled = scaled.insetBy(margin, margin);
        destination = TavRect(destination.origin.x - margin, destination.origin.y - margin, destination.size.width, destination.size.height);
    }

    if (k <= 1) {
        const double drawnScale = std::max(scaled.size.width / layer.size.width, scaled.size.height / layer.size.height);
        const auto [levelTiles, level] = reducedTilesForScale(drawnScale);
        return levelTiles ? reducedThumbnail(*levelTiles, level, layer, scaled.size, destination, scale) : QImage();
    }
    // Enlarging: only the shown part is read, then scaled up.
    const auto read = tiles->getRAMStorageWithRect(source);
    if (!read) return {};
    const auto result = TavStorage2::createWithSizeColorFormat(destination.size, TavColor::clear(), read->format());
    read->resizeToSizeDestAreaModeInterpolationFixHalf(destination.size, *result, false, false, TavPoint());
    read->cleanup();
    QImage image = TavStorageImages::getOSImageWithScaleColorSpaceTransparency(*result, scale, QByteArray(), true);
    result->cleanup();
    return image;
}
