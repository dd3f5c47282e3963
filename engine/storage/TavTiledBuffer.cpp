/*
 * Holds the pixels of one level as a grid of square tiles in m_storages and offers them as one
 * continuous surface. The mipmap buffer owns the geometry, so rectangle queries first run
 * updateTileDataIfNecessary(), which catches up on what invalidateTileData() flagged. Reads gather
 * tiles into a temporary storage, by row copies in RAM or by drawing passes in VRAM, and the edge
 * mode decides what lies outside the buffer. Filters and resampling fetch such a region for each
 * output tile and write the tile from it. Code that changes m_storages must also reset
 * m_allStoragesCached.
 */
#include "engine/storage/TavTiledBuffer.h"

#include "engine/gpu/TavCopyPackOperation.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/storage/TavAuxStorage.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavPixelMemory.h"
#include "engine/storage/TavRegionPixels.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "platform/TavException.h"
#include "util/TavPerspectiveTransform.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace {

// A pixel rectangle of whole numbers inside one storage.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};

// The casts drop fractions toward zero, so 12.9 becomes 12 and a rect with fractional edges loses
// them. A null rect gives the all-zero box without its fields being cast.
PixelBox boxOf(const TavRect& rect)
{
    if (rect.isNull()) return {};
    return {int(rect.origin.x), int(rect.origin.y), int(rect.size.width), int(rect.size.height)};
}

// One pass of a copy operation: the whole input drawn into inputRect, the output lying at
// outputRect in the same coordinates.
void drawPass(TavOperation2& operation, const std::shared_ptr<TavStorage2>& input,
              const std::shared_ptr<TavStorage2>& output, const TavRect& inputRect, const TavRect& outputRect)
{
    operation.setInputStorage1(input);
    operation.setOutputStorage(output);
    operation.setInputRect(inputRect);
    operation.setOutputRect(outputRect);
    operation.process();
    // The operation outlives the pass, since callers reuse it for tile after tile, so it is left
    // without references to this pass's storages.
    operation.setInputStorage1(nullptr);
    operation.setOutputStorage(nullptr);
}

TavRect wholeRectOf(const TavStorage2& storage) { return TavRect(0, 0, storage.width(), storage.height()); }

// The texture coordinates of the part of `rect` inside `bufferRect`, as fractions of `rect`.
TavRect fractionInside(const TavRect& rect, const TavRect& bufferRect)
{
    const TavRect inside = rect.intersection(bufferRect);
    // A miss or an empty rect gives zero, which also keeps the division below from dividing by
    // zero. A rect from x -10 to 90 over a buffer from 0 to 500 has 0 to 90 inside, giving an x of
    // 0.1 and a width of 0.9.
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
    // Borrowed for the copy only: storageAtLocationCreate() makes no tile without a pyramid, so
    // the copy would stay empty.
    buffer->m_mipmapBuffer = source.m_mipmapBuffer;
    buffer->copyTilesFromTiledBuffer(source);
    // The finished copy is detached. It keeps its tiles, but from here on containsLocation() is
    // false for it and no further tiles are created.
    buffer->m_mipmapBuffer.reset();
    return buffer;
}

// Unlike createWithTiledBuffer(), the copy stays attached to the pyramid and takes over the tile
// size and the unchanged name. The fields have to be set before the tiles are copied, because each
// created tile takes its size, level and format from them.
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
    // Tiles are shared pointers: dropping one from the map would leave it alive for as long as
    // somebody else holds it, so each is ended explicitly first. When the destructor runs this
    // after an explicit call, it finds no tiles left.
    for (const auto& [key, tile] : m_storages) tile->cleanup();
    m_storages.clear();
    m_allStoragesCached.reset();
    for (TavScratchStorage* scratch : {&m_fillStorage, &m_edgeVerticalStorage, &m_edgeHorizontalStorage})
        scratch->cleanup();
}

bool TavTiledBuffer::rectsMeet(const TavRect& a, const TavRect& b)
{
    if (a.isNull() || b.isNull()) return false;
    // The comparisons are strict, so rects that only share an edge do not meet: 0 to 256 and 256
    // to 512 are apart. A rect of zero size still meets a tile when it lies strictly inside it,
    // which colorAtLocation() relies on for its probe.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// ------------------------------------------------------------------------------------------
// Grid

int64_t TavTiledBuffer::storageNumericKeyAtTileLocation(TavPoint location)
{
    // Location (3, 2) becomes 200003. The key is unique only while the columns in use span fewer
    // than 100000, since (100003, 1) gives the same number; code that may see far locations has to
    // compare the tile's own location as well.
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
    // A tile already held under this key is replaced without cleanup() being called on it. The
    // cached list must go too, or allStorages() would keep returning the old set.
    m_storages[storageNumericKeyAtTileLocation(location)] = tile;
    m_allStoragesCached.reset();
}

void TavTiledBuffer::deleteStorage(const StorageRef& tile)
{
    tile->cleanup();
    // The key comes from the tile's own location, so the location must not have changed since the
    // tile was added; otherwise the wrong entry, or none, is erased.
    m_storages.erase(storageNumericKeyAtTileLocation(tile->location()));
    m_allStoragesCached.reset();
}

TavTiledBuffer::StorageRef TavTiledBuffer::storageAtLocation(TavPoint location)
{
    return storageAtLocationCreate(location, true);
}

// An existing tile is returned whatever the other conditions say. A new one needs the create flag,
// a pyramid that does not block creation, and a location that still has area in the document.
// Callers must therefore expect null, even from storageAtLocation().
TavTiledBuffer::StorageRef TavTiledBuffer::storageAtLocationCreate(TavPoint location, bool create)
{
    if (const auto it = m_storages.find(storageNumericKeyAtTileLocation(location)); it != m_storages.end())
        return it->second;
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    if (!create || !pyramid || pyramid->blockAutocreateStorages() || !containsLocation(location)) return nullptr;
    StorageRef tile = TavStorage2::createWithSizeColorFormat(TavSize(m_tileSize, m_tileSize),
                                                             pyramid->colorForCreatedStorages(), m_format);
    // shared_from_this() requires that a shared_ptr already owns this buffer, as create()
    // arranges; it could not be called from the constructor.
    tile->setTiledBuffer(shared_from_this());
    tile->setLocation(location);
    tile->setLevel(m_level);
    tile->setDirty(true);
    tile->setName(QStringLiteral("Storage"));
    addStorageAtLocation(tile, location);
    // The pyramid is handed nothing but the tile, so its level and location have to be set by now.
    pyramid->updateTileData(*tile);
    return tile;
}

// A location counts as part of the buffer when the pyramid's trimmed rectangle for it has both
// width and height. Without a pyramid there is no document to lie in, so the answer is false.
bool TavTiledBuffer::containsLocation(TavPoint location) const
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    if (!pyramid) return false;
    const TavRect trimmed = pyramid->trimmedTileRectAtLocationInLevel(location, m_level);
    return trimmed.size.width > 0 && trimmed.size.height > 0;
}

