#pragma once
// One rectangle of pixels in one pixel format: the engine's only raster type.
//
// Its pixels live in main memory (rows of bytesPerRow bytes), in a GL texture with its own
// framebuffer, in its swap file, or nowhere at all when the storage is known to be one plain
// colour. Every allocation is charged to the storage manager's budget. Main thread only, except
// cleanup() and dropping a reference, which may happen on any thread.
//
// Ownership: whoever keeps a storage holds a std::shared_ptr to it; the storage manager's
// registry only watches it. When the last reference goes, the storage frees its pixels, texture,
// swap file and budget charge on the main thread (a reference dropped on another thread hands
// the storage over to the main thread without waiting). cleanup() frees all that early, while
// references remain.

#include "platform/TavColor.h"
#include "platform/TavGeometry.h"
#include "util/TavGeomTypes.h"

#include <QList>
#include <QString>
#include <qopengl.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class TavOperation2;
class TavTiledBuffer;
struct TavPendingGeometry;

class TavStorage2 : public std::enable_shared_from_this<TavStorage2> {
public:
    static constexpr GLuint kNoGLObject = GLuint(-1);
    static constexpr int kTileSize = 512;

    // A storage with no pixels yet: plain with the colour, or transparent when there is none.
    static std::shared_ptr<TavStorage2> createWithSizeColorFormat(TavSize size, std::optional<TavColor> color,
                                                                  int64_t format);
    // A copy of the source's pixels and placement, left on the GPU.
    static std::shared_ptr<TavStorage2> createWithStorage(TavStorage2& source);
    // The same copy for a source whose every pixel is overwritten next: the copy takes over the
    // source's texture instead of copying it, and the source gets a texture of undefined pixels,
    // an ended storage's where the recycler keeps one. A source whose pixels are not in a texture
    // alone is copied as createWithStorage does.
    static std::shared_ptr<TavStorage2> createTakingTextureOf(TavStorage2& source);
    // A copy that stays In memory only; finish it with moveToVRAM() or cleanup().
    static std::shared_ptr<TavStorage2> createWithRAMStorage(TavStorage2& source);

    virtual ~TavStorage2();
    TavStorage2(const TavStorage2&) = delete;
    TavStorage2& operator=(const TavStorage2&) = delete;

    // Row length rounded up to a multiple of 4 bytes.
    static int fixBytesPerRow(int bytes);
    // The pixel rectangle of the 512 x 512 tile at a grid location.
    static TavRect pixelsRectForLocation(TavPoint location);

    // --- Residency -------------------------------------------------------------------------
    void allocRAM();
    void allocVRAM();
    void moveToVRAM();
    void moveToRAM();
    // Answers false, leaving the storage without texture (RAM pixels stay), when the GL driver
    // cannot make the texture or its framebuffer.
    bool createTextureAndFramebuffer();
    void moveTextureAndFramebufferFromStorage(TavStorage2& other);
    // For a caller that writes every pixel: a storage without a texture gets one whose contents
    // are undefined (a recycled one where there is one), not its plain colour.
    void loadToVRAMForWriting();
    void loadToVRAMForReadingAndWriting();

    // Locks copy the pixels into fresh RAM bytes. They answer false, and change nothing, when
    // those bytes cannot be had, or the pixels cannot be read back from a texture that could not
    // be made; the caller must then leave the pixels alone. Scoped users take a TavStorageLock.
    [[nodiscard]] bool lockInRAMToRead();
    [[nodiscard]] bool lockInRAMToWrite();
    [[nodiscard]] bool lockInRAMToReadAndWrite();
    // A write lock for a caller that writes every pixel: the bytes are neither zeroed nor read
    // back, and a storage without a texture gets it at unlock, made from the written pixels in
    // one upload instead of a cleared texture overwritten afterwards. Should the texture fail
    // then, the pixels stay in RAM, locked, as after a failed move to the GPU.
    [[nodiscard]] bool lockInRAMToOverwrite();
    void unlock();
    bool isLocked() const { return m_lockedCount > 0; }

