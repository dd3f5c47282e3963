/*
 * Keeps a map from level number to tiled buffer and derives the tile geometry from three shared
 * values: the tile size, the grid offset and the buffer rectangle. The setters of the offset and
 * the rectangle store the value and then invalidate the levels; updateTileData writes the derived
 * rectangles and texture coordinates into a tile. Most work across levels goes through
 * forEachLevel, which stops at m_levels, while cleanup, naming and copying walk the whole map.
 * Tile size, format and creation colour must be set before the levels are prepared, because they
 * are used at that point.
 */
#include "engine/storage/TavMipmapBuffer.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavBreadcrumbs.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<TavMipmapBuffer> TavMipmapBuffer::createMipmapBuffer()
{
    // The constructor is private, so an instance starts out owned by a shared_ptr, which
    // shared_from_this needs when levels are added.
    return std::shared_ptr<TavMipmapBuffer>(new TavMipmapBuffer);
}

TavMipmapBuffer::~TavMipmapBuffer() { cleanup(); }

std::shared_ptr<TavMipmapBuffer> TavMipmapBuffer::copyWithZone() const
{
    std::shared_ptr<TavMipmapBuffer> copy = createMipmapBuffer();
    copy->m_name = m_name;
    copy->m_rectInDocumentSpace = m_rectInDocumentSpace;
    copy->m_offset = m_offset;
    copy->m_colorForCreatedStorages = m_colorForCreatedStorages;
    copy->m_blockAutocreateStorages = m_blockAutocreateStorages;
    copy->m_tileSize = m_tileSize;
    copy->m_format = m_format;
    copy->m_dontSwapHighestMipmap = m_dontSwapHighestMipmap;
    copy->m_levels = m_levels;
    for (const auto& [level, buffer] : m_buffers) {
        std::shared_ptr<TavTiledBuffer> levelCopy = buffer->copyWithZone();
        // Ties the copied level to the new pyramid instead of the one it was copied from.
        levelCopy->setMipmapBuffer(copy);
        copy->m_buffers[level] = levelCopy;
    }
    return copy;
}

void TavMipmapBuffer::cleanup()
{
    // Buffers are cleaned up before the map lets go of them, so one that is still held elsewhere
    // has been cleaned up too. m_levels keeps its value; later walks simply find no buffers.
    for (const auto& [level, buffer] : m_buffers) buffer->cleanup();
    m_buffers.clear();
}

template <class Fn>
void TavMipmapBuffer::forEachLevel(Fn&& fn) const
{
    // Goes from level 1 upwards and skips gaps: with levels 1 and 3 present and m_levels = 3, fn
    // runs for 1 and then 3. A buffer stored above m_levels is not visited.
    for (int32_t level = 1; level <= m_levels; ++level)
        if (const auto it = m_buffers.find(level); it != m_buffers.end()) fn(*it->second);
}

// ------------------------------------------------------------------------------------------
// Levels

void TavMipmapBuffer::prepareMipmapsFromLevelToLevel(int32_t firstLevel, int32_t lastLevel)
{
    for (int32_t level = firstLevel; level <= lastLevel; ++level) {
        std::shared_ptr<TavTiledBuffer> buffer = TavTiledBuffer::create();
        // Tile size and format are handed over here once; setTileSize and setFormat on the pyramid
        // only store their value and do not reach levels that already exist.
        buffer->setTileSize(m_tileSize);
        buffer->setMipmapBuffer(shared_from_this());
        buffer->setLevel(level);
        buffer->setName(m_name);
        buffer->setFormat(m_format);
        m_buffers[level] = buffer;
    }
    // Must come before the update, whose walk ends at m_levels. The value is replaced, not raised,
    // so preparing a lower range also lowers the limit.
    m_levels = lastLevel;
    updateBuffersTileData();
}

void TavMipmapBuffer::attachBufferToLevel(const std::shared_ptr<TavTiledBuffer>& buffer, int32_t level)
{
    // Level, name and owner are set, but the buffer keeps its own tile size and format. A buffer
    // already at this level is replaced.
    buffer->setMipmapBuffer(shared_from_this());
    buffer->setLevel(level);
    buffer->setName(m_name);
    m_buffers[level] = buffer;
    // Attaching a lower level must not shorten the walk over the higher ones.
    m_levels = std::max(m_levels, level);
    updateBuffersTileData();
}