// The list is built once and rebuilt after the tile set changes. Callers receive their own copy,
// so a loop over it survives tiles being added or deleted meanwhile. It does not refresh pending
// geometry; queries that depend on tile rectangles do that first.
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
    // The refresh may create and delete tiles, so it has to come before the list is taken.
    updateTileDataIfNecessary();
    Storages tiles;
    for (const StorageRef& tile : allStorages())
        if (predicate(*tile)) tiles.push_back(tile);
    return tiles;
}

// Turns a document rect into the grid cells worth looking at, with x1 and y1 exclusive. An empty
// range means that nothing can match, while nullopt means that a plain scan over the tiles should
// be used; callers must not mix up the two.
std::optional<TavTiledBuffer::LocationRange> TavTiledBuffer::locationsReachedByRect(const TavRect& rect) const
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    if (!pyramid) return std::nullopt;
    if (rect.isNull()) return LocationRange{};
    // A tile's rectangle lies inside its grid cell, so only the cells the rect's open area
    // reaches can hold a tile that meets it. The tile size is a power of two times a whole
    // number, so the divisions are exact for whole document coordinates.
    const TavRect r = rect.standardized();
    const TavPoint offset = pyramid->offsetToDocumentTopLeftCornerInDocumentSpace();
    const double t = tileSizeInDocumentSpace();
    // With tiles of 256 and no offset, a rect from 100 to 600 gives floor(0.39) = 0 and ceil(2.34)
    // = 3, so columns 0, 1 and 2. One from 0 to 256 gives 0 and 1: the cell it only touches is
    // left out, in agreement with rectsMeet().
    const double x0 = std::floor((r.minX() - offset.x) / t), x1 = std::ceil((r.maxX() - offset.x) / t);
    const double y0 = std::floor((r.minY() - offset.y) / t), y1 = std::ceil((r.maxY() - offset.y) / t);
    // The limit keeps the ints in range; the comparisons fail for NaN.
    constexpr double kLimit = 1 << 30;
    // Looking up cells pays off only while there are no more of them than tiles. A rect over 10 by
    // 10 cells in a buffer of 40 tiles is answered by the scan instead. The product is taken in
    // doubles, so a huge rect cannot overflow it.
    const bool small = (x1 - x0) * (y1 - y0) <= double(m_storages.size()) && std::fabs(x0) < kLimit &&
                       std::fabs(x1) < kLimit && std::fabs(y0) < kLimit && std::fabs(y1) < kLimit;
    if (!small) return std::nullopt;
    return LocationRange{int(x0), int(y0), int(x1), int(y1)};
}

// Visits the tiles whose document rectangle meets the rect, by cell lookup when that is cheaper
// and by scanning otherwise. Both ways apply the same test, because a cell in range may hold a
// tile trimmed too small to reach the rect. The order of visits can differ between the two.
template <class Visit>
void TavTiledBuffer::forEachStorageInRect(const TavRect& rect, Visit visit)
{
    updateTileDataIfNecessary();
    const auto meets = [&rect](const StorageRef& tile) { return rectsMeet(tile->rectInDocumentSpace(), rect); };
    const std::optional<LocationRange> range = locationsReachedByRect(rect);
    if (!range) {
        for (const StorageRef& tile : allStorages())
            if (meets(tile)) visit(tile);
        return;
    }
    for (int y = range->y0; y < range->y1; ++y)
        for (int x = range->x0; x < range->x1; ++x) {
            const TavPoint location(x, y);
            const auto it = m_storages.find(storageNumericKeyAtTileLocation(location));
            // Far locations share keys with near ones; the tile's own location tells them apart.
            if (it == m_storages.end() || it->second->location() != location) continue;
            // A copy of the pointer, not a reference into the map, so it stays valid if the
            // visitor changes m_storages.
            const StorageRef tile = it->second;
            if (meets(tile)) visit(tile);
        }
}

TavTiledBuffer::Storages TavTiledBuffer::storagesInRect(const TavRect& rect)
{
    Storages tiles;
    forEachStorageInRect(rect, [&tiles](const StorageRef& tile) { tiles.push_back(tile); });
    return tiles;
}

TavTiledBuffer::StorageRef TavTiledBuffer::storageAtPoint(TavPoint point)
{
    updateTileDataIfNecessary();
    // A plain scan that returns the first tile containing the point. It never creates a tile, so a
    // point outside the tiles gives null.
    for (const StorageRef& tile : allStorages())
        if (tile->rectInDocumentSpace().containsPoint(point)) return tile;
    return nullptr;
}