    // Reads the whole texture into rows of bytesPerRow() bytes; false when the GL could not.
    bool readPixelsTo(uint8_t* bytes) const;
    // Reads w x h pixels at (x, y), which lie inside the storage, from its texture into rows of
    // bytesPerRow bytes, without bringing the whole storage into RAM. Answers false, reading
    // nothing, unless the texture alone holds the pixels (none in RAM, none swapped out) and the
    // rows take whole pixels.
    bool readBackBoxTo(int x, int y, int w, int h, uint8_t* bytes, int32_t bytesPerRow);
    // Its counterpart: writes w x h pixels from rows of bytesPerRow bytes into the texture at
    // (x, y), under the same conditions.
    bool writeBoxFrom(int x, int y, int w, int h, const uint8_t* bytes, int32_t bytesPerRow);
    // Every pixel from rows of bytesPerRow bytes, in one upload and without a RAM copy: a storage
    // without texture takes a texture an ended storage let go where there is one. Answers false,
    // writing nothing, for a locked storage or one whose pixels are in RAM; the caller then writes
    // through a lock. The storage is dirty after, and plain when the rows are.
    bool overwriteFromRows(const uint8_t* rows, int32_t bytesPerRow);
    void storePixelsFrom(const uint8_t* bytes) const;
    // Adopts bytes allocated with malloc as the pixels; the storage frees them.
    void updateSizeWithSizeBytesPerRowData8(TavSize size, int32_t bytesPerRow, uint8_t* data8);

    void cleanupContent();
    void cleanupRAMContent();
    void cleanupVRAMContent();
    bool hasContent() const;
    // Ends the storage early: frees everything, deletes the swap file, leaves the registry.
    // Idempotent; from another thread it is handed to the main thread, which runs it later.
    void cleanup();

    // --- RAM copy of the texture (TavStorage2TextureCopy.cpp) ------------------------------
    // CPU code that reads or draws many small parts of a texture in a row (brush dabs) works on a
    // copy of its pixels in RAM instead of reading back and uploading each part: the copy is read
    // back once, and the boxes the CPU changed go to the texture together before GL next uses it.
    // Handing out texture() or framebuffer(), a lock, a read-back or a write of a box first
    // uploads those boxes and drops the copy, since GL may change the texture once it has its
    // name; the next CPU use reads the texture back again. A lock to read takes a copy read in
    // full as its pixels instead of reading them back. textureToRead() uploads them and keeps
    // the copy, for GL that only samples the texture: the canvas showing a tile between two
    // batches of dabs then costs the next batch no read-back.
    //
    // The copy's rows, textureCopyBytesPerRow() long, of which rows firstRow … firstRow + rowCount - 1
    // (inside the storage) hold the texture's pixels: rows are read back as they are first asked for.
    // Null where the texture alone does not hold the pixels (RAM pixels, swapped out, no texture)
    // or memory is out.
    uint8_t* textureCopyInRAM(int firstRow, int rowCount);
    uint8_t* textureCopyInRAM() { return textureCopyInRAM(0, height()); }
    // Marks a box of the copy as changed by the CPU, to be uploaded.
    void markTextureCopyChanged(int x, int y, int w, int h);
    // Uploads the changed boxes and keeps the copy, for a caller done with a batch of changes.
    void uploadTextureCopyChanges() const;
    bool hasTextureCopy() const { return m_textureCopy != nullptr; }
    // Asked under a lock to read, or to write by a caller that writes every pixel: at the unlock
    // the pixels are kept as the copy, read in full, so that the next lock to read them (the
    // graph's next CPU pass) takes them without a read-back. Written pixels are uploaded only
    // when GL is next handed the texture: pixels that CPU passes alone read never go to it.
    void keepPixelsAsTextureCopy() { m_keepsPixelsAsCopy = isLocked(); }
    // Uploads the changed boxes and drops the copy; a pooled storage given back, whose pixels are
    // nobody's, drops them unsent.
    void dropTextureCopy() const
    {
        if (isAux() && !isAuxLocked()) discardTextureCopy();
        else if (holdsPixelsAheadOfTexture()) settleTextureCopy();
    }
    // The distance of the copy's rows: bytesPerRow(), but a cache line longer where that is a
    // whole number of 4 KiB. Rows 4 KiB apart share their sets of the first-level cache, and a
    // dab's rows then evict one another as it is drawn.
    int32_t textureCopyBytesPerRow() const { return m_textureCopyBytesPerRow; }

