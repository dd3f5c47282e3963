#include "engine/storage/TavTiledBuffer.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavAuxStorage.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorage2.h"
#include "engine/tools/TavDistortOperation.h"
#include "platform/TavException.h"
#include "util/TavPerspectiveTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace {

// A pixel rectangle of whole numbers inside one storage.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};

PixelBox boxOf(const TavRect& rect)
{
    if (rect.isNull()) return {};
    return {int(rect.origin.x), int(rect.origin.y), int(rect.size.width), int(rect.size.height)};
}

uint8_t* pixelAt(const TavStorage2& storage, int x, int y)
{
    return storage.data8() + std::ptrdiff_t(y) * storage.bytesPerRow() + std::ptrdiff_t(x) * storage.bytesPerPixel();
}

// Copies w x h pixels from (sx, sy) of one RAM storage to (dx, dy) of another, cut to both.
void copyRegion(const TavStorage2& source, int sx, int sy, TavStorage2& destination, int dx, int dy, int w, int h)
{
    if (!source.data8() || !destination.data8()) return;
    const auto cut = [](int& s, int& d, int& length, int sourceLimit, int destinationLimit) {
        const int skip = std::max({0, -s, -d});
        s += skip;
        d += skip;
        length = std::min({length - skip, sourceLimit - s, destinationLimit - d});
    };
    cut(sx, dx, w, source.width(), destination.width());
    cut(sy, dy, h, source.height(), destination.height());
    if (w <= 0 || h <= 0) return;
    const size_t rowBytes = size_t(w) * size_t(source.bytesPerPixel());
    for (int row = 0; row < h; ++row) std::memcpy(pixelAt(destination, dx, dy + row), pixelAt(source, sx, sy + row), rowBytes);
}

// Writes one pixel value over a rectangle of a RAM storage, cut to the storage.
void fillRegion(TavStorage2& storage, PixelBox box, const uint8_t* pixel)
{
    const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int x1 = std::min(box.x + box.w, storage.width()), y1 = std::min(box.y + box.h, storage.height());
    if (!storage.data8() || x1 <= x0 || y1 <= y0) return;
    const size_t bpp = size_t(storage.bytesPerPixel());
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = pixelAt(storage, x0, y);
        for (int x = x0; x < x1; ++x, row += bpp) std::memcpy(row, pixel, bpp);
    }
}

void zeroRegion(TavStorage2& storage, PixelBox box)
{
    static constexpr uint8_t kZero[16] = {};
    fillRegion(storage, box, kZero);
}

// Repeats column `contentX` over `width` columns from `originX`, in every row.
void duplicateColumn(TavStorage2& storage, int contentX, int originX, int width)
{
    if (contentX < 0 || contentX >= storage.width()) return;
    for (int y = 0; y < storage.height(); ++y) fillRegion(storage, {originX, y, width, 1}, pixelAt(storage, contentX, y));
}

// Repeats row `contentY` over `height` rows from `originY`.
void duplicateRow(TavStorage2& storage, int contentY, int originY, int height)
{
    if (contentY < 0 || contentY >= storage.height()) return;
    for (int y = std::max(originY, 0); y < std::min(originY + height, storage.height()); ++y)
        copyRegion(storage, 0, contentY, storage, 0, y, storage.width(), 1);
}

// The colour in a storage's own format, as one pixel of bytes.
std::array<uint8_t, 16> pixelOfColor(const TavColor& color, int64_t format)
{
    const auto to8 = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    const uint8_t rgba[4] = {to8(color.r), to8(color.g), to8(color.b), to8(color.a)};
    std::array<uint8_t, 16> pixel{};
    if (format == 5) std::memcpy(pixel.data(), rgba, 4);
    else TavPixelTools::convertFromToSrcDstRGBMode(5, int(format), rgba, pixel.data(), 1.0f, 1.0f, 1.0f, 1);
    return pixel;
}

TavColor colorOfPackedPixel(uint32_t p)
{
    return {(p & 255) / 255.0, ((p >> 8) & 255) / 255.0, ((p >> 16) & 255) / 255.0, (p >> 24) / 255.0};
}

