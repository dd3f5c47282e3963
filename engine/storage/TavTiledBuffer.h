#pragma once
// The pixels of one mipmap level as a sparse grid of square tile storages, keyed by location.
// Tiles are created on demand inside the buffer rectangle of the owning mipmap buffer and
// removed lazily when they no longer meet it. Besides the grid, the buffer assembles any
// document rectangle into one stand-alone storage and writes such storages back, runs
// whole-buffer pixel work and queries, and resamples itself into another buffer.
// Main thread only.

#include "engine/storage/TavPendingGeometry.h"
#include "engine/storage/TavScratchStorage.h"
#include "engine/storage/TavStorageResult.h"
#include "platform/TavColor.h"
#include "platform/TavError.h"
#include "platform/TavGeometry.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QByteArray;
class QByteArrayView;
class QImage;
class TavAuxStorage;
class TavMipmapBuffer;
class TavOperation2;
class TavStorage2;
struct TavPerspectiveTransform;

class TavTiledBuffer : public std::enable_shared_from_this<TavTiledBuffer> {
public:
    using StorageRef = std::shared_ptr<TavStorage2>;
    using Storages = std::vector<StorageRef>;

    // Tile size 512, format 5, level 0, no name, no mipmap buffer, no tiles, geometry stale.
    static std::shared_ptr<TavTiledBuffer> create();
    static std::shared_ptr<TavTiledBuffer> createWithLevel(int32_t level);
    // A detached copy: the source's format, level and tiles, named "<name>cpy", no mipmap buffer.
    static std::shared_ptr<TavTiledBuffer> createWithTiledBuffer(TavTiledBuffer& source);
    // A copy that shares this buffer's mipmap buffer, with copies of its tiles.
    std::shared_ptr<TavTiledBuffer> copyWithZone();

    ~TavTiledBuffer();
    TavTiledBuffer(const TavTiledBuffer&) = delete;
    TavTiledBuffer& operator=(const TavTiledBuffer&) = delete;

    // Ends every tile and the auxiliary storages; the buffer is not used afterwards.
    void cleanup();

    // Whether two rectangles share an open area; a zero-size rectangle meets the rectangles whose
    // interior holds it. Null rectangles meet nothing.
    static bool rectsMeet(const TavRect& a, const TavRect& b);

    // --- Grid ------------------------------------------------------------------------------
    static int64_t storageNumericKeyAtTileLocation(TavPoint location);
    static QString storageKeyAtTileLocation(TavPoint location);
    void addStorageAtLocation(const StorageRef& tile, TavPoint location);
    void deleteStorage(const StorageRef& tile);
    StorageRef storageAtLocation(TavPoint location);
    // The tile there; else, when create is set, a new one if the location meets the buffer
    // rectangle and auto-creation is allowed; else nullptr.
    StorageRef storageAtLocationCreate(TavPoint location, bool create);
    bool containsLocation(TavPoint location) const;
    // Every tile, in no defined order.
    Storages allStorages();
    Storages storagesInRect(const TavRect& rect);
    StorageRef storageAtPoint(TavPoint point);
    void dirtenStoragesInRect(const TavRect& rect);
    Storages dirtyStorages();
    Storages visibleStorages();
    Storages dirtyVisibleStorages();
    bool isAnyVisibleStorageDirty();
    // The existing tiles next to the tile (up to 8).
    Storages suroudingStoragesForStorage(const TavStorage2& tile);
    Storages dirtyVisibleStoragesWithSurroundingStorages();
    bool containsHalfPacked();
    TavRect gridRect() const;
    TavRect gridRectForPixelsRect(const TavRect& rect) const;
    QList<TavPoint> storagesLocationsInPixelsRect(const TavRect& rect) const;
    int32_t tileSizeInDocumentSpace() const;
    // Grid locations x0 <= x < x1, y0 <= y < y1.
    struct LocationRange {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // The locations whose tiles can meet the rect; none when the buffer has no grid geometry or
    // the range holds more locations than there are tiles (a scan is cheaper then).
    std::optional<LocationRange> locationsReachedByRect(const TavRect& rect) const;

    // --- Lazy geometry ---------------------------------------------------------------------
    void invalidateTileData();
    // The work updateTileDataIfNecessary() has still to do, shared with the tiles.
    std::shared_ptr<const TavPendingGeometry> pendingGeometry() const { return m_pendingGeometry; }
    // Recomputes every tile's geometry, then creates the missing tiles and removes the useless
    // ones (that step waits while auto-creation is blocked). Each flag is cleared first, so the
    // geometry queries made meanwhile do not start it again.
    void updateTileDataIfNecessary();
    void createMissingTiles();
    void destroyUselessTiles();
    // Clears the pixels of every tile that lie outside the buffer rectangle.
    void clearUselessStoragesAreas();