    // --- Swapping --------------------------------------------------------------------------
    void touch();
    virtual bool swappable() const;
    // Answers false when the pixels could not be written to the swap file; they then stay.
    bool swap();
    void unswap();
    void unswapIfNecessary();
    void preventFromSwapping() { m_preventSwapping = true; }
    void unpreventFromSwapping() { m_preventSwapping = false; }
    void unpreventFromSwappingIfNecessary() { m_preventSwapping = false; }
    QString swapPath() const;

    // --- Plain colour and change flags -----------------------------------------------------
    void markPlain();
    void markNotPlain();
    bool isEmpty() const;
    void setDirty(bool dirty);
    bool dirty() const { return m_dirty; }
    bool mipmapDirty() const { return m_mipmapDirty; }
    void setMipmapDirty(bool v) { m_mipmapDirty = v; }
    void fillWithColor(const TavColor& color);
    void updatePlainColor();
    // The same answer read from rows holding the storage's pixels.
    void updatePlainColorFromRows(const uint8_t* rows, int32_t bytesPerRow);
    void invalidateCornerPixels()
    {
        for (auto& corner : m_cornerPixels) corner[0] = kInvalidCorner;
    }
    bool areCornerPixelsValid() const { return m_cornerPixels[0][0] > -1.0f; }

    const std::optional<TavColor>& plainColor() const { return m_plainColor; }
    void setPlainColor(std::optional<TavColor> c) { m_plainColor = c; }
    const std::optional<TavRect>& cachedContentBounds() const { return m_cachedContentBounds; }
    void setCachedContentBounds(std::optional<TavRect> r) { m_cachedContentBounds = r; }

    bool visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    bool forceGPUOperationTextureTrim() const { return m_forceGPUOperationTextureTrim; }
    void setForceGPUOperationTextureTrim(bool v) { m_forceGPUOperationTextureTrim = v; }
    bool forceNotCheckingPlainColor() const { return m_forceNotCheckingPlainColor; }
    void setForceNotCheckingPlainColor(bool v) { m_forceNotCheckingPlainColor = v; }
    bool isSwapped() const { return m_swapped; }
    bool swapfileExists() const { return m_swapfileExists; }
    bool swapEvenWhenRam() const { return m_swapEvenWhenRam; }
    void setSwapEvenWhenRam(bool v) { m_swapEvenWhenRam = v; }
    bool forUndo() const { return m_forUndo; }
    void setForUndo(bool v) { m_forUndo = v; }
    bool preventSwapping() const { return m_preventSwapping; }
    bool halfPacked() const { return m_halfPacked; }
    void setHalfPacked(bool v) { m_halfPacked = v; }

    // --- Pixels and sizes ------------------------------------------------------------------
    TavSize size() const { return m_size; }
    void setSize(TavSize s) { m_size = s; }
    int width() const { return int(m_size.width); }
    int height() const { return int(m_size.height); }
    int64_t format() const { return m_format; }
    void setFormat(int64_t f) { m_format = f; }
    int32_t bytesPerPixel() const { return m_bytesPerPixel; }
    void setBytesPerPixel(int32_t v) { m_bytesPerPixel = v; }
    int32_t componentsPerPixel() const { return m_componentsPerPixel; }
    void setComponentsPerPixel(int32_t v) { m_componentsPerPixel = v; }
    int32_t bytesPerRow() const { return m_bytesPerRow; }
    void setBytesPerRow(int32_t v) { m_bytesPerRow = v; }
    uint64_t sizeInBytes() const;
    uint8_t* data8() const { return m_data8; }
    // Both bring the texture up to date with the RAM copy and drop it (see textureCopyInRAM()).
    GLuint texture() const
    {
        if (holdsPixelsAheadOfTexture()) settleTextureCopy();
        return m_texture;
    }
    GLuint framebuffer() const
    {
        if (holdsPixelsAheadOfTexture()) settleTextureCopy();
        return m_framebuffer;
    }
    // The texture for GL to sample only: brought up to date with the RAM copy, which it keeps.
    GLuint textureToRead() const
    {
        if (holdsPixelsAheadOfTexture()) uploadTextureCopyChanges();
        return m_texture;
    }
    uint64_t mallocSizeInBytes() const { return m_mallocSizeInBytes; }
    uint64_t textureSizeInBytes() const { return m_textureSizeInBytes; }
    int32_t lockedCount() const { return m_lockedCount; }
    int64_t touchCounter() const { return m_touchCounter; }
    void setTouchCounter(int64_t v) { m_touchCounter = v; }

