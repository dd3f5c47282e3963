#include "engine/storage/TavTiledBuffer.h"

#include "engine/storage/TavCMYKTransform.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavPixelExtent.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageBitmapCodec.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavParallel.h"

#include <QByteArrayView>
#include <QColorSpace>
#include <QImage>

#include <lcms2.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A source rectangle in whole pixels: its bytes, layout and where its top-left pixel lands.
struct Source {
    const uint8_t* bytes;
    int64_t bytesPerRow;
    int64_t pixelBytes;
    int64_t width;
    int64_t height;
    int64_t x;
    int64_t y;
};

// Where a tile lies over the source: the source column and row of its pixel (0, 0), and the
// tile columns [first, end) that fall inside the source's columns.
struct TileOverSource {
    int64_t sx0;
    int64_t sy0;
    int first;
    int end;
};

// Visits the buffer's grid row by row, creating missing tiles, and hands every tile to be written
// locked for writing; tiles away from the source are handed on only when `alsoAway` is set.
// `finish` runs after the unlock.
template <class Write, class Finish>
void writeGridTiles(TavTiledBuffer& buffer, const Source& src, bool alsoAway, Write&& write, Finish&& finish)
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = buffer.mipmapBuffer();
    const TavRect grid = buffer.gridRect();
    if (!pyramid || grid.isNull() || grid.size.height < 1) return;
    const TavPoint offset = pyramid->offsetToDocumentTopLeftCornerInDocumentSpace();
    const int64_t ox = int64_t(offset.x), oy = int64_t(offset.y);
    const TavRect sourceRect(double(src.x), double(src.y), double(src.width), double(src.height));
    const int64_t t = buffer.tileSize();
    for (int64_t ty = int64_t(grid.minY()); ty < int64_t(grid.maxY()); ++ty) {
        // A grid row's tiles are locked here, on the thread that owns the graphics context, and
        // written side by side by the workers; `finish` runs once a tile's lock is released.
        std::vector<TavTiledBuffer::StorageRef> finished;
        {
            std::vector<std::unique_ptr<TavStorageLock>> locks;
            std::vector<std::pair<TavTiledBuffer::StorageRef, TileOverSource>> row;
            for (int64_t tx = int64_t(grid.minX()); tx < int64_t(grid.maxX()); ++tx) {
                const TavTiledBuffer::StorageRef tile = buffer.storageAtLocation(TavPoint(double(tx), double(ty)));
                if (!tile) continue;
                if (!alsoAway && !TavTiledBuffer::rectsMeet(tile->rectInDocumentSpace(), sourceRect)) continue;
                auto lock = std::make_unique<TavStorageLock>(*tile, TavStorageLock::Kind::Write);
                if (!lock->hasPixels()) continue;
                locks.push_back(std::move(lock));
                const int64_t sx0 = tx * t + ox - src.x;
                const int64_t sy0 = ty * t + oy - src.y;
                const int w = tile->width();
                row.push_back({tile, {sx0, sy0, int(std::clamp<int64_t>(-sx0, 0, w)), int(std::clamp<int64_t>(src.width - sx0, 0, w))}});
            }
            TavParallel::apply(row.size(), [&](size_t k) { write(*row[k].first, row[k].second); });
            for (const auto& entry : row) finished.push_back(entry.first);
        }
        for (const TavTiledBuffer::StorageRef& tile : finished) finish(*tile);
    }
}

uint8_t* tileRow(TavStorage2& tile, int r) { return tile.data8() + size_t(r) * size_t(tile.bytesPerRow()); }

const uint8_t* sourcePixel(const Source& src, int64_t sy, int64_t sx)
{
    return src.bytes + sy * src.bytesPerRow + sx * src.pixelBytes;
}

// One tile rewritten from the source: zero outside it.
void writeTile(TavStorage2& tile, const Source& src, const TileOverSource& over)
{
    const size_t bb = size_t(tile.bytesPerPixel());
    const size_t rowBytes = size_t(tile.width()) * bb;
    const bool expand = src.pixelBytes == 1 && bb == 4;
    for (int r = 0; r < tile.height(); ++r) {
        uint8_t* row = tileRow(tile, r);
        const int64_t sy = over.sy0 + r;
        if (sy < 0 || sy >= src.height || over.end <= over.first) {
            std::memset(row, 0, rowBytes);
            continue;
        }
        std::memset(row, 0, size_t(over.first) * bb);
        std::memset(row + size_t(over.end) * bb, 0, rowBytes - size_t(over.end) * bb);
        const uint8_t* s = sourcePixel(src, sy, over.sx0 + over.first);
        uint8_t* d = row + size_t(over.first) * bb;
        const size_t n = size_t(over.end - over.first);
        if (expand) {
            for (size_t i = 0; i < n; ++i) {
                d[4 * i] = d[4 * i + 1] = d[4 * i + 2] = s[i];
                d[4 * i + 3] = 255;
            }
        } else if (size_t(src.pixelBytes) == bb) {
            std::memcpy(d, s, n * bb);
        } else {
            for (size_t i = 0; i < n; ++i) std::memcpy(d + i * bb, s + i * size_t(src.pixelBytes), bb);
        }
    }
}