    void copyTilesFromTiledBuffer(TavTiledBuffer& source);
    void copyTilesFromTiledBufferPack(TavTiledBuffer& source, bool pack);

    // --- Region fetch and write-back -------------------------------------------------------
    // The pixels of rect ∩ B at this level in a new RAM storage; nullptr when that is empty.
    StorageRef getRAMStorageWithRect(const TavRect& rect);
    // The same into a given RAM destination (at least that size), or a new storage without one.
    StorageRef getRAMStorageWithRectDestStorage(const TavRect& rect, const StorageRef& destination);
    // Writes a RAM storage holding rect ∩ B back into the existing tiles (full-size buffers).
    void applyRAMStorageWithRect(TavStorage2& storage, const TavRect& rect);
    // Copies the pixels where the two storages' document rectangles overlap; the output must
    // hold its pixels in RAM.
    void ramCopyWithInputOutput(TavStorage2& input, TavStorage2& output);
    // A RAM storage covering the whole rect (full-size buffers), padded outside B: transparent
    // for edge mode 1, opaque black for 4, the border replicated for every other mode.
    StorageRef getRAMStorageWithRectEdgeMode(const TavRect& rect, int64_t edgeMode);
    // The 1 x 1 VRAM storage of the padding colour, refilled when the colour changes.
    std::shared_ptr<TavAuxStorage> getFillVRAMStorageWithColorWithFormat(const TavColor& color, int64_t format);
    std::shared_ptr<TavAuxStorage> getEdgeVerticalStorageWithHeightWithFormat(double height, int64_t format);
    std::shared_ptr<TavAuxStorage> getEdgeHorizontalStorageWithWidthWithFormat(double width, int64_t format);
    // A VRAM storage covering the whole rect (document units, full-size buffers) drawn from the
    // tiles: into the destination when one is given, else into a new cleared one. Outside B it is
    // padded transparent for edge mode 1, opaque black for 4 and clamped to the border for 2;
    // every other mode leaves it as it was.
    StorageRef getVRAMStorageWithRectDestStorageEdgeMode(const TavRect& rect, const StorageRef& destination,
                                                        int64_t edgeMode);
    // The copy passes of the fetches, made on first use.
    const std::shared_ptr<TavOperation2>& copyOperation();
    const std::shared_ptr<TavOperation2>& copyPackOperation();
    // Rewrites every tile of this buffer's grid (made when missing) from the source's pixels
    // over the tile's untrimmed rect, transparent outside the source. Whether a tile is written
    // packed follows from the tile itself.
    void loadTilesFromTiledBufferPack(TavTiledBuffer& source, bool pack);
    // Runs the operation over every tile of the output, its inputs fetched around each tile as
    // the operation asks and padded by the edge mode. Returns the output.
    static std::shared_ptr<TavTiledBuffer> applyOperationInput1Input2OutputEdgeMode(
        TavOperation2& operation, TavTiledBuffer& input1, TavTiledBuffer* input2, TavTiledBuffer& output,
        int64_t edgeMode);

    // --- Whole-buffer operations and colour queries ----------------------------------------
    void clear();
    void fillWithColor(const TavColor& color);
    // Document units (full-size buffers).
    void fillWithColorInRect(const TavColor& color, const TavRect& rect);
    void makeOpaqueWithColor(const TavColor& color);
    void invert();
    // Every tile converted and cleared outside the buffer rectangle; tiles made later take the
    // new format (the mipmap buffer's format is left as it is).
    void convertToFormatWithColorAlphaOnly(int64_t format, const TavColor& color, bool alphaOnly);
    void applyLUTFilterWithStorage(TavStorage2& lookupTable);
    // Document units (full-size buffers); clear where there is no tile.
    TavColor colorAtLocation(TavPoint location);
    // Every pixel of the area row by row; clear outside the buffer rectangle.
    QList<TavColor> colorsInArea(const TavRect& area);
    // The alpha-weighted mean colour, opaque; clear when the area's centre has no tile.
    TavColor averageColorInArea(const TavRect& area);
    bool isOpaque();
    // Bounds over the whole buffer rectangle, in pixels of this level from B's origin; the zero
    // rect when the buffer rectangle is empty.
    TavRect contentBounds();
    TavRect smartContentBounds();
    TavRect trimContentBoundsWithMode(int64_t mode);