// Whether every pixel of a RAM storage has the largest alpha its format holds.
bool everyAlphaIsFull(const TavStorage2& storage)
{
    const int64_t format = storage.format();
    if (!storage.data8() || format < 1 || format > 7 || format == 4) return false;
    const int componentBytes = TavPixelTools::bytesPerComponent(int(format));
    const int alphaOffset = storage.componentsPerPixel() == 4 ? 3 * componentBytes : 0;
    // Half floats count from 1.0 (0x3C00) up to +infinity; integers must be at their maximum.
    const bool half = format == 2 || format == 6;
    const uint32_t full = componentBytes == 1 ? 255u : half ? 0x3C00u : 0xFFFFu;
    const uint32_t top = half ? 0x7C00u : full;
    for (int y = 0; y < storage.height(); ++y) {
        const uint8_t* p = pixelAt(storage, 0, y) + alphaOffset;
        bool opaque = true;
        for (int x = 0; x < storage.width(); ++x, p += storage.bytesPerPixel()) {
            uint32_t a = p[0];
            if (componentBytes == 2) {
                uint16_t v;
                std::memcpy(&v, p, 2);
                a = v;
            }
            opaque &= a >= full && a <= top;
        }
        if (!opaque) return false;
    }
    return true;
}

// Copies one tile's pixels into another of the same format and size; a plain source stays
// plain in the destination.
void copyTilePixels(TavStorage2& source, TavStorage2& destination)
{
    if (source.format() != destination.format())
        throw TavException("Unsupported copy", "tile copies between pixel formats need the GPU copy");
    if (source.plainColor()) {
        destination.fillWithColor(*source.plainColor());
        return;
    }
    if (!source.lockInRAMToRead()) return;
    if (destination.lockInRAMToWrite()) {
        copyRegion(source, 0, 0, destination, 0, 0, source.width(), source.height());
        destination.unlock();
    }
    source.unlock();
}

// Clears the pixels of a tile outside its texture coordinates (the part inside the buffer
// rectangle).
void clearOutsideTextureCoords(TavStorage2& tile)
{
    const TavRect coords = tile.textureCoords();
    if (tile.isEmpty() || coords == TavRect(0, 0, 1, 1) || !tile.lockInRAMToReadAndWrite()) return;
    const int w = tile.width(), h = tile.height();
    const int x0 = int(std::lround(coords.minX() * w)), x1 = int(std::lround(coords.maxX() * w));
    const int y0 = int(std::lround(coords.minY() * h)), y1 = int(std::lround(coords.maxY() * h));
    zeroRegion(tile, {0, 0, w, y0});
    zeroRegion(tile, {0, y1, w, h - y1});
    zeroRegion(tile, {0, y0, x0, y1 - y0});
    zeroRegion(tile, {x1, y0, w - x1, y1 - y0});
    tile.unlock();
}

// The texture coordinates of the part of `rect` inside `bufferRect`, as fractions of `rect`.
TavRect fractionInside(const TavRect& rect, const TavRect& bufferRect)
{
    const TavRect inside = rect.intersection(bufferRect);
    if (inside.isNull() || rect.size.width <= 0 || rect.size.height <= 0) return TavRect::zero();
    return {(inside.origin.x - rect.origin.x) / rect.size.width, (inside.origin.y - rect.origin.y) / rect.size.height,
            inside.size.width / rect.size.width, inside.size.height / rect.size.height};
}

}  // namespace

// ------------------------------------------------------------------------------------------
// Construction and copies

std::shared_ptr<TavTiledBuffer> TavTiledBuffer::create() { return std::shared_ptr<TavTiledBuffer>(new TavTiledBuffer); }

std::shared_ptr<TavTiledBuffer> TavTiledBuffer::createWithLevel(int32_t level)
{
    std::shared_ptr<TavTiledBuffer> buffer = create();
    buffer->setLevel(level);
    return buffer;
}

std::shared_ptr<TavTiledBuffer> TavTiledBuffer::createWithTiledBuffer(TavTiledBuffer& source)
{
    std::shared_ptr<TavTiledBuffer> buffer = create();
    buffer->setFormat(source.m_format);
    buffer->setLevel(source.m_level);
    buffer->m_name = source.m_name + QStringLiteral("cpy");
    buffer->m_mipmapBuffer = source.m_mipmapBuffer;
    buffer->copyTilesFromTiledBuffer(source);
    buffer->m_mipmapBuffer.reset();
    return buffer;
}