    // --- Geometry --------------------------------------------------------------------------
    TavPoint location() const { return m_location; }
    void setLocation(TavPoint p) { m_location = p; }
    int32_t level() const { return m_level; }
    void setLevel(int32_t l) { m_level = l; }
    float mipmapScale() const { return m_mipmapScale; }
    void setMipmapScale(float s) { m_mipmapScale = s; }
    // The three geometry queries of a tile first bring its tiled buffer's geometry up to date.
    TavRect rectInDocumentSpace() const;
    void setRectInDocumentSpace(const TavRect& r);
    TavRect untrimmedRectInDocumentSpace() const;
    void setUntrimmedRectInDocumentSpace(const TavRect& r);
    // Both rectangles as the tiled buffer last set them, for a caller that has just brought the
    // buffer up to date (TavTiledBuffer::updateTileDataIfNecessary) and reads many of its tiles:
    // the getters above each bring it up to date again.
    TavRect rectInDocumentSpaceAsLastSet() const { return m_rectInDocumentSpace; }
    TavRect untrimmedRectInDocumentSpaceAsLastSet() const { return m_untrimmedRectInDocumentSpace; }
    TavRect rectInPixels() const { return m_rectInPixels; }
    void setRectInPixels(const TavRect& r) { m_rectInPixels = r; }
    TavRect untrimmedRectInPixels() const { return m_untrimmedRectInPixels; }
    void setUntrimmedRectInPixels(const TavRect& r) { m_untrimmedRectInPixels = r; }
    TavRect textureCoords() const;
    void setTextureCoords(const TavRect& r) { m_textureCoords = r; }
    bool isVisible() const;
    bool isFullyVisible() const;

    // --- Identity --------------------------------------------------------------------------
    int64_t identifier() const { return m_identifier; }
    void setIdentifier(int64_t i) { m_identifier = i; }
    const QString& name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    QString md5String();
    QString md5ExtString();
    QString description() const;
    // The first pixel's values: "C[...]" from RAM, else "G[...] empty=N " read from the texture.
    QString dataLog1() const;
    bool isMono() const;
    virtual bool isAux() const { return false; }
    virtual bool isAuxLocked() const { return false; }

    // The tiled buffer that owns this storage as a tile, if any.
    std::shared_ptr<TavTiledBuffer> tiledBuffer() const { return m_tiledBuffer.lock(); }
    void setTiledBuffer(const std::shared_ptr<TavTiledBuffer>& buffer);

    // Position in the storage manager's registry; kept by the manager.
    int storagesArrayPacket() const { return m_storagesArrayPacket; }
    void setStoragesArrayPacket(int packet) { m_storagesArrayPacket = packet; }