    // --- Resampling into another buffer ----------------------------------------------------
    // Every existing destination tile is rewritten, resampled on the CPU from this buffer through
    // the transform (source to destination document space).
    void resizeWithTransformDestBufferInterpolationCheckOpaque(const TavPerspectiveTransform& transform,
                                                              TavTiledBuffer& destination, int64_t interpolation,
                                                              bool checkOpaque);
    void transformDestBufferInterpolation(const TavPerspectiveTransform& transform, TavTiledBuffer& destination,
                                          int64_t interpolation);
    void resizeToRectDestBufferInterpolationCheckOpaque(const TavRect& rect, TavTiledBuffer& destination,
                                                        int64_t interpolation, bool checkOpaque);
    void resizeWithScaleDestBufferInterpolationCheckOpaque(TavPoint scale, TavTiledBuffer& destination,
                                                           int64_t interpolation, bool checkOpaque);
    // Every existing destination tile gets this buffer's content moved by the vector, transparent
    // where it has none (GPU).
    void offsetByVectorDestBuffer(TavPoint vector, TavTiledBuffer& destination);
    // The whole buffer drawn scaled into one new storage of the rect's size, owned by the caller.
    StorageRef fastResizeToRect(const TavRect& rect);

    // --- Loading pixels from outside (TavTiledBufferLoading.cpp) ----------------------------
    // Loads work at full resolution: one source pixel per tile pixel. Every tile of the grid is
    // created; a tile whose rectangle shares area with the source is rewritten whole, zero outside
    // the source, and gives its pixel memory back when it ends up transparent.

    // Rows of bytesPerRow bytes, bytesPerPixel-byte pixels, top-left pixel at origin. One-byte
    // pixels into a 4-byte buffer become opaque grey; wider pixels give their first bytes. Answers
    // false, writing nothing, when the bytes do not hold what the description says.
    bool loadRawBytesSrcFormatSizeBytesPerRowBytesPerPixelOrigin(QByteArrayView bytes, int64_t srcFormat, TavSize size,
                                                                 int32_t bytesPerRow, int32_t bytesPerPixel,
                                                                 TavPoint origin);
    // The storage's RAM pixels (locked for reading here when they are not in RAM).
    bool loadStorageAtOrigin(TavStorage2& storage, TavPoint origin);
    // Draws the image premultiplied into the colour space (ICC data; empty for the image's own,
    // grey images as grey) and loads it; the buffer becomes RGBA 8-bit. Demultiply mode 0 removes
    // premultiplication for images with alpha, 1 always, any other value never.
    void loadCGImageDemultiplyOriginColorSpace(const QImage& image, int demultiply, TavPoint origin,
                                               const QByteArray& colorSpace);
    // The image in sRGB, RGBA 8-bit premultiplied.
    static QImage SRGBImageFromCMYKImage(const QImage& image);
    void removePremultiplication();
    // Reads a layer bitmap and loads it with its top-left pixel at origin; mono bitmaps become
    // opaque grey in an RGBA buffer. The reader's error when the bytes are refused.
    std::optional<TavError> loadBMPDataAtOrigin(const QByteArray& data, TavPoint origin);
    // Layer-mask rules for an RGBA 8-bit source into a 4-byte buffer: every written pixel is
    // opaque grey, the source's red where it has alpha, 255 where it is transparent, and the
    // default value outside it. Tiles away from the source are written too, unless the default
    // is 1.
    void loadPSDMaskStorageAtOriginWithDefaultColor(TavStorage2& storage, TavPoint origin, int defaultColor);

    // --- Layered-document channel data (TavTiledBufferPSD.cpp) -----------------------------
    static int64_t fixedFormatWithSrcFormatAndChannelsAndAlpha(int64_t format, int channels, bool alpha);
    static TavStorageResult storageFromDictPSD(const QVariantMap& dictionary, const QByteArray& data);
    // A layer's or mask's pixels as the reader describes them, at rect's origin. A layer whose
    // pixels cannot be had (missing or refused data) loads nothing and answers why, so that the
    // importer can record it; a layer that was empty answers nothing.
    std::optional<TavError> loadPSDDictionarySrcFormatAtRect(const QVariantMap& dictionary, int64_t srcFormat,
                                                             const TavRect& rect);

