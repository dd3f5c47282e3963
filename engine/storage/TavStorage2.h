#pragma once
// One rectangle of pixels in one pixel format: the engine's only raster type.
//
// Its pixels live in main memory (rows of bytesPerRow bytes), in a GL texture with its own
// framebuffer, in its swap file, or nowhere at all when the storage is known to be one plain
// colour. Every allocation is charged to the storage manager's budget. Main thread only, except
// cleanup(), which may be called from any thread.

#include "platform/TavColor.h"
#include "platform/TavGeometry.h"

#include <QString>
#include <qopengl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class TavTiledBuffer;

class TavStorage2 : public std::enable_shared_from_this<TavStorage2> {
public:
    static constexpr GLuint kNoGLObject = GLuint(-1);
    static constexpr int kTileSize = 512;

    // A storage with no pixels yet: plain with the colour, or transparent when there is none.
    static std::shared_ptr<TavStorage2> createWithSizeColorFormat(TavSize size, std::optional<TavColor> color,
                                                                  int64_t format);
    // A copy of a locked source's pixels and placement, left on the GPU.
    static std::shared_ptr<TavStorage2> createWithStorage(const TavStorage2& source);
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
    void createTextureAndFramebuffer();
    void moveTextureAndFramebufferFromStorage(TavStorage2& other);
    void loadToVRAMForWriting();
    void loadToVRAMForReadingAndWriting();

    // Locks copy the pixels into fresh RAM bytes. They answer false, and change nothing, when
    // those bytes cannot be had; the caller must then leave the pixels alone.
    [[nodiscard]] bool lockInRAMToRead();
    [[nodiscard]] bool lockInRAMToWrite();
    [[nodiscard]] bool lockInRAMToReadAndWrite();
    void unlock();
    bool isLocked() const { return m_lockedCount > 0; }

    void readPixelsTo(uint8_t* bytes) const;
    void storePixelsFrom(const uint8_t* bytes) const;
    // Adopts bytes allocated with malloc as the pixels; the storage frees them.
    void updateSizeWithSizeBytesPerRowData8(TavSize size, int32_t bytesPerRow, uint8_t* data8);

    void cleanupContent();
    void cleanupRAMContent();
    void cleanupVRAMContent();
    bool hasContent() const;
    // Ends the storage: frees everything, deletes the swap file, leaves the registry. Idempotent;
    // from another thread it runs on the main thread and waits.
    void cleanup();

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
    void invalidateCornerPixels() { m_topLeftPixel[0] = kInvalidCorner; }
    bool cornerPixelsValid() const { return m_topLeftPixel[0] != kInvalidCorner; }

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
    GLuint texture() const { return m_texture; }
    GLuint framebuffer() const { return m_framebuffer; }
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
    void setTiledBuffer(const std::shared_ptr<TavTiledBuffer>& buffer) { m_tiledBuffer = buffer; }

    // Position in the storage manager's registry; kept by the manager.
    int storagesArrayPacket() const { return m_storagesArrayPacket; }
    void setStoragesArrayPacket(int packet) { m_storagesArrayPacket = packet; }

protected:
    TavStorage2(TavSize size, int64_t format);
    // Registers with the storage manager; every constructor path ends with it.
    void registerWithManager();
    void copyPlacementFrom(const TavStorage2& source);
    void copyRowsFrom(const TavStorage2& source);
    // Allocates zeroed RAM pixels of sizeInBytes and charges them; false when memory is out.
    bool allocateRAMPixels();
    // Frees the RAM pixels and their charge; the lock count stays.
    void releaseRAMPixelsKeepingLock();
    // Holds `bytes` real bytes as the RAM pixels while charging `chargedBytes` to the budget.
    bool allocateStandInPixels(size_t bytes, uint64_t chargedBytes);
    // Takes freshly allocated bytes (null: out of memory, reported) as the RAM pixels.
    bool adoptAllocation(uint8_t* data, uint64_t chargedBytes);
    void setMallocSizeInBytes(uint64_t bytes) { m_mallocSizeInBytes = bytes; }
    void markNotSwapped() { m_swapped = false; }

private:
    static constexpr float kInvalidCorner = -10.0f;

    bool lockInRAM();
    bool lockTextureInRAM();
    void updateTiledBufferGeometry() const;
    void unlockTextureFromRAM();
    void createFramebuffer();
    void createTexture();
    void finalizeTextureCreating();
    void fillRAMWithPlainColor();
    bool writeSwapFile() const;
    bool readSwapFile();
    void cleanupOnMainThread();

    bool m_swapfileExists = false;
    int32_t m_lockedCount = 0;
    bool m_lockedToWrite = false;
    bool m_lockedToRead = false;
    bool m_preventSwapping = false;
    TavRect m_rectInDocumentSpace = TavRect::null();
    TavRect m_untrimmedRectInDocumentSpace = TavRect::zero();
    std::optional<TavRect> m_cachedContentBounds;
    std::array<float, 4> m_topLeftPixel{kInvalidCorner, 0, 0, 0};
    bool m_dirty = true;
    bool m_mipmapDirty = true;
    bool m_visible = false;
    bool m_forceGPUOperationTextureTrim = false;
    bool m_forceNotCheckingPlainColor = false;
    bool m_swapped = true;
    bool m_swapEvenWhenRam = false;
    bool m_forUndo = false;
    bool m_halfPacked = false;
    bool m_cleanedUp = false;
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
    int m_storagesArrayPacket = -1;
    uint64_t m_textureSizeInBytes = 0;
    uint64_t m_mallocSizeInBytes = 0;
    uint8_t* m_data8 = nullptr;
    TavSize m_size;
    TavPoint m_location;
    TavRect m_rectInPixels = TavRect::null();
    TavRect m_untrimmedRectInPixels = TavRect::null();
    TavRect m_textureCoords{0, 0, 1, 1};
};