    // --- Content bounds and trimming (TavStorage2Bounds.cpp) --------------------------------
    // Bounds are in the storage's own pixels; no content is the null rect.
    TavRect contentBounds();
    TavRect contentBoundsWithMinAlpha(float minAlpha);
    // The same answer as contentBoundsWithMinAlpha, 8-bit formats scanned on all cores.
    TavRect contentBoundsMultiCoreWithMinAlpha(float minAlpha);
    // Bounds of the pixels differing from a reference colour: mode 2 the top-left pixel, 3 the
    // bottom-right one, any other transparent. RGBA 8-bit only; other formats give the null rect.
    TavRect trimContentBoundsWithMode(int mode);
    // Bounds of what differs from a uniform grey border, else of the non-transparent pixels.
    // RGBA 8-bit only; other formats give the null rect.
    TavRect smartContentBounds();
    bool trim();
    bool trimWithMinAlpha(float minAlpha);
    // Replaces the pixels by the given rect of them (zeros outside the old ones). Answers false,
    // changing nothing, for a zero-size, null or absurd rect, a size beyond the largest image,
    // or when memory is out.
    bool cropToRect(const TavRect& rect);
    // Clears the parts of a tile storage outside its used region.
    void clearUselessAreas();
    // 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right; refreshed when stale. Null for
    // any other number.
    const std::array<float, 4>* pixelAtCorner(int corner);
    bool isOpaque();

    // --- Fill, clear and format conversion (TavStorage2Fill.cpp) ---------------------------
    void clear();
    // clear() by an upload of zeros, which a software rasteriser copies on this thread, for a
    // caller clearing many tiles in a row: a glClear wakes every one of the rasteriser's threads
    // once per tile, which costs more than a tile's bytes. Storages above a tile's size, with RAM
    // pixels or packed are cleared as clear() does.
    void clearByUpload();
    void clearInRect(const TavRect& rect);
    void fillWithColorInRect(const TavColor& color, const TavRect& rect);
    void convertToFormat(int64_t format);
    void convertToFormatWithColorAlphaOnly(int64_t format, const TavColor& color, bool alphaOnly);
    void convertRGBAToMonoUsingAlphaOnlyUse8BitOnlyWithBgColor(bool alphaOnly, bool use8BitOnly,
                                                               const TavColor& background);
    void convertMonoToRGBAWithColorUse8BitOnlyOpaque(const TavColor& color, bool use8BitOnly, bool opaque);
    void convertFrom32RGBAtoOneComponent8RAM();
    // RGBA 8-bit only; other formats are left unchanged.
    void removePremultiplication();
    // Formats 1 and 5 only; other formats are left unchanged.
    void makeHardEdges();
    // GPU passes over the whole storage.
    void fillAndPackWithColor(const TavColor& color);
    void makeOpaqueWithColor(const TavColor& color);
    void fastConvertFrom32RGBAtoOneComponent8();
    void fastConvertFromOneComponent8to32RGBAWithColor(const TavColor& color);
    void invert();
    // New storages of the same size and format; a one-component storage is its own
    // premultiplied form.
    std::shared_ptr<TavStorage2> premultipliedStorage();
    std::shared_ptr<TavStorage2> demultipliedStorage();
    void premultiplyStorageToDestStorage(TavStorage2& destination);
    void applyLUTFilterWithStorage(TavStorage2& lookupTable);
    // Packing is the identity in this shader library: only the flag changes.
    void halfPack() { m_halfPacked = true; }