void TavTiledBuffer::dirtenStoragesInRect(const TavRect& rect)
{
    forEachStorageInRect(rect, [](const StorageRef& tile) { tile->setDirty(true); });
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

// Returns up to eight neighbours, diagonal ones included. They are looked up directly in the map,
// so missing tiles are skipped rather than created, and a corner tile of a larger grid has just
// three.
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
    // Neighbouring dirty tiles share surroundings, and each tile may appear only once. Two dirty
    // tiles side by side in the middle of a grid give 3 by 4 = 12 tiles, where simply joining
    // their blocks would list 18.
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

// The rectangle counts tiles, not pixels: its corners are grid locations, and loops step through
// it by one, up to but not including the maximum.
TavRect TavTiledBuffer::gridRect() const
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    return pyramid ? pyramid->gridRectForRectLevel(pyramid->rectInDocumentSpace(), m_level) : TavRect::zero();
}

// Always answers for level 1, whatever level this buffer has, as does
// storagesLocationsInPixelsRect().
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

// The number of document units one tile spans. Without a pyramid it doubles with each level above
// the first: with tiles of 256, level 1 gives 256, level 2 gives 512 and level 3 gives 1024. The
// max() keeps a level of 0 from halving the size.
int32_t TavTiledBuffer::tileSizeInDocumentSpace() const
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    return pyramid ? pyramid->tileSizeForLevel(m_level) : int32_t(std::ldexp(1.0, std::max(m_level - 1, 0))) * m_tileSize;
}

// ------------------------------------------------------------------------------------------
// Lazy geometry

void TavTiledBuffer::invalidateTileData()
{
    // Only marks the work; updateTileDataIfNecessary() does it at the next query. Several changes
    // in a row therefore cost one update.
    m_pendingGeometry->tileData = true;
    m_pendingGeometry->storages = true;
}

void TavTiledBuffer::updateTileDataIfNecessary()
{
    // Asked before every geometry query of a tile: the answer is mostly "nothing to do", which
    // needs no lock of the pyramid.
    if (!m_pendingGeometry->any()) return;
    // Without a pyramid the flags stay set, so the work is still due once there is one.
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    if (!pyramid) return;
    if (m_pendingGeometry->tileData) {
        // Cleared before the work, so that a call back into this method does not start the same
        // step again. The storages flag below is handled the same way.
        m_pendingGeometry->tileData = false;
        for (const StorageRef& tile : allStorages()) pyramid->updateTileData(*tile);
    }
    // While creation is blocked the flag stays set and the step waits for a later query, though
    // the existing tiles have already had their data updated. Clearing comes last so that it
    // covers just the tiles that remain, new ones included.
    if (m_pendingGeometry->storages && !pyramid->blockAutocreateStorages()) {
        m_pendingGeometry->storages = false;
        createMissingTiles();
        destroyUselessTiles();
        clearUselessStoragesAreas();
    }
}

void TavTiledBuffer::createMissingTiles()
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    // A document without a rectangle has no grid to walk.
    if (!pyramid || pyramid->rectInDocumentSpace().isNull()) return;
    const TavRect grid = gridRect();
    // storageAtLocation() returns a tile that exists as it is, so the walk fills the gaps and
    // leaves present pixels alone.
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
    for (const StorageRef& tile : allStorages()) tile->clearUselessAreas();
}

void TavTiledBuffer::copyTilesFromTiledBuffer(TavTiledBuffer& source) { copyTilesFromTiledBufferPack(source, false); }

// Copies each source tile to the same grid location here, creating the tile if needed. Tiles of
// this buffer without a counterpart in the source keep their pixels, so this merges rather than
// replaces.
void TavTiledBuffer::copyTilesFromTiledBufferPack(TavTiledBuffer& source, bool pack)
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    for (const StorageRef& sourceTile : source.allStorages()) {
        const bool blocked = pyramid && pyramid->blockAutocreateStorages();
        // The block would make storageAtLocation() return null for a missing tile and lose its
        // pixels. It is lifted for this one call and the earlier setting put back at once, because
        // the pyramid is shared with other code.
        if (pyramid) pyramid->setBlockAutocreateStorages(false);
        const StorageRef tile = storageAtLocation(sourceTile->location());
        if (pyramid) pyramid->setBlockAutocreateStorages(blocked);
        // Null here means that the location has no area in this buffer's document, or that there
        // is no pyramid; the source tile is left out.
        if (!tile) continue;
        if (pack && tile->format() != 5) sourceTile->copyAndPackTo(*tile);
        else sourceTile->copyTo(*tile);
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
    // Clipping lets callers pass TavRect::infinite() for the whole buffer. It also means that the
    // result can be smaller than the rect asked for, with its first pixel at the clipped origin.
    if (const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer()) r = r.intersection(pyramid->rectInDocumentSpace());
    // The rect is in document units while the storage is sized in pixels of this level; only at
    // level 1 are the two taken as the same.
    const TavSize size = m_level == 1 ? r.size : TavMipmapBuffer::sizeInPixelsForSizeInLevel(r.size, m_level);
    const TavRect pixels = TavMipmapBuffer::rectInPixelsForRectInLevel(r, m_level);
    StorageRef result = destination;
    // The new pixels start zeroed, so parts that no tile covers, and the empty tiles, read as
    // transparent without being written: only a storage handed in needs clearing.
    const bool startsClear = !result;
    if (!result) {
        // Nothing left after clipping gives null, as does failing to get memory below. Callers
        // have to test for it, and must clean up a storage they do get.
        if (int(size.width) <= 0 || int(size.height) <= 0) return nullptr;
        result = TavStorage2::createWithSizeColorFormat(size, TavColor::clear(), m_format);
        result->setName(QStringLiteral("RAM Storage"));
        result->allocRAM();
        if (!result->data8()) {
            result->cleanup();
            return nullptr;
        }
        TavPixelMemory::prepareForFirstWriteOnAllCores(result->data8(), size_t(result->sizeInBytes()));
    }
    for (const StorageRef& tile : storagesInRect(r)) {
        const TavRect untrimmed = tile->untrimmedRectInPixels();
        // Works in pixels of this level. With a region from x 100 to 400, the tile at 256 to 512
        // overlaps it from 256 to 400, so the target starts at 156 and is 144 wide.
        const PixelBox target = boxOf(pixels.intersection(untrimmed).offsetBy(-pixels.origin.x, -pixels.origin.y));
        if (tile->isEmpty()) {
            if (!startsClear) result->clearInRect(TavRect(target.x, target.y, target.w, target.h));
            continue;
        }
        // Shifts the target position back into the tile. In the same example the tile at 256 is
        // read from 156 + 100 - 256 = 0, and the tile at 0, whose target is 0, from 0 + 100 - 0 =
        // 100.
        const int sx = target.x + int(pixels.origin.x - untrimmed.origin.x);
        const int sy = target.y + int(pixels.origin.y - untrimmed.origin.y);
        copyStoragePixelsToRAM(*tile, sx, sy, *result, target.x, target.y, target.w, target.h);
    }
    result->markNotPlain();
    return result;
}