std::shared_ptr<TavTiledBuffer> TavTiledBuffer::copyWithZone()
{
    std::shared_ptr<TavTiledBuffer> copy = create();
    copy->m_mipmapBuffer = m_mipmapBuffer;
    copy->m_name = m_name;
    copy->m_tileSize = m_tileSize;
    copy->m_level = m_level;
    copy->m_format = m_format;
    copy->copyTilesFromTiledBuffer(*this);
    return copy;
}

TavTiledBuffer::~TavTiledBuffer() { cleanup(); }

void TavTiledBuffer::cleanup()
{
    for (const auto& [key, tile] : m_storages) tile->cleanup();
    m_storages.clear();
    m_allStoragesCached.reset();
    for (auto* aux : {&m_fillStorage, &m_edgeVerticalStorage, &m_edgeHorizontalStorage}) {
        if (*aux) (*aux)->cleanup();
        aux->reset();
    }
}

bool TavTiledBuffer::rectsMeet(const TavRect& a, const TavRect& b)
{
    if (a.isNull() || b.isNull()) return false;
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// ------------------------------------------------------------------------------------------
// Grid

int64_t TavTiledBuffer::storageNumericKeyAtTileLocation(TavPoint location)
{
    return int64_t(int(location.x)) + int64_t(int(location.y)) * 100000;
}

QString TavTiledBuffer::storageKeyAtTileLocation(TavPoint location)
{
    return QStringLiteral("%1_%2").arg(int(location.x)).arg(int(location.y));
}

bool TavTiledBuffer::autocreateBlocked() const
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    return pyramid && pyramid->blockAutocreateStorages();
}

void TavTiledBuffer::addStorageAtLocation(const StorageRef& tile, TavPoint location)
{
    m_storages[storageNumericKeyAtTileLocation(location)] = tile;
    m_allStoragesCached.reset();
}

void TavTiledBuffer::deleteStorage(const StorageRef& tile)
{
    tile->cleanup();
    m_storages.erase(storageNumericKeyAtTileLocation(tile->location()));
    m_allStoragesCached.reset();
}

TavTiledBuffer::StorageRef TavTiledBuffer::storageAtLocation(TavPoint location)
{
    return storageAtLocationCreate(location, true);
}

TavTiledBuffer::StorageRef TavTiledBuffer::storageAtLocationCreate(TavPoint location, bool create)
{
    if (const auto it = m_storages.find(storageNumericKeyAtTileLocation(location)); it != m_storages.end())
        return it->second;
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    if (!create || !pyramid || pyramid->blockAutocreateStorages() || !containsLocation(location)) return nullptr;
    StorageRef tile = TavStorage2::createWithSizeColorFormat(TavSize(m_tileSize, m_tileSize),
                                                             pyramid->colorForCreatedStorages(), m_format);
    tile->setTiledBuffer(shared_from_this());
    tile->setLocation(location);
    tile->setLevel(m_level);
    tile->setDirty(true);
    tile->setName(QStringLiteral("Storage"));
    addStorageAtLocation(tile, location);
    pyramid->updateTileData(*tile);
    return tile;
}

bool TavTiledBuffer::containsLocation(TavPoint location) const
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    if (!pyramid) return false;
    const TavRect trimmed = pyramid->trimmedTileRectAtLocationInLevel(location, m_level);
    return trimmed.size.width > 0 && trimmed.size.height > 0;
}

TavTiledBuffer::Storages TavTiledBuffer::allStorages()
{
    if (!m_allStoragesCached) {
        Storages tiles;
        tiles.reserve(m_storages.size());
        for (const auto& [key, tile] : m_storages) tiles.push_back(tile);
        m_allStoragesCached = std::move(tiles);
    }
    return *m_allStoragesCached;
}

template <class Predicate>
TavTiledBuffer::Storages TavTiledBuffer::storagesWhere(Predicate predicate)
{
    updateTileDataIfNecessary();
    Storages tiles;
    for (const StorageRef& tile : allStorages())
        if (predicate(*tile)) tiles.push_back(tile);
    return tiles;
}

TavTiledBuffer::Storages TavTiledBuffer::storagesInRect(const TavRect& rect)
{
    return storagesWhere([&rect](const TavStorage2& tile) { return rectsMeet(tile.rectInDocumentSpace(), rect); });
}