// One tile rewritten by the mask rules: opaque grey everywhere.
void writeMaskTile(TavStorage2& tile, const Source& src, const TileOverSource& over, uint8_t outside)
{
    const uint32_t outsidePixel = uint32_t(outside) * 0x010101u | 0xFF000000u;
    const auto fill = [outsidePixel](uint8_t* d, size_t n) {
        for (size_t i = 0; i < n; ++i) std::memcpy(d + 4 * i, &outsidePixel, 4);
    };
    const size_t w = size_t(tile.width());
    for (int r = 0; r < tile.height(); ++r) {
        uint8_t* row = tileRow(tile, r);
        const int64_t sy = over.sy0 + r;
        if (sy < 0 || sy >= src.height || over.end <= over.first) {
            fill(row, w);
            continue;
        }
        fill(row, size_t(over.first));
        fill(row + 4 * size_t(over.end), w - size_t(over.end));
        const uint8_t* s = sourcePixel(src, sy, over.sx0 + over.first);
        uint8_t* d = row + 4 * size_t(over.first);
        for (size_t i = 0; i < size_t(over.end - over.first); ++i) {
            const uint8_t v = s[4 * i + 3] != 0 ? s[4 * i] : 255;
            d[4 * i] = d[4 * i + 1] = d[4 * i + 2] = v;
            d[4 * i + 3] = 255;
        }
    }
}

// A tile left fully transparent keeps only its plain colour: its pixel memory goes at once.
void releaseIfEmpty(TavStorage2& tile)
{
    if (!tile.isEmpty()) return;
    tile.setForceNotCheckingPlainColor(true);
    (void)tile.swap();
    tile.setForceNotCheckingPlainColor(false);
}

// Whether each source pixel holds what a pixel of the format takes (a one-byte source also
// expands into RGBA).
bool pixelsFitFormat(const Source& src, int64_t format)
{
    const int64_t bufferPixel = TavPixelTools::bytesPerPixel(int(format));
    const bool expand = src.pixelBytes == 1 && bufferPixel == 4;
    return src.pixelBytes >= 1 && (src.pixelBytes >= bufferPixel || expand);
}

// The RAM pixels of a storage as a source placed at origin; nothing for an origin no image reaches.
std::optional<Source> sourceOfStorage(const TavStorage2& storage, TavPoint origin)
{
    const std::optional<TavPixelExtent::Offset> at = TavPixelExtent::offsetOfPoint(origin);
    if (!at) return std::nullopt;
    return Source{storage.data8(), storage.bytesPerRow(), storage.bytesPerPixel(), storage.width(), storage.height(),
                  at->x, at->y};
}

bool isGreyProfile(const QByteArray& icc)
{
    if (icc.isEmpty()) return false;
    cmsHPROFILE profile = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    if (!profile) return false;
    const bool grey = cmsGetColorSpace(profile) == cmsSigGrayData;
    cmsCloseProfile(profile);
    return grey;
}

// The image's colours expressed in `target`; an image without a colour space counts as sRGB.
QImage inColorSpace(const QImage& image, const QColorSpace& target)
{
    QImage copy = image;
    if (!copy.colorSpace().isValid()) copy.setColorSpace(QColorSpace::SRgb);
    if (target.isValid() && copy.colorSpace() != target) copy.convertToColorSpace(target);
    return copy;
}

}  // namespace

bool TavTiledBuffer::loadRawBytesSrcFormatSizeBytesPerRowBytesPerPixelOrigin(QByteArrayView bytes, int64_t /*srcFormat*/,
                                                                             TavSize size, int32_t bytesPerRow,
                                                                             int32_t bytesPerPixel, TavPoint origin)
{
    const TavPixelExtent::Result pixels = TavPixelExtent::fromSize(size);
    const std::optional<TavPixelExtent::Offset> at = TavPixelExtent::offsetOfPoint(origin);
    if (pixels.error || !at) return false;
    const Source src{reinterpret_cast<const uint8_t*>(bytes.data()), bytesPerRow, bytesPerPixel,
                     pixels.extent.width, pixels.extent.height, at->x, at->y};
    if (src.width > 0 && src.height > 0) {
        // The rows must lie inside the bytes and each pixel must hold what a tile pixel takes.
        if (!pixelsFitFormat(src, m_format)) return false;
        if (src.bytesPerRow < src.width * src.pixelBytes) return false;
        if ((src.height - 1) * src.bytesPerRow + src.width * src.pixelBytes > int64_t(bytes.size())) return false;
    }
    writeGridTiles(
        *this, src, false, [&src](TavStorage2& tile, const TileOverSource& over) { writeTile(tile, src, over); },
        releaseIfEmpty);
    return true;
}