// The counterpart of getRAMStorageWithRect(): the first pixel of the storage belongs at the origin
// of the clipped rect, not of the rect passed in. Positions are taken in document units
// throughout, with no conversion for the level.
void TavTiledBuffer::applyRAMStorageWithRect(TavStorage2& storage, const TavRect& rect)
{
    TavRect r = rect;
    if (const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer()) r = r.intersection(pyramid->rectInDocumentSpace());
    for (const StorageRef& tile : storagesInRect(r)) {
        const TavRect untrimmed = tile->untrimmedRectInDocumentSpace();
        const TavRect inside = r.intersection(untrimmed);
        // A tile overwritten completely does not need its old pixels.
        const bool whole = inside == untrimmed && tile->isFullyVisible();
        const PixelBox box = boxOf(inside);
        // Such a tile takes the rows straight into its texture, without a copy in RAM between.
        const bool straight = whole && storage.data8() && storage.format() == tile->format() && box.w == tile->width() &&
                              box.h == tile->height();
        // The pointer is moved to the tile's first pixel inside the storage. For a region starting
        // at (256, 256), the tile at (512, 256) begins in row 0 at pixel 256, which is 1024 bytes
        // in at four bytes a pixel. If the tile declines, the locked copy below does the job.
        if (straight && tile->overwriteFromRows(storage.data8() + std::ptrdiff_t(box.y - int(r.origin.y)) * storage.bytesPerRow() +
                                                    std::ptrdiff_t(box.x - int(r.origin.x)) * storage.bytesPerPixel(),
                                                storage.bytesPerRow()))
            continue;
        // A partly covered tile must be locked for reading as well, or its pixels outside the rect
        // would be lost.
        const TavStorageLock lock(*tile, whole ? TavStorageLock::Kind::Overwrite : TavStorageLock::Kind::ReadAndWrite);
        if (!lock.hasPixels()) continue;
        copyRAMPixels(storage, box.x - int(r.origin.x), box.y - int(r.origin.y), *tile, box.x - int(untrimmed.origin.x),
                   box.y - int(untrimmed.origin.y), box.w, box.h);
    }
}

// The overlap is taken from the trimmed rectangles, but offsets are measured from the untrimmed
// ones, because that is where pixel (0, 0) of a storage lies. Both storages are addressed in
// document units.
void TavTiledBuffer::ramCopyWithInputOutput(TavStorage2& input, TavStorage2& output)
{
    const TavRect inputUntrimmed = input.untrimmedRectInDocumentSpace();
    const TavRect outputUntrimmed = output.untrimmedRectInDocumentSpace();
    const PixelBox box = boxOf(input.rectInDocumentSpace().intersection(output.rectInDocumentSpace()));
    copyStoragePixelsToRAM(input, box.x - int(inputUntrimmed.origin.x), box.y - int(inputUntrimmed.origin.y), output,
                           box.x - int(outputUntrimmed.origin.x), box.y - int(outputUntrimmed.origin.y), box.w, box.h);
}

// Unlike getRAMStorageWithRect(), the result has the full size of the rect, even where it reaches
// outside the buffer. Mode 1 fills the outside with clear and mode 4 with black; any other value
// repeats the border pixels.
TavTiledBuffer::StorageRef TavTiledBuffer::getRAMStorageWithRectEdgeMode(const TavRect& rect, int64_t edgeMode)
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    const TavRect b = pyramid ? pyramid->rectInDocumentSpace() : TavRect::null();
    const TavRect inside = rect.intersection(b);
    StorageRef result = TavStorage2::createWithSizeColorFormat(rect.size, TavColor::clear(), m_format);
    result->setName(QStringLiteral("RAM buffer"));
    result->setLevel(m_level);
    result->setUntrimmedRectInDocumentSpace(rect);
    // ramCopyWithInputOutput() clips against this rectangle, so tile pixels are written only
    // inside the buffer and the margins are left to the padding below.
    result->setRectInDocumentSpace(inside);
    // The new pixels start zeroed: the storage is clear wherever no tile is copied in.
    if (result->width() > 0 && result->height() > 0) result->allocRAM();
    result->setTextureCoords(fractionInside(rect, b));
    // A rect that misses the buffer has no border to pad from: it stays clear.
    if (!inside.isEmpty() && result->data8()) {
        for (const StorageRef& tile : storagesInRect(rect))
            if (!tile->isEmpty()) ramCopyWithInputOutput(*tile, *result);
        const TavRegionMargins margins = TavRegionMargins::ofRegionOutsideContent(rect, b);
        if (edgeMode == 1 || edgeMode == 4)
            fillRAMRegionMarginsWithColor(*result, margins, edgeMode == 1 ? TavColor::clear() : TavColor::black());
        else
            clampRAMRegionMargins(*result, margins);
    }
    result->markNotPlain();
    return result;
}

