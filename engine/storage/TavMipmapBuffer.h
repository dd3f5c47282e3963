#pragma once
// The pyramid of tiled buffers that holds the pixels of one layer, mask or graph node. Every level
// shares one buffer rectangle in document space, one grid origin, one tile size and one pixel
// format. Level L >= 2 is at scale 2^-(L-1); level 0 is the same as level 1.
//
// The mipmap buffer also computes the tile geometry of its levels (tile rectangles, texture
// coordinates, grid rectangles). Changing the rectangle or the grid origin only marks the levels
// stale; each level brings its tiles up to date on the next geometry query. Main thread only.

#include "platform/TavColor.h"
#include "platform/TavGeometry.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class TavStorage2;
class TavTiledBuffer;

class TavMipmapBuffer : public std::enable_shared_from_this<TavMipmapBuffer> {
public:
    using Levels = std::map<int32_t, std::shared_ptr<TavTiledBuffer>>;

    // The location answered by retileLocationForLocationWithOffset when the tile cannot be had.
    static constexpr double kNoRetileLocation = -99999;

    static std::shared_ptr<TavMipmapBuffer> createMipmapBuffer();
    // A copy with copies of every level and its tiles; geometry is copied without invalidation.
    std::shared_ptr<TavMipmapBuffer> copyWithZone() const;

    ~TavMipmapBuffer();
    TavMipmapBuffer(const TavMipmapBuffer&) = delete;
    TavMipmapBuffer& operator=(const TavMipmapBuffer&) = delete;

    // --- Levels ----------------------------------------------------------------------------
    // New tiled buffers for the levels first … last, then brings every level up to date: unless
    // auto-creation is blocked that creates the initial tiles in colorForCreatedStorages, which
    // then goes back to clear.
    void prepareMipmapsFromLevelToLevel(int32_t firstLevel, int32_t lastLevel);
    void attachBufferToLevel(const std::shared_ptr<TavTiledBuffer>& buffer, int32_t level);
    // The buffer of a level (0 means 1); nullptr when that level does not exist.
    std::shared_ptr<TavTiledBuffer> bufferInLevel(int32_t level) const;
    const Levels& allBuffers() const { return m_buffers; }
    void cleanup();

    // --- Geometry settings -----------------------------------------------------------------
    TavRect rectInDocumentSpace() const { return m_rectInDocumentSpace; }
    // A rectangle whose size is not whole is stored anyway, after a breadcrumb.
    void setRectInDocumentSpace(const TavRect& rect);
    TavPoint offsetToDocumentTopLeftCornerInDocumentSpace() const { return m_offset; }
    void setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint offset);
    void invalidateTileData();
    void updateBuffersTileData();

    // --- Tile geometry ---------------------------------------------------------------------
    int32_t tileSizeForLevel(int32_t level) const;
    TavRect untrimmedTileRectAtLocationInLevel(TavPoint location, int32_t level) const;
    // The untrimmed rect cut to the buffer rectangle; null when they do not meet.
    TavRect trimmedTileRectAtLocationInLevel(TavPoint location, int32_t level) const;
    // The trimmed part of the tile as fractions 0…1 of the tile.
    TavRect textureCoordsAtLocationInLevel(TavPoint location, int32_t level) const;
    void updateTileData(TavStorage2& tile) const;
    // First column and row, and the number of columns and rows, of the tiles meeting the rect
    // within the buffer rectangle; null when the rect misses it.
    TavRect gridRectForRectLevel(const TavRect& rect, int32_t level) const;
    // Every location of that grid rect, rows first.
    QList<TavPoint> storageLocationsInRectLevel(const TavRect& rect, int32_t level) const;

    static TavSize sizeInPixelsForSizeInLevel(TavSize size, int32_t level);
    // Document rect to the pixels of a level: unchanged for levels up to 1, else scaled and
    // rounded (halves away from zero) with a size of at least one pixel.
    static TavRect rectInPixelsForRectInLevel(const TavRect& rect, int32_t level);
    static TavRect rectForRectInPixelsInLevel(const TavRect& rect, int32_t level);

    // --- Tile flags across levels ----------------------------------------------------------
    // Every tile's visible flag := whether the active document's visible rect meets it.
    void updateTilesVisibility();
    void preloadStorages();
    void dirtyTilesInRect(const TavRect& rect);
    void mipmapDirtyTilesInRect(const TavRect& rect);
    // The union of the level-1 tiles' content bounds in document space; null without content.
    TavRect contentBoundsInDocumentSpace();

    // --- Tile locations of the mipmap and retile passes ------------------------------------
    static TavPoint topLeftMipmapLocationForLocationInLevel(TavPoint location, int32_t level);
    static TavPoint topRightMipmapLocationForLocationInLevel(TavPoint location, int32_t level);
    static TavPoint bottomLeftMipmapLocationForLocationInLevel(TavPoint location, int32_t level);
    static TavPoint bottomRightMipmapLocationForLocationInLevel(TavPoint location, int32_t level);
    // The level-1 tile a retiled tile takes its pixels from (created when missing and allowed).
    TavPoint retileLocationForLocationWithOffset(TavPoint location, TavPoint offset) const;
    TavPoint topLeftRetileLocationForLocationWithOffset(TavPoint location, TavPoint offset) const;
    TavPoint topRightRetileLocationForLocationWithOffset(TavPoint location, TavPoint offset) const;
    TavPoint bottomLeftRetileLocationForLocationWithOffset(TavPoint location, TavPoint offset) const;
    TavPoint bottomRightRetileLocationForLocationWithOffset(TavPoint location, TavPoint offset) const;

    // --- Plain settings --------------------------------------------------------------------
    const QString& name() const { return m_name; }
    // Levels take the name with "Mipmap Buffer" shortened to "Buffer" and pass it to their tiles.
    void setName(const QString& name);
    bool blockAutocreateStorages() const { return m_blockAutocreateStorages; }
    void setBlockAutocreateStorages(bool v) { m_blockAutocreateStorages = v; }
    // While set, the tiles of level 4 are never swapped out.
    bool dontSwapHighestMipmap() const { return m_dontSwapHighestMipmap; }
    void setDontSwapHighestMipmap(bool v) { m_dontSwapHighestMipmap = v; }
    bool createEmptyStorages() const { return m_createEmptyStorages; }
    void setCreateEmptyStorages(bool v) { m_createEmptyStorages = v; }
    int32_t tileSize() const { return m_tileSize; }
    void setTileSize(int32_t size) { m_tileSize = size; }
    int32_t levels() const { return m_levels; }
    void setLevels(int32_t levels) { m_levels = levels; }
    const TavColor& colorForCreatedStorages() const { return m_colorForCreatedStorages; }
    void setColorForCreatedStorages(const TavColor& color) { m_colorForCreatedStorages = color; }
    int64_t format() const { return m_format; }
    void setFormat(int64_t format) { m_format = format; }

    QString description() const;
    // A rectangle as text: {{x, y}, {width, height}}.
    static QString textForRect(const TavRect& rect);

private:
    TavMipmapBuffer() = default;

    // The buffers of levels 1 … levels that exist.
    template <class Fn>
    void forEachLevel(Fn&& fn) const;

    Levels m_buffers;
    bool m_blockAutocreateStorages = false;
    bool m_dontSwapHighestMipmap = false;
    bool m_createEmptyStorages = false;
    int32_t m_tileSize = 512;
    int32_t m_levels = 0;
    QString m_name;
    TavColor m_colorForCreatedStorages = TavColor::clear();
    int64_t m_format = 5;
    TavPoint m_offset;
    TavRect m_rectInDocumentSpace = TavRect::zero();
};