TavTiledBuffer::StorageRef TavTiledBuffer::storageAtPoint(TavPoint point)
{
    updateTileDataIfNecessary();
    for (const StorageRef& tile : allStorages())
        if (tile->rectInDocumentSpace().containsPoint(point)) return tile;
    return nullptr;
}

void TavTiledBuffer::dirtenStoragesInRect(const TavRect& rect)
{
    for (const StorageRef& tile : storagesInRect(rect)) tile->setDirty(true);
}

TavTiledBuffer::Storages TavTiledBuffer::dirtyStorages()
{
    return storagesWhere([](const TavStorage2& tile) { return tile.dirty(); });
}

TavTiledBuffer::Storages TavTiledBuffer::visibleStorages()
{
    return storagesWhere([](const TavStorage2& tile) { return tile.visible(); });
}

TavTiledBuffer::Storages TavTiledBuffer::dirtyVisibleStorages()
{
    return storagesWhere([](const TavStorage2& tile) { return tile.dirty() && tile.visible(); });
}

bool TavTiledBuffer::isAnyVisibleStorageDirty() { return !dirtyVisibleStorages().empty(); }

TavTiledBuffer::Storages TavTiledBuffer::suroudingStoragesForStorage(const TavStorage2& tile)
{
    Storages neighbours;
    const TavPoint at = tile.location();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const auto it = m_storages.find(storageNumericKeyAtTileLocation(TavPoint(int(at.x) + dx, int(at.y) + dy)));
            if (it != m_storages.end()) neighbours.push_back(it->second);
        }
    return neighbours;
}

TavTiledBuffer::Storages TavTiledBuffer::dirtyVisibleStoragesWithSurroundingStorages()
{
    Storages result;
    std::unordered_set<const TavStorage2*> seen;
    const auto add = [&](const StorageRef& tile) {
        if (seen.insert(tile.get()).second) result.push_back(tile);
    };
    for (const StorageRef& tile : dirtyVisibleStorages()) {
        add(tile);
        for (const StorageRef& neighbour : suroudingStoragesForStorage(*tile)) add(neighbour);
    }
    return result;
}

bool TavTiledBuffer::containsHalfPacked()
{
    for (const StorageRef& tile : allStorages())
        if (tile->halfPacked()) return true;
    return false;
}

TavRect TavTiledBuffer::gridRect() const
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    return pyramid ? pyramid->gridRectForRectLevel(pyramid->rectInDocumentSpace(), m_level) : TavRect::zero();
}

TavRect TavTiledBuffer::gridRectForPixelsRect(const TavRect& rect) const
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    return pyramid ? pyramid->gridRectForRectLevel(rect, 1) : TavRect::zero();
}

QList<TavPoint> TavTiledBuffer::storagesLocationsInPixelsRect(const TavRect& rect) const
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    return pyramid ? pyramid->storageLocationsInRectLevel(rect, 1) : QList<TavPoint>();
}

int32_t TavTiledBuffer::tileSizeInDocumentSpace() const
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    return pyramid ? pyramid->tileSizeForLevel(m_level) : int32_t(std::ldexp(1.0, std::max(m_level - 1, 0))) * m_tileSize;
}

// ------------------------------------------------------------------------------------------
// Lazy geometry

void TavTiledBuffer::invalidateTileData()
{
    m_updateTileDataNeeded = true;
    m_updateStoragesNeeded = true;
}

void TavTiledBuffer::updateTileDataIfNecessary()
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    if (!pyramid) return;
    if (m_updateTileDataNeeded) {
        m_updateTileDataNeeded = false;
        for (const StorageRef& tile : allStorages()) pyramid->updateTileData(*tile);
    }
    if (m_updateStoragesNeeded && !pyramid->blockAutocreateStorages()) {
        m_updateStoragesNeeded = false;
        createMissingTiles();
        destroyUselessTiles();
        clearUselessStoragesAreas();
    }
}

void TavTiledBuffer::createMissingTiles()
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    if (!pyramid || pyramid->rectInDocumentSpace().isNull()) return;
    const TavRect grid = gridRect();
    for (double y = grid.minY(); y < grid.maxY(); ++y)
        for (double x = grid.minX(); x < grid.maxX(); ++x) storageAtLocation(TavPoint(x, y));
}