std::shared_ptr<TavAuxStorage> TavTiledBuffer::getFillVRAMStorageWithColorWithFormat(const TavColor& color,
                                                                                     int64_t format)
{
    return m_fillStorage.fillStorageWithColorFormat(color, format);
}

std::shared_ptr<TavAuxStorage> TavTiledBuffer::getEdgeVerticalStorageWithHeightWithFormat(double height, int64_t format)
{
    return m_edgeVerticalStorage.storageWithSizeFormat(TavSize(1, height), format);
}

std::shared_ptr<TavAuxStorage> TavTiledBuffer::getEdgeHorizontalStorageWithWidthWithFormat(double width, int64_t format)
{
    return m_edgeHorizontalStorage.storageWithSizeFormat(TavSize(width, 1), format);
}

// Made on first use and kept, so the alpha of 1 is set just once. The same operation serves all
// plain copies of this buffer, and borrowers must leave that parameter as it is.
const std::shared_ptr<TavOperation2>& TavTiledBuffer::copyOperation()
{
    if (!m_copyOperation) {
        m_copyOperation = TavOperation2::createOperation<TavPassthroughOperation>();
        m_copyOperation->setName(QStringLiteral("Buffer Copy"));
        m_copyOperation->setParameterForName(1, QStringLiteral("inputAlpha"));
    }
    return m_copyOperation;
}

const std::shared_ptr<TavOperation2>& TavTiledBuffer::copyPackOperation()
{
    if (!m_copyPackOperation) {
        m_copyPackOperation = TavOperation2::createOperation<TavCopyPackOperation>();
        m_copyPackOperation->setName(QStringLiteral("Copy Pack Operation"));
        m_copyPackOperation->setParameterForName(1, QStringLiteral("inputAlpha"));
    }
    return m_copyPackOperation;
}

// Draws the tiles into one texture the size of the rect, in the destination if one is given and
// otherwise in a new storage that the caller has to clean up. Mode 1 pads with clear, mode 4 with
// black and mode 2 with border pixels; other values add no padding, whereas the RAM fetch clamps
// for them.
TavTiledBuffer::StorageRef TavTiledBuffer::getVRAMStorageWithRectDestStorageEdgeMode(const TavRect& rect,
                                                                                    const StorageRef& destination,
                                                                                    int64_t edgeMode)
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    const int64_t format = pyramid ? pyramid->format() : m_format;
    const TavRect b = pyramid ? pyramid->rectInDocumentSpace() : TavRect::null();
    StorageRef result = destination;
    if (!result) {
        result = TavStorage2::createWithSizeColorFormat(rect.size, TavColor::clear(), format);
        result->setName(QStringLiteral("VRAM buffer"));
        result->setLevel(m_level);
        result->setRectInDocumentSpace(rect);
        result->setUntrimmedRectInDocumentSpace(rect);
        result->allocVRAM();
        result->clear();
    }
    result->setTextureCoords(fractionInside(rect, b));
    const Storages tiles = storagesInRect(rect);
    // Empty tiles are skipped by the drawing loop, so their areas must be cleared beforehand. This
    // matters for a destination handed in with old pixels. It has to precede the passes, because
    // it clears the whole result.
    if (std::any_of(tiles.begin(), tiles.end(), [](const StorageRef& tile) { return tile->isEmpty(); })) result->clear();
    TavOperation2& copy = *(result->halfPacked() ? copyPackOperation() : copyOperation());
    const TavRect whole = wholeRectOf(*result);
    // Positions are relative to the rect's origin: for a rect starting at x 100, the tile at 256
    // is drawn at 156. A tile that begins left of the rect gets a negative position, and just its
    // overlapping part lands in the result.
    for (const StorageRef& tile : tiles)
        if (!tile->isEmpty())
            drawPass(copy, tile, result, tile->untrimmedRectInDocumentSpace().offsetBy(-rect.minX(), -rect.minY()), whole);

    // Padding writes outside the buffer rectangle, which the passes are otherwise clipped to.
    const TavRect savedCoords = result->textureCoords();
    result->setTextureCoords(TavRect(0, 0, 1, 1));
    const TavRegionMargins margins = TavRegionMargins::ofRegionOutsideContent(rect, b);
    const TavVRAMPadding padding{
        [&copy](const StorageRef& input, const StorageRef& output, const TavRect& inputRect) {
            drawPass(copy, input, output, inputRect, wholeRectOf(*output));
        },
        [&](int) { return StorageRef(getEdgeVerticalStorageWithHeightWithFormat(rect.height(), format)); },
        [&](int) { return StorageRef(getEdgeHorizontalStorageWithWidthWithFormat(rect.width(), format)); }};
    if (edgeMode == 1 || edgeMode == 4)
        fillVRAMRegionMargins(result, rect.size, margins,
                              getFillVRAMStorageWithColorWithFormat(edgeMode == 1 ? TavColor::clear() : TavColor::black(), format), padding);
    else if (edgeMode == 2)
        clampVRAMRegionMargins(result, rect.size, margins, false, padding);
    // Puts back the fraction that lies inside the buffer, so the storage again describes its
    // content and not the padding.
    result->setTextureCoords(savedCoords);
    return result;
}