std::shared_ptr<TavTiledBuffer> TavMipmapBuffer::bufferInLevel(int32_t level) const
{
    const auto it = m_buffers.find(level == 0 ? 1 : level);
    return it == m_buffers.end() ? nullptr : it->second;
}

// ------------------------------------------------------------------------------------------
// Geometry settings

void TavMipmapBuffer::setRectInDocumentSpace(const TavRect& rect)
{
    // Allows for rounding noise: a width of 100.00005 passes, 100.5 leaves a breadcrumb. Only the
    // size is tested, not the origin.
    const auto notWhole = [](double v) { return std::fabs(v - std::round(v)) > 0.0001; };
    if (notWhole(rect.size.width) || notWhole(rect.size.height))
        TavBreadcrumbs::leave(QStringLiteral("TavMipmapBuffer setRectInDocumentSpace (not integral): %1")
                                  .arg(textForRect(rect)));
    m_rectInDocumentSpace = rect;
    invalidateTileData();
}

void TavMipmapBuffer::setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint offset)
{
    m_offset = offset;
    invalidateTileData();
}

void TavMipmapBuffer::invalidateTileData()
{
    forEachLevel([](TavTiledBuffer& buffer) { buffer.invalidateTileData(); });
}

void TavMipmapBuffer::updateBuffersTileData()
{
    forEachLevel([](TavTiledBuffer& buffer) { buffer.updateTileDataIfNecessary(); });
    // The creation colour serves one pass only. It is reset after the walk, so tiles created in it
    // still see the colour, and it is reset even if no tile was created.
    m_colorForCreatedStorages = TavColor::clear();
}

// ------------------------------------------------------------------------------------------
// Tile geometry

int32_t TavMipmapBuffer::tileSizeForLevel(int32_t level) const
{
    // The side of a tile in document units, doubling with each level: with a tile size of 512,
    // levels 0 and 1 give 512 and level 3 gives 4 × 512 = 2048.
    return int32_t(std::ldexp(1.0, std::max(level - 1, 0))) * m_tileSize;
}

TavRect TavMipmapBuffer::untrimmedTileRectAtLocationInLevel(TavPoint location, int32_t level) const
{
    const double t = tileSizeForLevel(level);
    // With offset (10, 0) and 512 tiles, location (1, 2) in level 2 starts at (1034, 2048) and is
    // 1024 wide.
    return {m_offset.x + location.x * t, m_offset.y + location.y * t, t, t};
}

TavRect TavMipmapBuffer::trimmedTileRectAtLocationInLevel(TavPoint location, int32_t level) const
{
    return untrimmedTileRectAtLocationInLevel(location, level).intersection(m_rectInDocumentSpace);
}

TavRect TavMipmapBuffer::textureCoordsAtLocationInLevel(TavPoint location, int32_t level) const
{
    const TavRect untrimmed = untrimmedTileRectAtLocationInLevel(location, level);
    const TavRect trimmed = untrimmed.intersection(m_rectInDocumentSpace);
    // A tile outside the buffer rectangle has no fractions to compute, so the null rectangle is
    // passed on.
    if (trimmed.isNull()) return trimmed;
    const double t = untrimmed.size.width;
    // For a buffer 700 wide at offset 0, tile 1 of level 1 spans 512 to 1024 and is cut at 700,
    // giving a width of 188 / 512 = 0.367.
    return {(trimmed.origin.x - untrimmed.origin.x) / t, (trimmed.origin.y - untrimmed.origin.y) / t,
            trimmed.size.width / t, trimmed.size.height / t};
}

void TavMipmapBuffer::updateTileData(TavStorage2& tile) const
{
    // Location and level must already be set on the tile, since all three values are derived from
    // them.
    const TavPoint location = tile.location();
    const int32_t level = tile.level();
    tile.setRectInDocumentSpace(trimmedTileRectAtLocationInLevel(location, level));
    tile.setUntrimmedRectInDocumentSpace(untrimmedTileRectAtLocationInLevel(location, level));
    tile.setTextureCoords(textureCoordsAtLocationInLevel(location, level));
}