    // --- Copy, border and resize (TavStorage2Copy.cpp) -------------------------------------
    // The process-wide copy operations, the same for every storage. Each user sets inputs,
    // rects and filtering before process(); main thread only, never re-entered.
    const std::shared_ptr<TavOperation2>& copyOperation() const;
    const std::shared_ptr<TavOperation2>& pixelBufferCopyOperation() const;
    const std::shared_ptr<TavOperation2>& copyPackOperation() const;
    const std::shared_ptr<TavOperation2>& premultiplyOperation() const;
    void copyTo(TavStorage2& destination);
    void copyToRect(TavStorage2& destination, const TavRect& rect);
    // Copies every pixel of the texture into the destination's, of the same size and format, as
    // the driver copies bytes (no draw, and no pass of the rasteriser's threads); false, changing
    // nothing, where that does not apply: no texture here, pixels in RAM or packed, a destination
    // only partly visible or swapped out to a file, or a driver without texture copies.
    bool copyTextureTo(TavStorage2& destination);
    // The same copy for a source whose pixels nobody reads again: the destination, which has no
    // pixels of its own yet, takes over the source's texture, and the source gets one of
    // undefined pixels (an ended storage's where the recycler keeps one). No bytes move and
    // nothing waits for the source's pending passes. False, changing nothing, where
    // copyTextureTo would not apply or the destination holds pixels.
    bool handTextureTo(TavStorage2& destination);
    // Copies every pixel of a 16-bit RGBA texture into an 8-bit RGBA destination of the same
    // size: read back, narrowed on the CPU as TavPixelRowConverter does and uploaded, which costs
    // less than a draw through the rasteriser; the destination learns its content bounds from
    // the narrowed pixels on the way. False, changing nothing, for any other pair of formats or
    // wherever copyTextureTo does not apply.
    bool copyTextureNarrowedTo(TavStorage2& destination);
    // Both copy whole pixels inside the RAM pixels; they throw TavUnimplemented without them.
    void duplicateColumnWithContentXDupOriginXDupWidth(int contentX, int originX, int width);
    void duplicateRowWithContentYDupOriginYDupHeight(int contentY, int originY, int height);
    void addBorder(int border);
    void addBorderGpu(int border);
    // Answers false, changing nothing, when memory is out.
    bool addBorderCpu(int border);
    void copyAndPackTo(TavStorage2& destination);
    // Draws the storage into this one where it lies relative to this storage's tile.
    void applyStorage(const std::shared_ptr<TavStorage2>& storage);
    void resizeToSizeDestAreaModeInterpolationFixHalf(TavSize size, TavStorage2& destination, bool areaMode,
                                                      bool interpolation, TavPoint fixHalf);
    void resizeWithScaleDest(float scale, TavStorage2& destination);

    // --- Pixel access (TavStorage2Access.cpp) ----------------------------------------------
    // Colour components in 0..1, decoded from any working format; none outside the storage.
    std::optional<std::array<float, 4>> pixelAtLocation(TavPoint location) const;
    std::optional<TavColor> colorAtLocation(TavPoint location);
    // Every pixel, row by row; the pixels must be in RAM (empty otherwise).
    QList<TavColor> colorsArray() const;
    // The nearest pixel of the RAM pixels (8-bit formats); zero outside.
    void sampleWithInterpolationXYPixel(int interpolation, double x, double y, uint8_t* pixel) const;
    uint32_t sampleWithInterpolationXY(int interpolation, double x, double y) const;
    // Writes one packed pixel into the RAM pixels (a pixel of alpha 0 as zeros); nothing is
    // written outside the storage or without RAM pixels.
    void storePixelXY(uint32_t pixel, int x, int y);
    void updatePointsTransformedIfNecessary(const TavPerspectiveTransform& transform);
    const QList<TavPoint>& pointsTransformed() const { return m_pointsTransformed; }
    QString dataLogRow(int row) const;