void TavTiledBuffer::loadTilesFromTiledBufferPack(TavTiledBuffer& source, bool /*pack*/)
{
    const TavRect grid = gridRect();
    // Each tile is itself the destination of the fetch, so no temporary copy is needed. Regions
    // are matched by document rectangle, not by grid location, and whatever the source does not
    // cover becomes clear through edge mode 1.
    for (double y = grid.minY(); y < grid.maxY(); ++y)
        for (double x = grid.minX(); x < grid.maxX(); ++x)
            if (const StorageRef tile = storageAtLocation(TavPoint(x, y)))
                source.getVRAMStorageWithRectDestStorageEdgeMode(tile->untrimmedRectInDocumentSpace(), tile, 1);
}

// Runs a filter one output tile at a time. The operation names the source region it needs for a
// tile, which may be larger than the tile itself; both inputs are fetched for that region, and the
// result has the region's extent until applyStorage() puts it into the tile. The temporaries of
// one tile are released before the next begins.
std::shared_ptr<TavTiledBuffer> TavTiledBuffer::applyOperationInput1Input2OutputEdgeMode(
    TavOperation2& operation, TavTiledBuffer& input1, TavTiledBuffer* input2, TavTiledBuffer& output, int64_t edgeMode)
{
    const int64_t format = output.format();
    const auto outputStorage = [&](const TavRect& source, int32_t level, int64_t storageFormat, const QString& name) {
        const TavRect pixels = TavMipmapBuffer::rectInPixelsForRectInLevel(source, level);
        StorageRef storage = TavStorage2::createWithSizeColorFormat(pixels.size, TavColor::clear(), storageFormat);
        storage->setName(name);
        storage->setLevel(input1.level());
        storage->setRectInDocumentSpace(source);
        storage->setUntrimmedRectInDocumentSpace(source);
        storage->setTextureCoords(TavRect(0, 0, 1, 1));
        storage->allocVRAM();
        return storage;
    };
    for (const StorageRef& tile : output.allStorages()) {
        const int32_t level = tile->level();
        const TavRect source = operation.sourceRectFromRectInLevel(tile->rectInDocumentSpace(), level);
        const StorageRef first = input1.getVRAMStorageWithRectDestStorageEdgeMode(source, nullptr, edgeMode);
        const StorageRef second = input2 ? input2->getVRAMStorageWithRectDestStorageEdgeMode(source, nullptr, edgeMode) : nullptr;
        // Only the first input is converted, and the conversion touches the fetched copy, never
        // the tiles of input1.
        if (operation.needsRGBAInput1() && first->format() != 5)
            first->convertToFormatWithColorAlphaOnly(5, TavColor::black(), false);
        const int64_t phaseFormat = operation.needsRGBAOutput() ? 5 : format;
        StorageRef result = outputStorage(source, level, phaseFormat, QStringLiteral("Filterable operation output"));
        operation.setInputStorage1(first);
        operation.setInputStorage2(second);
        operation.setOutputStorage(result);
        operation.setInputRect(wholeRectOf(*first));
        operation.setOutputRect(wholeRectOf(*result));
        // Of two phases, the first draws only what the second reads and the second only the tile.
        const int phases = operation.processingPhases();
        const auto runPhase = [&](int phase) {
            operation.setParameterForName(phase, QStringLiteral("phase"));
            if (phases != 2) operation.process();
            else operation.processOnlyDocumentRect(operation.phaseRectFromRectInLevel(tile->rectInDocumentSpace(), phase, level));
        };
        runPhase(1);
        // The inputs have served their purpose after the first phase. Releasing them here keeps
        // them from taking memory beside the second phase's output.
        first->cleanup();
        if (second) second->cleanup();
        // Its storage was just cleaned up, so the second phase must not find it. The first input
        // is replaced below instead.
        operation.setInputStorage2(nullptr);
        if (phases == 2) {
            const StorageRef phase2 =
                outputStorage(source, level, phaseFormat, QStringLiteral("Filterable operation output phase 2"));
            // The second phase reads what the first one drew. It needs a texture of its own to
            // write to, since the first phase's output is now its input.
            operation.setInputStorage1(result);
            operation.setOutputStorage(phase2);
            operation.setInputRect(wholeRectOf(*phase2));
            operation.setOutputRect(wholeRectOf(*phase2));
            runPhase(2);
            result->cleanup();
            result = phase2;
        }
        // Operations that draw in format 5 for an output of another format are brought back here,
        // before the tile takes the pixels.
        if (result->format() != format) result->convertToFormatWithColorAlphaOnly(format, TavColor::black(), true);
        tile->applyStorage(result);
        result->cleanup();
        operation.setInputStorage1(nullptr);
        operation.setOutputStorage(nullptr);
    }
    return output.shared_from_this();
}

// ------------------------------------------------------------------------------------------
// Whole-buffer operations and colour queries

void TavTiledBuffer::clear() { fillWithColor(TavColor::clear()); }

void TavTiledBuffer::fillWithColor(const TavColor& color)
{
    for (const StorageRef& tile : allStorages()) tile->fillWithColor(color);
}

void TavTiledBuffer::fillWithColorInRect(const TavColor& color, const TavRect& rect)
{
    for (const StorageRef& tile : storagesInRect(rect)) {
        const TavRect untrimmed = tile->untrimmedRectInDocumentSpace();
        // Converts to the tile's own coordinates. A fill starting at x 300 begins at 44 in the
        // tile at 256, and one starting at 200 begins at -56, so the rect handed over may extend
        // past the tile on any side.
        tile->fillWithColorInRect(color, rect.offsetBy(-untrimmed.origin.x, -untrimmed.origin.y));
    }
}

void TavTiledBuffer::makeOpaqueWithColor(const TavColor& color)
{
    for (const StorageRef& tile : allStorages()) tile->makeOpaqueWithColor(color);
}

void TavTiledBuffer::invert()
{
    for (const StorageRef& tile : allStorages()) {
        tile->unswapIfNecessary();
        tile->invert();
    }
}