bool TavTiledBuffer::loadStorageAtOrigin(TavStorage2& storage, TavPoint origin)
{
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return false;
    const QByteArrayView bytes(storage.data8(), qsizetype(storage.height()) * storage.bytesPerRow());
    return loadRawBytesSrcFormatSizeBytesPerRowBytesPerPixelOrigin(bytes, storage.format(), storage.size(),
                                                                   storage.bytesPerRow(), storage.bytesPerPixel(), origin);
}

QImage TavTiledBuffer::SRGBImageFromCMYKImage(const QImage& image)
{
    QImage srgb = inColorSpace(image, QColorSpace(QColorSpace::SRgb)).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    srgb.setColorSpace(QColorSpace::SRgb);
    return srgb;
}

void TavTiledBuffer::loadCGImageDemultiplyOriginColorSpace(const QImage& image, int demultiply, TavPoint origin,
                                                          const QByteArray& colorSpace)
{
    if (image.isNull()) return;
    const bool grey = TavStorageImages::isOneComponentCGImage(image);
    const bool cmyk = TavCMYKTransform::isCMYKProfile(colorSpace);
    const bool oneByte = colorSpace.isEmpty() ? grey : isGreyProfile(colorSpace);
    m_format = 5;

    const int64_t w = image.width(), h = image.height();
    TavStorageManager::sharedInstance().freeMemory(uint64_t(2 * w * h * (oneByte ? 1 : 4)));
    QImage drawnFrom = image;
    QImage pixels;
    if (oneByte) {
        pixels = image.convertToFormat(QImage::Format_Grayscale8);
    } else {
        QColorSpace target;
        if (cmyk) drawnFrom = SRGBImageFromCMYKImage(image);
        else if (!colorSpace.isEmpty()) target = QColorSpace::fromIccProfile(colorSpace);
        // Palette images are drawn in sRGB; others keep their own RGB space.
        else if (image.format() == QImage::Format_Indexed8) target = QColorSpace(QColorSpace::SRgb);
        pixels = inColorSpace(drawnFrom, target).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    }
    if (pixels.isNull()) return;
    const QByteArrayView bytes(pixels.constBits(), pixels.sizeInBytes());
    (void)loadRawBytesSrcFormatSizeBytesPerRowBytesPerPixelOrigin(bytes, 5, TavSize(double(w), double(h)),
                                                                  int32_t(pixels.bytesPerLine()), oneByte ? 1 : 4, origin);
    pixels = QImage();
    if (demultiply == 1 || (demultiply == 0 && !grey && drawnFrom.hasAlphaChannel())) removePremultiplication();
}

void TavTiledBuffer::removePremultiplication()
{
    for (const StorageRef& tile : allStorages()) tile->removePremultiplication();
}

std::optional<TavError> TavTiledBuffer::loadBMPDataAtOrigin(const QByteArray& data, TavPoint origin)
{
    TavStorageBitmapCodec::PixelRows rows;
    if (std::optional<TavError> error = TavStorageBitmapCodec::checkBMPDataPixelRows(data, rows)) return error;
    // Straight from the bitmap's bytes into the tiles. Its rows run bottom-up, so the source
    // starts at the top row, stored last, and steps back. A mono bitmap in an RGBA buffer takes
    // the tile writer's grey expansion: value v becomes the opaque pixel (v, v, v, 255).
    const auto* bottomRow = reinterpret_cast<const uint8_t*>(data.constData()) + rows.offset;
    const int64_t bytesPerRow = int64_t(rows.bytesPerRow);
    const Source src{bottomRow + (rows.height - 1) * bytesPerRow, -bytesPerRow, TavPixelTools::bytesPerPixel(int(rows.format)),
                     rows.width, rows.height, int64_t(origin.x), int64_t(origin.y)};
    if (!pixelsFitFormat(src, m_format))
        return TavError{TavError::kDomain, TavStorageResult::kNoMemory, QStringLiteral("no memory for the bitmap")};
    writeGridTiles(
        *this, src, false, [&src](TavStorage2& tile, const TileOverSource& over) { writeTile(tile, src, over); },
        releaseIfEmpty);
    return std::nullopt;
}

void TavTiledBuffer::loadPSDMaskStorageAtOriginWithDefaultColor(TavStorage2& storage, TavPoint origin, int defaultColor)
{
    if (storage.format() != 5) return;
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    const int64_t bufferPixel = TavPixelTools::bytesPerPixel(int(m_format));
    if (!lock.hasPixels() || bufferPixel != 4) return;
    const std::optional<Source> placed = sourceOfStorage(storage, origin);
    if (!placed) return;
    const Source& src = *placed;
    const uint8_t outside = uint8_t(defaultColor);
    writeGridTiles(
        *this, src, defaultColor != 1,
        [&src, outside](TavStorage2& tile, const TileOverSource& over) { writeMaskTile(tile, src, over, outside); },
        [](TavStorage2&) {});
}