    // --- Export (TavTiledBufferExport.cpp) --------------------------------------------------
    // The pixels of a document rect at this buffer's level as layer-bitmap bytes; pixels that no
    // tile holds are zero. Empty when the bitmap would not fit the format's 32-bit sizes or a tile
    // with content cannot be read (memory out).
    QByteArray BMPDataInRect(const TavRect& rect);
    // Pixels copied out of the tiles for a worker: rows top to bottom, bytesPerRow apart (a
    // multiple of 4; the padding is zero). Nothing refers back to the buffer, so any thread may
    // read them while the tiles change.
    struct CapturedPixels {
        std::shared_ptr<uint8_t> bytes;
        int64_t format = 0;
        int width = 0;
        int height = 0;
        size_t bytesPerRow = 0;

        bool isNull() const { return !bytes; }
        size_t byteCount() const { return bytesPerRow * size_t(height); }
    };
    // Earlier captures, done with, whose memory a capture may take over.
    using SparePixels = std::vector<CapturedPixels>;
    // The pixels of a document rect at this buffer's level, read from each tile straight into
    // their rows (one copy, on this thread, which owns the graphics context); pixels no tile
    // holds are zero. Null when the rect is empty or too large for a bitmap, memory is out, or a
    // tile's pixels cannot be read. A spare of the same size in bytes that nothing else refers
    // to is taken out of spares and written over: memory written before takes the copy several
    // times faster than memory the system has just handed over.
    CapturedPixels capturePixelsInRect(const TavRect& rect, SparePixels* spares = nullptr);
    // Captured pixels as the layer-bitmap bytes BMPDataInRect gives for the same pixels; empty
    // for null pixels or a bitmap beyond the format's 32-bit sizes. Any thread.
    static QByteArray BMPDataForCapturedPixels(const CapturedPixels& pixels);
    // The whole buffer rectangle as one RAM storage owned by the caller; nullptr when it is empty.
    StorageRef exportToRAMStorage();
    // The same with its system image attached (TavStorage2::attachCGImage).
    StorageRef exportWithAttachedCGImage();
    // The whole buffer as an image in the colour space (ICC data; empty for sRGB), its size in
    // points the pixel size divided by scale; a null image when the buffer is empty.
    QImage getOSImageWithScaleColorSpace(double scale, const QByteArray& colorSpace);
    QImage getOSImage();

    // --- Plain settings --------------------------------------------------------------------
    int32_t level() const { return m_level; }
    // Also sets the level of every existing tile.
    void setLevel(int32_t level);
    std::shared_ptr<TavMipmapBuffer> mipmapBuffer() const { return m_mipmapBuffer.lock(); }
    void setMipmapBuffer(const std::shared_ptr<TavMipmapBuffer>& buffer) { m_mipmapBuffer = buffer; }
    const QString& name() const { return m_name; }
    // Also renames every existing tile "<name> l<level> #loc#<+x>x<+y>".
    void setName(const QString& name);
    int32_t tileSize() const { return m_tileSize; }
    void setTileSize(int32_t size) { m_tileSize = size; }
    int64_t format() const { return m_format; }
    // Only tiles made later take the format.
    void setFormat(int64_t format) { m_format = format; }
    QString description() const;

private:
    TavTiledBuffer() = default;

    bool autocreateBlocked() const;
    template <class Predicate>
    Storages storagesWhere(Predicate predicate);
    // Calls visit with every tile meeting the rect, looking only at the locations it reaches.
    template <class Visit>
    void forEachStorageInRect(const TavRect& rect, Visit visit);
    // The resampling shared by the resize (with its opacity rules) and the plain transform.
    void resample(const TavPerspectiveTransform& transform, TavTiledBuffer& destination, int64_t interpolation,
                  std::optional<bool> checkOpaque);
    // Runs one function over the whole-buffer RAM fetch; the zero rect when there is none.
    template <class Query>
    TavRect boundsOfWholeBuffer(Query query);

    std::unordered_map<int64_t, StorageRef> m_storages;
    std::optional<Storages> m_allStoragesCached;
    const std::shared_ptr<TavPendingGeometry> m_pendingGeometry = std::make_shared<TavPendingGeometry>();
    std::shared_ptr<TavOperation2> m_copyOperation;
    std::shared_ptr<TavOperation2> m_copyPackOperation;
    TavScratchStorage m_fillStorage{QStringLiteral("Fill storage")};
    TavScratchStorage m_edgeVerticalStorage{QStringLiteral("Edge Vert storage")};
    TavScratchStorage m_edgeHorizontalStorage{QStringLiteral("Edge Horiz storage")};
    int32_t m_tileSize = 512;
    int32_t m_level = 0;
    std::weak_ptr<TavMipmapBuffer> m_mipmapBuffer;
    QString m_name;
    int64_t m_format = 5;
};