TavRect TavMipmapBuffer::gridRectForRectLevel(const TavRect& rect, int32_t level) const
{
    const TavRect inside = rect.intersection(m_rectInDocumentSpace);
    if (inside.isNull()) return TavRect::null();
    // Positions become relative to the grid origin and lose their fraction, so a right edge at
    // 1024.5 counts as 1024.
    const double minX = int32_t(inside.minX() - m_offset.x), minY = int32_t(inside.minY() - m_offset.y);
    const double maxX = int32_t(inside.maxX() - m_offset.x), maxY = int32_t(inside.maxY() - m_offset.y);
    const double d = tileSizeForLevel(level);
    const double x0 = std::floor(minX / d), y0 = std::floor(minY / d);
    // The end is exclusive: 600 to 1100 with 512 tiles gives floor(1.17) = 1 and ceil(2.15) = 3,
    // so two columns starting at column 1.
    return {x0, y0, std::ceil(maxX / d) - x0, std::ceil(maxY / d) - y0};
}

QList<TavPoint> TavMipmapBuffer::storageLocationsInRectLevel(const TavRect& rect, int32_t level) const
{
    QList<TavPoint> locations;
    const TavRect grid = gridRectForRectLevel(rect, level);
    if (grid.isNull()) return locations;
    for (double y = grid.minY(); y < grid.maxY(); ++y)
        for (double x = grid.minX(); x < grid.maxX(); ++x) locations.append(TavPoint(x, y));
    return locations;
}

TavSize TavMipmapBuffer::sizeInPixelsForSizeInLevel(TavSize size, int32_t level)
{
    const double s = std::ldexp(1.0, std::max(level - 1, 0));
    // Unlike the rectangle conversions there is no minimum: a width of 1 in level 3 becomes 0.25
    // and rounds to 0.
    return {std::round(size.width / s), std::round(size.height / s)};
}

namespace {
TavRect scaledRect(const TavRect& rect, double f)
{
    // Origin and size are rounded separately, so the far edge can shift: origin 5 and width 5 at f
    // = 0.5 become 3 and 3, ending at 6 rather than 5.
    return {std::round(rect.origin.x * f), std::round(rect.origin.y * f),
            std::max(1.0, std::round(rect.size.width * f)), std::max(1.0, std::round(rect.size.height * f))};
}
}  // namespace

TavRect TavMipmapBuffer::rectInPixelsForRectInLevel(const TavRect& rect, int32_t level)
{
    if (level <= 1 || rect.isNull()) return rect;
    return scaledRect(rect, 1.0 / std::ldexp(1.0, level - 1));
}

TavRect TavMipmapBuffer::rectForRectInPixelsInLevel(const TavRect& rect, int32_t level)
{
    if (level <= 1 || rect.isNull()) return rect;
    // Not an exact inverse of rectInPixelsForRectInLevel: a width of 1001 becomes 501 pixels in
    // level 2 and comes back as 1002.
    return scaledRect(rect, std::ldexp(1.0, level - 1));
}

// ------------------------------------------------------------------------------------------
// Tile flags across levels

void TavMipmapBuffer::updateTilesVisibility()
{
    const TavRect visible = TavDocumentControllerInterface::currentActiveDocumentVisibleRect();
    forEachLevel([&visible](TavTiledBuffer& buffer) {
        // The comparison uses the tile's trimmed rectangle, so a tile is not visible through its
        // cut-off part alone.
        for (const auto& tile : buffer.allStorages())
            tile->setVisible(TavTiledBuffer::rectsMeet(visible, tile->rectInDocumentSpace()));
    });
}

void TavMipmapBuffer::preloadStorages()
{
    forEachLevel([](TavTiledBuffer& buffer) {
        for (const auto& tile : buffer.allStorages()) tile->loadToVRAMForReadingAndWriting();
    });
}

void TavMipmapBuffer::dirtyTilesInRect(const TavRect& rect)
{
    forEachLevel([&rect](TavTiledBuffer& buffer) { buffer.dirtenStoragesInRect(rect); });
}

void TavMipmapBuffer::mipmapDirtyTilesInRect(const TavRect& rect)
{
    forEachLevel([&rect](TavTiledBuffer& buffer) {
        for (const auto& tile : buffer.storagesInRect(rect)) tile->setMipmapDirty(true);
    });
}

TavRect TavMipmapBuffer::contentBoundsInDocumentSpace()
{
    TavRect bounds = TavRect::null();
    const std::shared_ptr<TavTiledBuffer> tiles = bufferInLevel(1);
    if (!tiles) return bounds;
    for (const std::shared_ptr<TavStorage2>& tile : tiles->allStorages()) {
        const TavRect content = tile->contentBounds();
        if (content.isNull()) continue;
        const TavRect untrimmed = tile->untrimmedRectInDocumentSpace();
        // Content bounds are relative to the tile's full square, so the untrimmed origin is added;
        // the trimmed one would shift tiles cut at their left or top. Content at (10, 20) in the
        // tile at (512, 0) lands at (522, 20). Level 1 needs no scaling.
        bounds = bounds.unionWith(content.offsetBy(untrimmed.origin.x, untrimmed.origin.y));
    }
    return bounds;
}