void TavTiledBuffer::destroyUselessTiles()
{
    Storages useless;
    for (const StorageRef& tile : allStorages())
        if (!tile->isVisible()) useless.push_back(tile);
    for (const StorageRef& tile : useless) deleteStorage(tile);
}

void TavTiledBuffer::clearUselessStoragesAreas()
{
    for (const StorageRef& tile : allStorages()) clearOutsideTextureCoords(*tile);
}

void TavTiledBuffer::copyTilesFromTiledBuffer(TavTiledBuffer& source) { copyTilesFromTiledBufferPack(source, false); }

void TavTiledBuffer::copyTilesFromTiledBufferPack(TavTiledBuffer& source, bool /*pack*/)
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    for (const StorageRef& sourceTile : source.allStorages()) {
        const bool blocked = pyramid && pyramid->blockAutocreateStorages();
        if (pyramid) pyramid->setBlockAutocreateStorages(false);
        const StorageRef tile = storageAtLocation(sourceTile->location());
        if (pyramid) pyramid->setBlockAutocreateStorages(blocked);
        if (tile) copyTilePixels(*sourceTile, *tile);
    }
    m_allStoragesCached.reset();
}

// ------------------------------------------------------------------------------------------
// Region fetch and write-back

TavTiledBuffer::StorageRef TavTiledBuffer::getRAMStorageWithRect(const TavRect& rect)
{
    return getRAMStorageWithRectDestStorage(rect, nullptr);
}

TavTiledBuffer::StorageRef TavTiledBuffer::getRAMStorageWithRectDestStorage(const TavRect& rect,
                                                                           const StorageRef& destination)
{
    TavRect r = rect;
    if (const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer()) r = r.intersection(pyramid->rectInDocumentSpace());
    const TavSize size = m_level == 1 ? r.size : TavMipmapBuffer::sizeInPixelsForSizeInLevel(r.size, m_level);
    const TavRect pixels = TavMipmapBuffer::rectInPixelsForRectInLevel(r, m_level);
    StorageRef result = destination;
    if (!result) {
        if (int(size.width) <= 0 || int(size.height) <= 0) return nullptr;
        result = TavStorage2::createWithSizeColorFormat(size, TavColor::clear(), m_format);
        result->setName(QStringLiteral("RAM Storage"));
        // The new pixels start zeroed, so parts that no tile covers read as transparent.
        result->allocRAM();
        if (!result->data8()) {
            result->cleanup();
            return nullptr;
        }
    }
    for (const StorageRef& tile : storagesInRect(r)) {
        const TavRect untrimmed = tile->untrimmedRectInPixels();
        const PixelBox target = boxOf(pixels.intersection(untrimmed).offsetBy(-pixels.origin.x, -pixels.origin.y));
        if (tile->isEmpty()) {
            zeroRegion(*result, target);
        } else if (tile->lockInRAMToRead()) {
            const int sx = target.x + int(pixels.origin.x - untrimmed.origin.x);
            const int sy = target.y + int(pixels.origin.y - untrimmed.origin.y);
            copyRegion(*tile, sx, sy, *result, target.x, target.y, target.w, target.h);
            tile->unlock();
        }
    }
    result->markNotPlain();
    return result;
}

void TavTiledBuffer::applyRAMStorageWithRect(TavStorage2& storage, const TavRect& rect)
{
    TavRect r = rect;
    if (const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer()) r = r.intersection(pyramid->rectInDocumentSpace());
    for (const StorageRef& tile : storagesInRect(r)) {
        const TavRect untrimmed = tile->untrimmedRectInDocumentSpace();
        const TavRect inside = r.intersection(untrimmed);
        // A tile overwritten completely does not need its old pixels.
        const bool whole = inside == untrimmed && tile->isFullyVisible();
        if (!(whole ? tile->lockInRAMToWrite() : tile->lockInRAMToReadAndWrite())) continue;
        const PixelBox box = boxOf(inside);
        copyRegion(storage, box.x - int(r.origin.x), box.y - int(r.origin.y), *tile, box.x - int(untrimmed.origin.x),
                   box.y - int(untrimmed.origin.y), box.w, box.h);
        tile->unlock();
    }
}