void TavTiledBuffer::convertToFormatWithColorAlphaOnly(int64_t format, const TavColor& color, bool alphaOnly)
{
    for (const StorageRef& tile : allStorages()) {
        tile->unswapIfNecessary();
        tile->convertToFormatWithColorAlphaOnly(format, color, alphaOnly);
        tile->clearUselessAreas();
    }
    // Tiles created later take this format, so it has to follow the conversion to keep old and new
    // tiles alike.
    m_format = format;
}

void TavTiledBuffer::applyLUTFilterWithStorage(TavStorage2& lookupTable)
{
    for (const StorageRef& tile : allStorages()) tile->applyLUTFilterWithStorage(lookupTable);
}

TavColor TavTiledBuffer::colorAtLocation(TavPoint location)
{
    const double px = std::floor(location.x), py = std::floor(location.y);
    // Half a pixel in, the probe never lies on a tile border, so at most one tile meets it.
    const Storages tiles = storagesInRect(TavRect(px + 0.5, py + 0.5, 0, 0));
    // No tile at the point reads as clear, and so does a tile that cannot give a colour.
    if (tiles.empty()) return TavColor::clear();
    TavStorage2& tile = *tiles.front();
    const TavRect untrimmed = tile.untrimmedRectInDocumentSpace();
    return tile.colorAtLocation(TavPoint(px - int(untrimmed.origin.x), py - int(untrimmed.origin.y)))
        .value_or(TavColor::clear());
}

QList<TavColor> TavTiledBuffer::colorsInArea(const TavRect& area)
{
    // Mode 1 makes pixels outside the buffer clear, so the list covers the whole area rather than
    // just the part with tiles.
    const StorageRef fetched = getVRAMStorageWithRectDestStorageEdgeMode(area, nullptr, 1);
    fetched->moveToRAM();
    const QList<TavColor> colors = fetched->colorsArray();
    fetched->cleanup();
    return colors;
}

TavColor TavTiledBuffer::averageColorInArea(const TavRect& area)
{
    if (storagesInRect(TavRect(area.midX(), area.midY(), 0, 0)).empty()) return TavColor::clear();
    double r = 0, g = 0, b = 0, a = 0;
    for (const TavColor& c : colorsInArea(area)) {
        // Weighting by alpha keeps transparent pixels from tinting the result. Opaque red and blue
        // at alpha 0.5 add up to an alpha of 1.5, so the average is 1 / 1.5 = 0.67 red and 0.5 /
        // 1.5 = 0.33 blue.
        r += c.red() * c.alpha();
        g += c.green() * c.alpha();
        b += c.blue() * c.alpha();
        a += c.alpha();
    }
    // The average is always returned opaque. If every pixel was fully transparent there is nothing
    // to divide by, and the answer is clear.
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
    // A failed fetch answers false, so a buffer is called opaque only after its pixels were
    // examined.
    if (!whole) return false;
    const bool opaque = whole->isOpaque();
    whole->cleanup();
    return opaque;
}

// Runs a bounds query on a single RAM copy of the whole buffer, so it needs memory for all the
// pixels at once. If that copy cannot be made the bounds are zero, which callers cannot tell from
// a buffer without content.
template <class Query>
TavRect TavTiledBuffer::boundsOfWholeBuffer(Query query)
{
    const StorageRef whole = getRAMStorageWithRect(TavRect::infinite());
    if (!whole) return TavRect::zero();
    const TavRect bounds = query(*whole);
    whole->cleanup();
    return bounds;
}

TavRect TavTiledBuffer::contentBounds()
{
    return boundsOfWholeBuffer([](TavStorage2& whole) { return whole.contentBounds(); });
}

TavRect TavTiledBuffer::smartContentBounds()
{
    return boundsOfWholeBuffer([](TavStorage2& whole) { return whole.smartContentBounds(); });
}

TavRect TavTiledBuffer::trimContentBoundsWithMode(int64_t mode)
{
    return boundsOfWholeBuffer([mode](TavStorage2& whole) { return whole.trimContentBoundsWithMode(int(mode)); });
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
    // Passing no value, rather than false, leaves both opacity parameters of the operation unset.
    resample(transform, destination, interpolation, std::nullopt);
}

void TavTiledBuffer::resizeToRectDestBufferInterpolationCheckOpaque(const TavRect& rect, TavTiledBuffer& destination,
                                                                    int64_t interpolation, bool checkOpaque)
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    const TavRect b = pyramid ? pyramid->rectInDocumentSpace() : TavRect::zero();
    // Maps the buffer's rectangle onto the target rect, whose corners go in as top left, top
    // right, bottom left and bottom right. Going around the rect instead would twist the picture.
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
    // The origin is scaled along with the size, so content away from zero moves too: a buffer at x
    // 10 and 100 wide, scaled by 2, lands at 20 and is 200 wide.
    resizeToRectDestBufferInterpolationCheckOpaque(
        TavRect(b.origin.x * scale.x, b.origin.y * scale.y, b.size.width * scale.x, b.size.height * scale.y),
        destination, interpolation, checkOpaque);
}