    // --- Attached system image (TavStorage2Images.cpp) -------------------------------------
    // An image over its own copy of the pixels, for a writer that needs one; none for formats
    // without an image form. Content clean-up releases it.
    const std::shared_ptr<const QImage>& cgImage() const { return m_cgImage; }
    void attachCGImage();
    void detachCGImage();

protected:
    TavStorage2(TavSize size, int64_t format);
    // Takes a storage just made with new into shared ownership; every factory passes through it,
    // so the last release always ends the storage on the main thread.
    template <class T>
    static std::shared_ptr<T> adopt(T* storage)
    {
        return std::shared_ptr<T>(storage, &TavStorage2::destroy);
    }
    // Registers with the storage manager; every constructor path ends with it.
    void registerWithManager();
    void copyPlacementFrom(const TavStorage2& source);
    void copyRowsFrom(const TavStorage2& source);
    // Allocates zeroed RAM pixels of sizeInBytes and charges them; false when memory is out.
    bool allocateRAMPixels();
    // The same without zeroing what the caller overwrites; only row padding is zeroed.
    bool allocateRAMPixelsToOverwrite();
    // Frees the RAM pixels and their charge; the lock count stays.
    void releaseRAMPixelsKeepingLock();
    // Holds `bytes` real bytes as the RAM pixels while charging `chargedBytes` to the budget.
    bool allocateStandInPixels(size_t bytes, uint64_t chargedBytes);
    // Takes freshly allocated bytes (null: out of memory, reported) as the RAM pixels.
    bool adoptAllocation(uint8_t* data, uint64_t chargedBytes);
    void setMallocSizeInBytes(uint64_t bytes) { m_mallocSizeInBytes = bytes; }
    void markNotSwapped() { m_swapped = false; }

private:
    // The copy of a source or destination only partly visible, into a destination already
    // cleared, as the copy pass makes it: the pixels the pass would write, copied as bytes; false,
    // changing nothing, where only the pass makes the same pixels.
    bool copyVisibleTextureBoxTo(TavStorage2& destination);
    // The driver's byte copy of a box of the texture into the same box of a destination of the
    // same size and format; false, changing nothing, where no such copy can be made.
    bool copyTextureBoxTo(TavStorage2& destination, int x, int y, int boxWidth, int boxHeight);
    static constexpr float kInvalidCorner = -10.0f;

    static void destroy(TavStorage2* storage);
    bool lockInRAM();
    bool lockTextureInRAM();
    void updateTiledBufferGeometry() const;
    void unlockTextureFromRAM();
    // The RAM pixels become the copy of the texture they were read from or uploaded to, read in full;
    // false, changing nothing, where the copy's rows would be longer.
    bool adoptPixelsAsTextureCopy();
    // The copy, read in full, becomes the RAM pixels, with the changed boxes the texture still
    // lacks: a lock to read needs no read-back. False, changing nothing, where some rows are not
    // read or are longer.
    bool takeTextureCopyAsPixels();
    // A copy, or RAM pixels taken from one with boxes the texture lacks.
    bool holdsPixelsAheadOfTexture() const { return m_textureCopy || !m_textureCopyChanges.empty(); }
    // Adds a box of the RAM pixels to those the texture lacks.
    void addBoxAheadOfTexture(int x, int y, int w, int h) const;
    void createFramebuffer();
    // Takes a texture with its framebuffer that an ended storage of this size and format let go,
    // for pixels about to be overwritten whole; false (nothing changed) when none is kept or the
    // storage has a framebuffer or RAM pixels already.
    bool takeRecycledTexture();
    // Both answer false when the GL driver could not make the texture or a complete framebuffer.
    bool createTexture();
    bool finalizeTextureCreating();
    void reportGLFailure(const QString& what, GLenum code) const;
    void fillRAMWithPlainColor();
    bool writeSwapFile() const;
    bool readSwapFile();
    void cleanupOnMainThread();
    // Uploads the RAM copy's changed boxes and drops the copy; discarding drops it unsent, for a
    // texture about to go or be overwritten whole.
    void settleTextureCopy() const;
    void discardTextureCopy() const;

    // Fill helpers (TavStorage2Fill.cpp): one encoded pixel over a box of the RAM pixels.
    void writePixelInBox(const uint8_t* pixel, int x0, int y0, int boxWidth, int boxHeight);
    bool resizeRAMPixels(uint64_t bytes);
    // Runs the operation from this storage into a clear scratch storage and copies it back.
    void processIntoScratchAndCopyBack(TavOperation2& operation);
    // Takes over another storage's texture, size and format and ends the other storage.
    void adoptTextureOf(TavStorage2& other);
    bool convertRAMPixelsToFormat(int64_t format, const TavColor& color, int mode);
    // Sets the format with its bytes per pixel, components and padded row length.
    void setFormatAndDerivedSizes(int64_t format);
    // Bounds helpers (TavStorage2Bounds.cpp).
    TavRect scanBoundsWithMinAlpha(float minAlpha, bool multiCore);
    // The same scan over 8-bit pixels (formats 1 and 5) of this storage's size held elsewhere,
    // in rows bytesPerRow apart.
    TavRect scanBounds8(const uint8_t* pixels, int32_t bytesPerRow, float minAlpha, bool multiCore);
    // Pixel access helper (TavStorage2Access.cpp): one pixel read back from the texture.
    void readBackPixel(int x, int y, uint8_t* bytes) const;
    // The values of one pixel's components, byte by byte, as the text dumps print them.
    QString dataLogValues(const uint8_t* pixel) const;