void TavTiledBuffer::ramCopyWithInputOutput(TavStorage2& input, TavStorage2& output)
{
    if (!input.lockInRAMToRead()) return;
    const TavRect inputUntrimmed = input.untrimmedRectInDocumentSpace();
    const TavRect outputUntrimmed = output.untrimmedRectInDocumentSpace();
    const PixelBox box = boxOf(input.rectInDocumentSpace().intersection(output.rectInDocumentSpace()));
    copyRegion(input, box.x - int(inputUntrimmed.origin.x), box.y - int(inputUntrimmed.origin.y), output,
               box.x - int(outputUntrimmed.origin.x), box.y - int(outputUntrimmed.origin.y), box.w, box.h);
    input.unlock();
}

TavTiledBuffer::StorageRef TavTiledBuffer::getRAMStorageWithRectEdgeMode(const TavRect& rect, int64_t edgeMode)
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    const TavRect b = pyramid ? pyramid->rectInDocumentSpace() : TavRect::null();
    const TavRect inside = rect.intersection(b);
    StorageRef result = TavStorage2::createWithSizeColorFormat(rect.size, TavColor::clear(), m_format);
    result->setName(QStringLiteral("RAM buffer"));
    result->setLevel(m_level);
    result->setUntrimmedRectInDocumentSpace(rect);
    result->setRectInDocumentSpace(inside);
    // The new pixels start zeroed: the storage is clear wherever no tile is copied in.
    if (result->width() > 0 && result->height() > 0) result->allocRAM();
    result->setTextureCoords(fractionInside(rect, b));
    // A rect that misses the buffer has no border to pad from: it stays clear.
    if (!inside.isEmpty() && result->data8()) {
        for (const StorageRef& tile : storagesInRect(rect))
            if (!tile->isEmpty()) ramCopyWithInputOutput(*tile, *result);
        const int W = result->width(), H = result->height();
        const int left = b.minX() > rect.minX() ? int(b.minX() - rect.minX()) : 0;
        const int right = rect.maxX() > b.maxX() ? int(rect.maxX() - b.maxX()) : 0;
        const int top = b.minY() > rect.minY() ? int(b.minY() - rect.minY()) : 0;
        const int bottom = rect.maxY() > b.maxY() ? int(rect.maxY() - b.maxY()) : 0;
        if (edgeMode == 1 || edgeMode == 4) {
            const auto pixel = pixelOfColor(edgeMode == 1 ? TavColor::clear() : TavColor::black(), m_format);
            fillRegion(*result, {0, 0, left, H}, pixel.data());
            fillRegion(*result, {W - right, 0, right, H}, pixel.data());
            fillRegion(*result, {0, 0, W, top}, pixel.data());
            fillRegion(*result, {0, H - bottom, W, bottom}, pixel.data());
        } else {
            // Columns first, over the full height, so the corners take the corner pixels.
            if (left) duplicateColumn(*result, left, 0, left);
            if (right) duplicateColumn(*result, W - right - 1, W - right, right);
            if (top) duplicateRow(*result, top, 0, top);
            if (bottom) duplicateRow(*result, H - bottom - 1, H - bottom, bottom);
        }
    }
    result->markNotPlain();
    return result;
}

std::shared_ptr<TavAuxStorage> TavTiledBuffer::getFillVRAMStorageWithColorWithFormat(const TavColor& color,
                                                                                     int64_t format)
{
    if (!m_fillStorage || m_fillStorage->format() != format) {
        if (m_fillStorage) m_fillStorage->cleanup();
        m_fillStorage = TavAuxStorage::createWithSizeFormat(TavSize(1, 1), format);
        m_fillStorage->setName(QStringLiteral("Fill storage"));
        m_fillStorage->setTextureCoords(TavRect(0, 0, 1, 1));
        m_fillStorage->allocVRAM();
        m_fillStorage->fillWithColor(color);
        m_fillStorageColor = color;
    }
    if (m_fillStorageColor != color) {
        m_fillStorage->fillWithColor(color);
        m_fillStorageColor = color;
    }
    return m_fillStorage;
}

namespace {
// The edge storage of that size and format, kept when it already is one, else made anew.
void ensureEdgeStorage(std::shared_ptr<TavAuxStorage>& storage, TavSize size, int64_t format, const QString& name)
{
    if (storage && storage->format() == format && storage->size() == size) return;
    if (storage) storage->cleanup();
    storage = TavAuxStorage::createWithSizeFormat(size, format);
    storage->setName(name);
    storage->setTextureCoords(TavRect(0, 0, 1, 1));
    storage->allocVRAM();
}
}  // namespace