void TavTiledBuffer::resample(const TavPerspectiveTransform& transform, TavTiledBuffer& destination,
                              int64_t interpolation, std::optional<bool> checkOpaque)
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    const TavRect b = pyramid ? pyramid->rectInDocumentSpace() : TavRect::zero();
    const std::shared_ptr<TavOperation2> operation =
        TavOperationRegistry::createRequiredOperationWithName(QStringLiteral("TavDistortOperation"));
    operation->setParameterForName(qlonglong(interpolation), QStringLiteral("interpolation"));
    operation->setParameterForName(true, QStringLiteral("highestQuality"));
    operation->setParameterForName(QVariant::fromValue(b), QStringLiteral("contentBounds"));
    operation->setParameterForName(QVariant::fromValue(transform), QStringLiteral("perspectiveTransform"));
    int64_t edgeMode = 1;
    if (checkOpaque) {
        // isOpaque() may fetch the whole buffer, so it is asked only when the caller wants the
        // check.
        const bool opaque = *checkOpaque && isOpaque();
        operation->setParameterForName(opaque, QStringLiteral("makeOpaque"));
        operation->setParameterForName(*checkOpaque, QStringLiteral("keepEdgeColorIfPossible"));
        // An opaque picture is padded with its own border pixels. With clear padding, samples at
        // the border would mix in transparency and the edge would lose its opacity.
        if (opaque) edgeMode = 2;
    }
    // Row by row. Each tile's source region is read straight from the source tiles' textures, only
    // the part it needs; a buffer resampled into itself reads the tiles written before it as they
    // are then.
    Storages tiles = destination.allStorages();
    std::sort(tiles.begin(), tiles.end(), [](const StorageRef& a, const StorageRef& b) {
        const TavPoint p = a->location(), q = b->location();
        return p.y != q.y ? p.y < q.y : p.x < q.x;
    });
    for (const StorageRef& tile : tiles) {
        const TavRect sourceRect = operation->sourceRectFromRectInLevel(tile->rectInDocumentSpace(), m_level);
        operation->setOutputStorage(tile);
        // Fetched before the tile is locked for overwriting: when a buffer is resampled into
        // itself, this region may include the tile about to be written.
        const StorageRef region = getRAMStorageWithRectEdgeMode(sourceRect, edgeMode);
        // The pass writes every pixel of the tile.
        const TavStorageLock lock(*tile, TavStorageLock::Kind::Overwrite);
        if (lock.hasPixels()) {
            // The fetch narrowed this rectangle to the part inside the buffer. The pixels cover
            // the whole source rect, padding included, and the operation has to place them
            // accordingly.
            region->setRectInDocumentSpace(sourceRect);
            operation->setInputStorage1(region);
            operation->setInputRect(TavRect(TavPoint(), region->size()));
            operation->setOutputRect(TavRect(TavPoint(), tile->size()));
            operation->process();
        }
        // Outside the condition, so the region is released even when the tile could not be locked.
        region->cleanup();
    }
    operation->setInputStorage1(nullptr);
    operation->setOutputStorage(nullptr);
}

void TavTiledBuffer::offsetByVectorDestBuffer(TavPoint vector, TavTiledBuffer& destination)
{
    TavOperation2& copy = *copyOperation();
    for (const StorageRef& tile : destination.allStorages()) {
        // Content moves by the vector, so each tile reads from the opposite direction: for a
        // vector of (10, 0), the tile at x 256 takes the region starting at 246. Areas uncovered
        // by the move become clear through edge mode 1.
        const TavRect source = tile->untrimmedRectInDocumentSpace().offsetBy(-vector.x, -vector.y);
        const StorageRef region = getVRAMStorageWithRectDestStorageEdgeMode(source, nullptr, 1);
        region->setName(QStringLiteral("Offset Src Storage"));
        drawPass(copy, region, tile, wholeRectOf(*tile), wholeRectOf(*tile));
        region->cleanup();
    }
}

// Scales by drawing each tile straight into one texture, without the distort operation or a padded
// fetch. The caller owns the returned storage. A buffer without area still yields a storage of the
// requested size, with no tiles drawn.
TavTiledBuffer::StorageRef TavTiledBuffer::fastResizeToRect(const TavRect& rect)
{
    const std::shared_ptr<TavMipmapBuffer> pyramid = mipmapBuffer();
    const TavRect b = pyramid ? pyramid->rectInDocumentSpace() : TavRect::zero();
    const StorageRef result = TavStorage2::createWithSizeColorFormat(rect.size, TavColor::clear(), m_format);
    result->setLevel(1);
    result->setRectInDocumentSpace(rect);
    result->setUntrimmedRectInDocumentSpace(rect);
    result->setTextureCoords(TavRect(0, 0, 1, 1));
    result->setName(QStringLiteral("Fast Resize"));
    result->allocVRAM();
    if (b.width() <= 0 || b.height() <= 0) return result;
    const double sx = rect.width() / b.width(), sy = rect.height() / b.height();
    TavOperation2& copy = *copyOperation();
    for (const StorageRef& tile : allStorages()) {
        const TavRect u = tile->untrimmedRectInDocumentSpace();
        // Edges are rounded, not sizes, so neighbours share one border without gap or overlap. At
        // a scale of 0.3, tiles of 256 end at 76.8 and 153.6, giving 0 to 77 and 77 to 154.
        const double x0 = std::round((u.minX() - b.minX()) * sx), y0 = std::round((u.minY() - b.minY()) * sy);
        const double x1 = std::round((u.minX() - b.minX() + u.width()) * sx);
        const double y1 = std::round((u.minY() - b.minY() + u.height()) * sy);
        drawPass(copy, tile, result, TavRect(x0, y0, x1 - x0, y1 - y0), wholeRectOf(*result));
    }
    return result;
}

// ------------------------------------------------------------------------------------------
// Plain settings

void TavTiledBuffer::setLevel(int32_t level)
{
    m_level = level;
    // Existing tiles must follow, since they carry the level themselves; tiles created later copy
    // m_level. Cached geometry is not marked as outdated here.
    for (const auto& [key, tile] : m_storages) tile->setLevel(level);
}

void TavTiledBuffer::setName(const QString& name)
{
    m_name = name;
    for (const auto& [key, tile] : m_storages) {
        const TavPoint at = tile->location();
        // For the name "a", level 1 and location (2, -1) this gives "a l1 #loc#+2x-1". Tiles
        // created afterwards are called "Storage" until a name is set again.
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