// ------------------------------------------------------------------------------------------
// Tile locations of the mipmap and retile passes

TavPoint TavMipmapBuffer::topLeftMipmapLocationForLocationInLevel(TavPoint location, int32_t)
{
    // A tile covers two by two tiles of the next finer level: (3, 1) is made from (6, 2), (7, 2),
    // (6, 3) and (7, 3). The four methods each give one of these, and the level does not matter.
    return {2.0 * int(location.x), 2.0 * int(location.y)};
}

TavPoint TavMipmapBuffer::topRightMipmapLocationForLocationInLevel(TavPoint location, int32_t)
{
    return {2.0 * int(location.x) + 1, 2.0 * int(location.y)};
}

TavPoint TavMipmapBuffer::bottomLeftMipmapLocationForLocationInLevel(TavPoint location, int32_t)
{
    return {2.0 * int(location.x), 2.0 * int(location.y) + 1};
}

TavPoint TavMipmapBuffer::bottomRightMipmapLocationForLocationInLevel(TavPoint location, int32_t)
{
    return {2.0 * int(location.x) + 1, 2.0 * int(location.y) + 1};
}

TavPoint TavMipmapBuffer::retileLocationForLocationWithOffset(TavPoint location, TavPoint offset) const
{
    const double t = m_tileSize;
    // The offset is a shift in pixels, rounded up to whole tiles. With 512 tiles and a shift of
    // 100, tile 2 needs pixels 924 to 1436, so its top left source is 2 − 1 = 1; a shift of −100
    // rounds to 0 and gives 2.
    const TavPoint source(int(location.x) - int(std::ceil(offset.x / t)), int(location.y) - int(std::ceil(offset.y / t)));
    const std::shared_ptr<TavTiledBuffer> fullSize = bufferInLevel(1);
    // Without a level 1 the location is returned unchecked.
    if (!fullSize || fullSize->storageAtLocation(source)) return source;
    return {kNoRetileLocation, kNoRetileLocation};
}

TavPoint TavMipmapBuffer::topLeftRetileLocationForLocationWithOffset(TavPoint location, TavPoint offset) const
{
    return retileLocationForLocationWithOffset(location, offset);
}

TavPoint TavMipmapBuffer::topRightRetileLocationForLocationWithOffset(TavPoint location, TavPoint offset) const
{
    // The neighbour is checked on its own, so one corner can be without a source while the others
    // have theirs.
    return retileLocationForLocationWithOffset(TavPoint(location.x + 1, location.y), offset);
}

TavPoint TavMipmapBuffer::bottomLeftRetileLocationForLocationWithOffset(TavPoint location, TavPoint offset) const
{
    return retileLocationForLocationWithOffset(TavPoint(location.x, location.y + 1), offset);
}

TavPoint TavMipmapBuffer::bottomRightRetileLocationForLocationWithOffset(TavPoint location, TavPoint offset) const
{
    return retileLocationForLocationWithOffset(TavPoint(location.x + 1, location.y + 1), offset);
}

// ------------------------------------------------------------------------------------------
// Names and text

void TavMipmapBuffer::setName(const QString& name)
{
    m_name = name;
    QString levelName = name;
    // Only the levels get the short form: "Mask Mipmap Buffer" stays as it is here and becomes
    // "Mask Buffer" below.
    levelName.replace(QStringLiteral("Mipmap Buffer"), QStringLiteral("Buffer"));
    for (const auto& [level, buffer] : m_buffers) buffer->setName(levelName);
}

QString TavMipmapBuffer::textForRect(const TavRect& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(rect.origin.x).arg(rect.origin.y).arg(rect.size.width).arg(rect.size.height);
}

QString TavMipmapBuffer::description() const
{
    // Each piece is filled in before joining, so a "%1" inside the name is not taken for a later
    // placeholder.
    QString text = QStringLiteral("MipmapBuffer") + QStringLiteral(" name: '%1'").arg(m_name) +
                   QStringLiteral(" rect: %1").arg(textForRect(m_rectInDocumentSpace)) + QStringLiteral(" bufs: ");
    for (const auto& [level, buffer] : m_buffers) text += QStringLiteral("%1,").arg(level);
    return text;
}