std::shared_ptr<TavAuxStorage> TavTiledBuffer::getEdgeVerticalStorageWithHeightWithFormat(double height, int64_t format)
{
    ensureEdgeStorage(m_edgeVerticalStorage, TavSize(1, height), format, QStringLiteral("Edge Vert storage"));
    return m_edgeVerticalStorage;
}

std::shared_ptr<TavAuxStorage> TavTiledBuffer::getEdgeHorizontalStorageWithWidthWithFormat(double width, int64_t format)
{
    ensureEdgeStorage(m_edgeHorizontalStorage, TavSize(width, 1), format, QStringLiteral("Edge Horiz storage"));
    return m_edgeHorizontalStorage;
}

// ------------------------------------------------------------------------------------------
// Whole-buffer operations and colour queries

void TavTiledBuffer::clear() { fillWithColor(TavColor::clear()); }

void TavTiledBuffer::fillWithColor(const TavColor& color)
{
    for (const StorageRef& tile : allStorages()) tile->fillWithColor(color);
}

TavColor TavTiledBuffer::colorAtLocation(TavPoint location)
{
    const double px = std::floor(location.x), py = std::floor(location.y);
    // Half a pixel in, the probe never lies on a tile border, so at most one tile meets it.
    const Storages tiles = storagesInRect(TavRect(px + 0.5, py + 0.5, 0, 0));
    if (tiles.empty()) return TavColor::clear();
    TavStorage2& tile = *tiles.front();
    if (tile.plainColor()) return *tile.plainColor();
    if (!tile.lockInRAMToRead()) return TavColor::clear();
    const TavRect untrimmed = tile.untrimmedRectInDocumentSpace();
    const uint32_t pixel = TavNearestSampler(tile).getPixelAt(int(px) - int(untrimmed.origin.x), int(py) - int(untrimmed.origin.y));
    tile.unlock();
    return colorOfPackedPixel(pixel);
}

QList<TavColor> TavTiledBuffer::colorsInArea(const TavRect& area)
{
    QList<TavColor> colors;
    const StorageRef fetched = getRAMStorageWithRectEdgeMode(area, 1);
    if (fetched->data8()) {
        const TavNearestSampler reader(*fetched);
        colors.reserve(qsizetype(fetched->width()) * fetched->height());
        for (int y = 0; y < fetched->height(); ++y)
            for (int x = 0; x < fetched->width(); ++x) colors.append(colorOfPackedPixel(reader.getPixelAt(x, y)));
    }
    fetched->cleanup();
    return colors;
}

TavColor TavTiledBuffer::averageColorInArea(const TavRect& area)
{
    if (storagesInRect(TavRect(area.midX(), area.midY(), 0, 0)).empty()) return TavColor::clear();
    double r = 0, g = 0, b = 0, a = 0;
    for (const TavColor& c : colorsInArea(area)) {
        r += c.red() * c.alpha();
        g += c.green() * c.alpha();
        b += c.blue() * c.alpha();
        a += c.alpha();
    }
    return a != 0 ? TavColor(r / a, g / a, b / a, 1.0) : TavColor::clear();
}

bool TavTiledBuffer::isOpaque()
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    if (!pyramid) return false;
    const TavRect b = pyramid->rectInDocumentSpace();
    const double w = int(b.width()) - 1, h = int(b.height()) - 1;
    // The corners decide most answers without fetching the whole buffer.
    for (const TavPoint corner : {TavPoint(0, 0), TavPoint(w, 0), TavPoint(0, h), TavPoint(w, h)})
        if (colorAtLocation(corner).alpha() < 1) return false;
    const StorageRef whole = getRAMStorageWithRect(TavRect::infinite());
    if (!whole) return false;
    const bool opaque = everyAlphaIsFull(*whole);
    whole->cleanup();
    return opaque;
}

// ------------------------------------------------------------------------------------------
// Resampling into another buffer

void TavTiledBuffer::resizeWithTransformDestBufferInterpolationCheckOpaque(const TavPerspectiveTransform& transform,
                                                                          TavTiledBuffer& destination,
                                                                          int64_t interpolation, bool checkOpaque)
{
    resample(transform, destination, interpolation, checkOpaque);
}