    bool m_swapfileExists = false;
    int32_t m_lockedCount = 0;
    bool m_lockedToWrite = false;
    bool m_lockedToRead = false;
    // Set by an overwrite lock of a storage without texture: the unlock makes it.
    bool m_textureAwaitsPixels = false;
    bool m_keepsPixelsAsCopy = false;
    bool m_preventSwapping = false;
    TavRect m_rectInDocumentSpace = TavRect::null();
    TavRect m_untrimmedRectInDocumentSpace = TavRect::zero();
    std::optional<TavRect> m_cachedContentBounds;
    // Top-left, top-right, bottom-left, bottom-right.
    std::array<std::array<float, 4>, 4> m_cornerPixels{};
    bool m_dirty = true;
    bool m_mipmapDirty = true;
    bool m_visible = false;
    bool m_forceGPUOperationTextureTrim = false;
    bool m_forceNotCheckingPlainColor = false;
    bool m_swapped = true;
    bool m_swapEvenWhenRam = false;
    bool m_forUndo = false;
    bool m_halfPacked = false;
    // Read by cleanup() on any thread.
    std::atomic<bool> m_cleanedUp = false;
    float m_mipmapScale = 1.0f;
    int32_t m_bytesPerPixel = 1;
    int32_t m_componentsPerPixel = 1;
    int32_t m_level = 1;
    GLuint m_texture = kNoGLObject;
    GLuint m_framebuffer = kNoGLObject;
    int32_t m_bytesPerRow = 0;
    QString m_name;
    int64_t m_identifier = 0;
    int64_t m_format = 0;
    int64_t m_touchCounter = 0;
    std::optional<TavColor> m_plainColor;
    std::weak_ptr<TavTiledBuffer> m_tiledBuffer;
    // What the tiled buffer's geometry has still to do; none without a buffer.
    std::shared_ptr<const TavPendingGeometry> m_bufferPendingGeometry;
    int m_storagesArrayPacket = -1;
    uint64_t m_textureSizeInBytes = 0;
    uint64_t m_mallocSizeInBytes = 0;
    uint8_t* m_data8 = nullptr;
    TavSize m_size;
    TavPoint m_location;
    TavRect m_rectInPixels = TavRect::null();
    TavRect m_untrimmedRectInPixels = TavRect::null();
    TavRect m_textureCoords{0, 0, 1, 1};
    QList<TavPoint> m_pointsTransformed;
    TavPerspectiveTransform m_pointsPersTransform{};
    // Attached system image (TavStorage2Images.cpp).
    std::shared_ptr<const QImage> m_cgImage;
    // The RAM copy of the texture and its boxes not yet uploaded (TavStorage2TextureCopy.cpp);
    // under a lock that took the copy as its pixels, the boxes lie in those pixels.
    // Mutable: handing out the texture's name, a const query, settles the copy. Not charged to
    // the budget: a copy lives only between two GL uses of a storage the CPU is drawing into.
    //
    // A changed box by its edges, with its area kept: a dab's box is tested against every box
    // waiting for the upload, which then reads neither width nor height.
    struct PixelBox {
        int x0, y0, x1, y1;
        int64_t area;
    };
    struct FreeBytes {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };
    mutable std::unique_ptr<uint8_t, FreeBytes> m_textureCopy;
    int32_t m_textureCopyBytesPerRow = 0;
    // Per row of the copy: read back from the texture yet. A byte per row: every dab asks about
    // its rows, which bytes answer without the bit arithmetic packed flags need.
    mutable std::vector<uint8_t> m_textureCopyRowsRead;
    mutable std::vector<PixelBox> m_textureCopyChanges;
};