void TavTiledBuffer::transformDestBufferInterpolation(const TavPerspectiveTransform& transform,
                                                      TavTiledBuffer& destination, int64_t interpolation)
{
    resample(transform, destination, interpolation, std::nullopt);
}

void TavTiledBuffer::resizeToRectDestBufferInterpolationCheckOpaque(const TavRect& rect, TavTiledBuffer& destination,
                                                                    int64_t interpolation, bool checkOpaque)
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    const TavRect b = pyramid ? pyramid->rectInDocumentSpace() : TavRect::zero();
    const TavPerspectiveTransform transform = TavPerspectiveTransformMakeRectToQuad(
        TavPoint(rect.minX(), rect.minY()), TavPoint(rect.maxX(), rect.minY()), TavPoint(rect.minX(), rect.maxY()),
        TavPoint(rect.maxX(), rect.maxY()), b);
    resample(transform, destination, interpolation, checkOpaque);
}

void TavTiledBuffer::resizeWithScaleDestBufferInterpolationCheckOpaque(TavPoint scale, TavTiledBuffer& destination,
                                                                       int64_t interpolation, bool checkOpaque)
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    const TavRect b = pyramid ? pyramid->rectInDocumentSpace() : TavRect::zero();
    resizeToRectDestBufferInterpolationCheckOpaque(
        TavRect(b.origin.x * scale.x, b.origin.y * scale.y, b.size.width * scale.x, b.size.height * scale.y),
        destination, interpolation, checkOpaque);
}

void TavTiledBuffer::resample(const TavPerspectiveTransform& transform, TavTiledBuffer& destination,
                              int64_t interpolation, std::optional<bool> checkOpaque)
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    const TavRect b = pyramid ? pyramid->rectInDocumentSpace() : TavRect::zero();
    const std::shared_ptr<TavDistortOperation> operation = TavOperation2::createOperation<TavDistortOperation>();
    operation->setParameterForName(qlonglong(interpolation), QStringLiteral("interpolation"));
    operation->setParameterForName(true, QStringLiteral("highestQuality"));
    operation->setParameterForName(QVariant::fromValue(b), QStringLiteral("contentBounds"));
    operation->setParameterForName(QVariant::fromValue(transform), QStringLiteral("perspectiveTransform"));
    int64_t edgeMode = 1;
    if (checkOpaque) {
        const bool opaque = *checkOpaque && isOpaque();
        operation->setParameterForName(opaque, QStringLiteral("makeOpaque"));
        operation->setParameterForName(*checkOpaque, QStringLiteral("keepEdgeColorIfPossible"));
        if (opaque) edgeMode = 2;
    }
    for (const StorageRef& tile : destination.allStorages()) {
        operation->setOutputStorage(tile);
        const TavRect sourceRect = operation->sourceRectFromRectInLevel(tile->rectInDocumentSpace(), m_level);
        const StorageRef region = getRAMStorageWithRectEdgeMode(sourceRect, edgeMode);
        if (tile->lockInRAMToWrite()) {
            region->setRectInDocumentSpace(sourceRect);
            operation->setInputStorage1(region);
            operation->setInputRect(TavRect(TavPoint(), region->size()));
            operation->setOutputRect(TavRect(TavPoint(), tile->size()));
            operation->process();
            tile->unlock();
        }
        region->cleanup();
    }
    operation->setInputStorage1(nullptr);
    operation->setOutputStorage(nullptr);
}

// ------------------------------------------------------------------------------------------
// Plain settings

void TavTiledBuffer::setLevel(int32_t level)
{
    m_level = level;
    for (const auto& [key, tile] : m_storages) tile->setLevel(level);
}

void TavTiledBuffer::setName(const QString& name)
{
    m_name = name;
    for (const auto& [key, tile] : m_storages) {
        const TavPoint at = tile->location();
        tile->setName(QString::asprintf("%s l%d #loc#%+dx%+d", qUtf8Printable(name), tile->level(), int(at.x), int(at.y)));
    }
}

QString TavTiledBuffer::description() const
{
    QString text = QStringLiteral("TiledBuffer") + QStringLiteral(" name: '%1'").arg(m_name) +
                   QStringLiteral(" level: '%1'").arg(m_level);
    if (mipmapBuffer()) text += QStringLiteral(" grid: ") + TavMipmapBuffer::textForRect(gridRect());
    return text + QStringLiteral(" storages: %1").arg(m_storages.size());
}
