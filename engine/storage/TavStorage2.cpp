#include "engine/storage/TavStorage2.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavTextureFormat.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavPixelMemory.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTextureRecycler.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavException.h"
#include "platform/TavMainThread.h"
#include "util/TavDirectoryUtility.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

Q_LOGGING_CATEGORY(lcStorage, "tavlora.storage")

namespace {

TavStorageManager& manager() { return TavStorageManager::sharedInstance(); }

TavGLFunctions& gl() { return TavGPUContext::sharedContext().gl(); }

// Ends a storage's texture and framebuffer and their charge. A texture with its framebuffer that
// the driver made whole is kept for a later copy of its size when `reusable`; anything else goes.
void releaseTextureObjects(TavStorage2& storage, GLuint& texture, GLuint& framebuffer, uint64_t& textureBytes,
                           bool reusable)
{
    if (texture != TavStorage2::kNoGLObject) manager().storageWillTexCleanup(storage);
    const TavTextureRecycler::Texture objects{texture, framebuffer};
    if (reusable && texture != TavStorage2::kNoGLObject && framebuffer != TavStorage2::kNoGLObject)
        TavTextureRecycler::sharedInstance().keep(storage.size(), storage.format(), textureBytes, objects);
    else
        TavTextureRecycler::deleteObjects(objects);
    texture = TavStorage2::kNoGLObject;
    framebuffer = TavStorage2::kNoGLObject;
    textureBytes = 0;
}

// Takes every error the GL has recorded so far and answers the first, or GL_NO_ERROR.
GLenum takeGLError()
{
    const GLenum first = gl().glGetError();
    if (first != GL_NO_ERROR)
        while (gl().glGetError() != GL_NO_ERROR) {
        }
    return first;
}

// Transfers the whole buffer, retrying short reads and writes; false on any error or end of file.
template <typename Transfer>
bool transferAll(Transfer transfer, uint8_t* bytes, size_t length)
{
    size_t done = 0;
    while (done < length) {
        const ssize_t n = transfer(bytes + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Whether a binary16 value, widened to float, exceeds the smallest alpha that counts as visible
// (1.5259022e-6). For positive halves the bit patterns order like the values: 26 is the first
// subnormal above the threshold, 0x7C00 is +infinity; NaNs and negatives never count.
inline bool halfAlphaCounts(uint16_t h) { return h >= 26 && h <= 0x7C00; }

template <typename Sample, typename Counts>
bool anyAlphaInRows(const uint8_t* data, int width, int height, int bytesPerRow, int stride, int offset,
                    Counts counts)
{
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data + size_t(y) * size_t(bytesPerRow) + offset;
        bool found = false;
        for (int x = 0; x < width; ++x) {
            Sample v;
            std::memcpy(&v, row + size_t(x) * size_t(stride), sizeof v);
            found |= counts(v);
        }
        if (found) return true;
    }
    return false;
}

}  // namespace

// ------------------------------------------------------------------------------------------
// Construction

TavStorage2::TavStorage2(TavSize size, int64_t format) : m_format(format), m_size(size)
{
    m_bytesPerPixel = TavPixelTools::bytesPerPixel(format);
    m_componentsPerPixel = TavPixelTools::componentsPerPixel(format);
    m_bytesPerRow = fixBytesPerRow(width() * m_bytesPerPixel);
    invalidateCornerPixels();
    touch();
}

TavStorage2::~TavStorage2() { cleanup(); }

void TavStorage2::destroy(TavStorage2* storage)
{
    if (TavMainThread::isMainThread()) {
        delete storage;
        return;
    }
    // The GL objects and the budget belong to the main thread; the releasing worker must not wait
    // for it, since the main thread may be waiting for this very worker in a parallel loop. The
    // holder also ends the storage if the event loop is torn down before it runs.
    auto pending = std::make_shared<std::unique_ptr<TavStorage2>>(storage);
    TavMainThread::post([pending] { pending->reset(); });
}

void TavStorage2::registerWithManager() { manager().registerStorage(shared_from_this()); }

std::shared_ptr<TavStorage2> TavStorage2::createWithSizeColorFormat(TavSize size, std::optional<TavColor> color,
                                                                    int64_t format)
{
    const std::shared_ptr<TavStorage2> s = adopt(new TavStorage2(size, format));
    if (color) s->m_plainColor = color;
    else s->markPlain();
    s->registerWithManager();
    return s;
}

void TavStorage2::copyPlacementFrom(const TavStorage2& source)
{
    m_location = source.m_location;
    m_rectInPixels = source.m_rectInPixels;
    m_untrimmedRectInPixels = source.m_untrimmedRectInPixels;
    m_rectInDocumentSpace = source.m_rectInDocumentSpace;
    m_untrimmedRectInDocumentSpace = source.m_untrimmedRectInDocumentSpace;
    m_textureCoords = source.m_textureCoords;
    m_level = source.m_level;
    m_plainColor = source.m_plainColor;
    m_halfPacked = source.m_halfPacked;
}

void TavStorage2::copyRowsFrom(const TavStorage2& source)
{
    const size_t rowBytes = size_t(width()) * size_t(m_bytesPerPixel);
    for (int y = 0; y < height(); ++y)
        std::memcpy(m_data8 + size_t(y) * size_t(m_bytesPerRow),
                    source.m_data8 + size_t(y) * size_t(source.m_bytesPerRow), rowBytes);
}

std::shared_ptr<TavStorage2> TavStorage2::createWithStorage(TavStorage2& source)
{
    const std::shared_ptr<TavStorage2> s = adopt(new TavStorage2(source.m_size, source.m_format));
    s->copyPlacementFrom(source);
    s->registerWithManager();
    // A plain tile without pixels is copied by its colour, which copyPlacementFrom took over.
    if (source.m_swapped && source.m_plainColor && !source.m_swapfileExists) return s;
    if (!source.isLocked() || !source.m_data8) {
        // The copy writes every pixel, so a texture an ended storage let go serves as well as a
        // new one, and spares the driver's fresh memory.
        manager().storageWillUnswap(*s);
        s->m_swapped = false;
        if (!s->takeRecycledTexture()) s->allocVRAM();
        source.copyTo(*s);
        return s;
    }
    s->allocRAM();
    if (!s->m_data8) return s;   // out of memory: an empty copy, already reported
    s->copyRowsFrom(source);
    s->moveToVRAM();
    return s;
}

std::shared_ptr<TavStorage2> TavStorage2::createTakingTextureOf(TavStorage2& source)
{
    if (source.m_swapped || source.m_data8 || source.isLocked() || source.m_framebuffer == kNoGLObject) return createWithStorage(source);
    const std::shared_ptr<TavStorage2> s = adopt(new TavStorage2(source.m_size, source.m_format));
    s->copyPlacementFrom(source);
    s->registerWithManager();
    manager().storageWillUnswap(*s);
    s->m_swapped = false;
    s->moveTextureAndFramebufferFromStorage(source);
    source.markNotPlain();
    source.invalidateCornerPixels();
    if (!source.takeRecycledTexture()) source.allocVRAM();
    return s;
}

std::shared_ptr<TavStorage2> TavStorage2::createWithRAMStorage(TavStorage2& source)
{
    const TavStorageLock lock(source, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return nullptr;
    const std::shared_ptr<TavStorage2> s = adopt(new TavStorage2(source.m_size, source.m_format));
    s->copyPlacementFrom(source);
    s->registerWithManager();
    s->allocRAM();
    if (s->m_data8) s->copyRowsFrom(source);
    return s;
}

int TavStorage2::fixBytesPerRow(int bytes) { return bytes % 4 == 0 ? bytes : (bytes / 4 + 1) * 4; }

TavRect TavStorage2::pixelsRectForLocation(TavPoint location)
{
    return {location.x * kTileSize, location.y * kTileSize, kTileSize, kTileSize};
}

uint64_t TavStorage2::sizeInBytes() const
{
    const int bpr = m_bytesPerRow < 1 ? fixBytesPerRow(width() * m_bytesPerPixel) : m_bytesPerRow;
    return uint64_t(bpr) * uint64_t(std::max(0, height()));
}

// ------------------------------------------------------------------------------------------
// RAM pixels

bool TavStorage2::allocateRAMPixels() { return allocateStandInPixels(sizeInBytes(), sizeInBytes()); }

bool TavStorage2::allocateRAMPixelsToOverwrite()
{
    if (!adoptAllocation(TavPixelMemory::allocateToOverwrite(sizeInBytes()), sizeInBytes())) return false;
    const size_t rowBytes = size_t(width()) * size_t(m_bytesPerPixel), paddedBytes = size_t(m_bytesPerRow);
    if (paddedBytes > rowBytes)
        for (int y = 0; y < height(); ++y) std::memset(m_data8 + size_t(y) * paddedBytes + rowBytes, 0, paddedBytes - rowBytes);
    return true;
}

bool TavStorage2::allocateStandInPixels(size_t bytes, uint64_t chargedBytes)
{
    return adoptAllocation(TavPixelMemory::allocate(bytes), chargedBytes);
}

bool TavStorage2::adoptAllocation(uint8_t* data, uint64_t chargedBytes)
{
    m_data8 = data;
    if (!m_data8) {
        TavBreadcrumbs::leave(QStringLiteral("lockTextureInRAM - malloc returned NULL"));
        return false;
    }
    m_mallocSizeInBytes = chargedBytes;
    manager().storageWillAlloc(*this);
    return true;
}

void TavStorage2::releaseRAMPixelsKeepingLock()
{
    if (!m_data8) return;
    // Boxes the texture lacks that lie in these pixels go to it first.
    if (!m_textureCopy) uploadTextureCopyChanges();
    manager().storageWillCleanup(*this);
    m_mallocSizeInBytes = 0;
    std::free(m_data8);
    m_data8 = nullptr;
}

void TavStorage2::allocRAM()
{
    settleTextureCopy();
    manager().freeMemory(sizeInBytes());
    manager().storageWillUnswap(*this);
    m_swapped = false;
    releaseRAMPixelsKeepingLock();
    if (allocateRAMPixels()) m_lockedCount = 1;
}

void TavStorage2::moveToRAM()
{
    unswapIfNecessary();
    if (m_data8) return;
    // The locked copy already has rows of the padded length, so it becomes the pixels as it is:
    // the texture goes, the bytes stay, and nothing is allocated twice.
    if (!lockInRAMToRead()) return;
    m_lockedCount = 1;
    cleanupVRAMContent();
}

void TavStorage2::updateSizeWithSizeBytesPerRowData8(TavSize size, int32_t bytesPerRow, uint8_t* data8)
{
    const bool wasLocked = isLocked();
    cleanupContent();
    m_bytesPerRow = bytesPerRow;
    m_size = size;
    m_mallocSizeInBytes = sizeInBytes();
    manager().storageWillAlloc(*this);
    m_data8 = data8;
    m_lockedCount = 1;
    m_swapped = false;
    updatePlainColor();
    if (!wasLocked) moveToVRAM();
}

// ------------------------------------------------------------------------------------------
// GPU pixels

void TavStorage2::allocVRAM()
{
    manager().storageWillUnswap(*this);
    m_swapped = false;
    if (m_framebuffer != kNoGLObject) return;
    manager().freeMemory(uint64_t(height()) * uint64_t(m_bytesPerRow));
    createTextureAndFramebuffer();
}

bool TavStorage2::takeRecycledTexture()
{
    if (m_framebuffer != kNoGLObject || m_data8) return false;
    const auto recycled = TavTextureRecycler::sharedInstance().take(m_size, m_format);
    if (!recycled) return false;
    manager().freeMemory(sizeInBytes());
    m_texture = recycled->texture;
    m_framebuffer = recycled->framebuffer;
    m_textureSizeInBytes = sizeInBytes();
    manager().storageWillTexAlloc(*this);
    return true;
}

void TavStorage2::moveToVRAM()
{
    unswapIfNecessary();
    if (m_framebuffer == kNoGLObject) createTextureAndFramebuffer();
}

bool TavStorage2::createTextureAndFramebuffer()
{
    TAV_ASSERT_MAIN_THREAD();
    TavGPUContext::useContext();
    takeGLError();   // earlier errors are not this texture's
    createFramebuffer();
    if (!createTexture() || !finalizeTextureCreating()) {
        // No texture: RAM pixels that were to be uploaded stay, and nothing reads the texture's
        // undefined memory back as pixels. What the driver refused is never kept for another.
        releaseTextureObjects(*this, m_texture, m_framebuffer, m_textureSizeInBytes, false);
        return false;
    }
    cleanupRAMContent();
    return true;
}

void TavStorage2::reportGLFailure(const QString& what, GLenum code) const
{
    const QString line = QStringLiteral("storage %1: %2 (0x%3) for %4x%5 format %6")
                             .arg(m_identifier).arg(what).arg(code, 0, 16).arg(width()).arg(height()).arg(m_format);
    qCWarning(lcStorage).noquote() << line;
    TavBreadcrumbs::leave(line);
}

void TavStorage2::createFramebuffer()
{
    gl().glGenFramebuffers(1, &m_framebuffer);
    TavGPUContext::sharedContext().bindFramebufferWithSizeWithTexture(m_framebuffer, TavSize(), kNoGLObject);
}

bool TavStorage2::createTexture()
{
    const auto tf = TavTextureFormat::forPixelFormat(m_format);
    if (!tf) throw TavException("Invalid format", "only formats 1 to 8 can be placed on the GPU");
    m_textureSizeInBytes = sizeInBytes();
    manager().storageWillTexAlloc(*this);
    gl().glGenTextures(1, &m_texture);
    TavGPUContext::sharedContext().bindTextureInUnitWithFilterWithClamp(this, GL_TEXTURE0, GL_NEAREST,
                                                                        GL_CLAMP_TO_EDGE);
    gl().glTexImage2D(GL_TEXTURE_2D, 0, tf->internalFormat, width(), height(), 0, tf->format, tf->type, m_data8);
    const GLenum error = takeGLError();
    if (error == GL_NO_ERROR) return true;
    reportGLFailure(QStringLiteral("texture allocation failed"), error);
    return false;
}

bool TavStorage2::finalizeTextureCreating()
{
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl().glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    const GLenum status = gl().glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        reportGLFailure(QStringLiteral("framebuffer incomplete"), status);
        return false;
    }
    const GLenum error = takeGLError();
    if (error == GL_NO_ERROR) return true;
    reportGLFailure(QStringLiteral("framebuffer creation failed"), error);
    return false;
}

void TavStorage2::moveTextureAndFramebufferFromStorage(TavStorage2& other)
{
    other.settleTextureCopy();
    discardTextureCopy();
    m_framebuffer = other.m_framebuffer;
    m_texture = other.m_texture;
    m_textureSizeInBytes = other.m_textureSizeInBytes;
    manager().storageWillTexAlloc(*this);
    manager().storageWillTexCleanup(other);
    other.m_framebuffer = kNoGLObject;
    other.m_texture = kNoGLObject;
    other.m_textureSizeInBytes = 0;
}

void TavStorage2::loadToVRAMForWriting()
{
    if (m_swapped) {
        manager().storageWillUnswap(*this);
        // The caller writes every pixel: a texture an ended storage let go serves as well as
        // fresh driver memory, which costs far more on first touch.
        m_swapped = !takeRecycledTexture() && !createTextureAndFramebuffer();
    }
    touch();
}

void TavStorage2::loadToVRAMForReadingAndWriting()
{
    // Last in use once its texture exists, which moving it may have had to make.
    moveToVRAM();
    touch();
}

bool TavStorage2::readPixelsTo(uint8_t* bytes) const
{
    if (!bytes) return false;
    const auto tf = TavTextureFormat::forPixelFormat(m_format);
    if (!tf) return false;
    takeGLError();   // earlier errors are not this read's
    gl().glReadPixels(0, 0, width(), height(), tf->format, tf->type, bytes);
    return takeGLError() == GL_NO_ERROR;
}

void TavStorage2::storePixelsFrom(const uint8_t* bytes) const
{
    const auto tf = TavTextureFormat::forPixelFormat(m_format);
    if (!tf) return;
    gl().glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width(), height(), tf->format, tf->type, bytes);
}

// ------------------------------------------------------------------------------------------
// Locks

bool TavStorage2::lockInRAMToRead()
{
    m_lockedToWrite = false;
    m_lockedToRead = true;
    unswapIfNecessary();
    return lockInRAM();
}

bool TavStorage2::lockInRAMToReadAndWrite()
{
    // A swapped plain storage holds its colour and nothing else: RAM pixels filled with it are
    // what a texture filled on the GPU would read back, at the cost of neither.
    if (m_swapped && m_plainColor && !isLocked()) {
        if (!lockInRAMToOverwrite()) return false;
        m_lockedToRead = true;
        fillRAMWithPlainColor();
        return true;
    }
    m_lockedToWrite = true;
    m_lockedToRead = true;
    unswapIfNecessary();
    return lockInRAM();
}

bool TavStorage2::lockInRAMToWrite()
{
    m_lockedToWrite = true;
    m_lockedToRead = false;
    if (m_swapped) {
        manager().storageWillUnswap(*this);
        m_swapped = !createTextureAndFramebuffer();
    }
    return lockInRAM();
}

bool TavStorage2::lockInRAMToOverwrite()
{
    // A resident storage without texture is one whose texture could not be made: no lock is had.
    if (!m_swapped && m_framebuffer == kNoGLObject) return false;
    m_lockedToWrite = true;
    m_lockedToRead = false;
    // Unswapping makes room for the pixels; what the storage held is not brought back.
    if (m_swapped) manager().storageWillUnswap(*this);
    m_bytesPerRow = fixBytesPerRow(width() * m_bytesPerPixel);
    releaseRAMPixelsKeepingLock();
    // The pixels go into a texture an ended storage let go where there is one: fresh driver
    // memory costs far more on first touch than the upload written into it.
    const bool recycled = m_swapped && takeRecycledTexture();
    if (!allocateRAMPixelsToOverwrite()) {
        // Given back: the storage keeps what it held.
        if (recycled) releaseTextureObjects(*this, m_texture, m_framebuffer, m_textureSizeInBytes, true);
        return false;
    }
    // Every pixel is written next: what a RAM copy holds, sent or not, is outdated.
    discardTextureCopy();
    m_swapped = false;
    m_textureAwaitsPixels = m_framebuffer == kNoGLObject;
    ++m_lockedCount;
    touch();
    return true;
}

bool TavStorage2::lockInRAM()
{
    if (!lockTextureInRAM()) return false;
    ++m_lockedCount;
    touch();
    return true;
}

bool TavStorage2::lockTextureInRAM()
{
    // Without a texture (its creation failed, or the pixels could not be brought back) there is
    // nothing to read from or to write back to.
    if (m_framebuffer == kNoGLObject) return false;
    if (m_lockedToRead && takeTextureCopyAsPixels()) return true;
    settleTextureCopy();
    m_bytesPerRow = fixBytesPerRow(width() * m_bytesPerPixel);
    releaseRAMPixelsKeepingLock();
    if (!m_lockedToRead) return allocateRAMPixels();
    // The read-back writes every pixel, so the bytes need no zeroing first, which costs as much
    // as the read itself; a read-back that fails leaves transparent pixels, never heap contents.
    if (!allocateRAMPixelsToOverwrite()) return false;
    TavGPUContext::sharedContext().bindFramebufferWithSizeWithTexture(framebuffer(), m_size, texture());
    if (!readPixelsTo(m_data8)) std::memset(m_data8, 0, sizeInBytes());
    return true;
}

void TavStorage2::unlock()
{
    if (m_lockedToWrite) {
        setDirty(true);
        updatePlainColor();
    }
    --m_lockedCount;
    touch();
    if (m_lockedCount <= 0) unlockTextureFromRAM();
}

void TavStorage2::unlockTextureFromRAM()
{
    const bool keepAsCopy = std::exchange(m_keepsPixelsAsCopy, false);
    if (std::exchange(m_textureAwaitsPixels, false) && m_data8) {
        // The texture is made from the pixels, which then go; without one they stay in RAM.
        if (!createTextureAndFramebuffer()) m_lockedCount = 1;
        return;
    }
    if (m_data8 && m_texture != kNoGLObject) {
        // Pixels kept as the copy go to the texture when GL is next handed it.
        if (keepAsCopy && adoptPixelsAsTextureCopy()) {
            if (m_lockedToWrite) addBoxAheadOfTexture(0, 0, width(), height());
            return;
        }
        if (m_lockedToWrite) {
            m_textureCopyChanges.clear();
            TavGPUContext::sharedContext().bindTextureInUnitWithFilterWithClamp(this, GL_TEXTURE0, GL_NEAREST,
                                                                                GL_CLAMP_TO_EDGE);
            storePixelsFrom(m_data8);
        } else {
            uploadTextureCopyChanges();
        }
    }
    cleanupRAMContent();
}

// ------------------------------------------------------------------------------------------
// Clean-up

void TavStorage2::cleanupContent()
{
    detachCGImage();
    if (m_lockedCount > 0) --m_lockedCount;
    cleanupRAMContent();
    cleanupVRAMContent();
}

void TavStorage2::cleanupRAMContent()
{
    if (m_lockedCount > 0) --m_lockedCount;
    releaseRAMPixelsKeepingLock();
}

void TavStorage2::cleanupVRAMContent()
{
    discardTextureCopy();
    if (m_framebuffer == kNoGLObject && m_texture == kNoGLObject) return;
    if (!QCoreApplication::instance()) {
        // Released at exit, after the application object (the process-wide preset libraries hold
        // brush tips): no context can be made current any more, and the GL objects end with the
        // process.
        m_framebuffer = kNoGLObject;
        m_texture = kNoGLObject;
        m_textureSizeInBytes = 0;
        return;
    }
    releaseTextureObjects(*this, m_texture, m_framebuffer, m_textureSizeInBytes, true);
}

bool TavStorage2::hasContent() const { return m_texture != kNoGLObject || m_data8; }

void TavStorage2::cleanup()
{
    if (m_cleanedUp) return;
    if (TavMainThread::isMainThread()) {
        cleanupOnMainThread();
        return;
    }
    // Handed over without waiting: the main thread may be running the parallel loop this worker
    // belongs to. The reference keeps the storage until the main thread gets to it.
    TavMainThread::post([self = shared_from_this()] { self->cleanupOnMainThread(); });
}

void TavStorage2::cleanupOnMainThread()
{
    TAV_ASSERT_MAIN_THREAD();
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    cleanupContent();
    if (m_swapfileExists) {
        QFile::remove(swapPath());
        m_swapfileExists = false;
    }
    manager().unregisterStorage(*this);
}

// ------------------------------------------------------------------------------------------
// Swapping

void TavStorage2::touch() { m_touchCounter = manager().nextTouchCounter(); }

bool TavStorage2::swappable() const
{
    // Bringing pixels back goes through a texture; formats without one stay where they are.
    if (!TavTextureFormat::forPixelFormat(m_format)) return false;
    if (m_forUndo) return true;
    if (m_preventSwapping) return false;
    const std::shared_ptr<TavTiledBuffer> buffer = tiledBuffer();
    if (!buffer) return true;
    const std::shared_ptr<TavMipmapBuffer> pyramid = buffer->mipmapBuffer();
    if (pyramid && pyramid->dontSwapHighestMipmap()) return buffer->level() != 4;
    return true;
}

QString TavStorage2::swapPath() const
{
    return TavDirectoryUtility::temporaryDirectory() + QStringLiteral("/swap%1").arg(m_identifier, 9, 10, QChar('0'));
}

bool TavStorage2::writeSwapFile() const
{
    if (!m_data8) return false;
    const QByteArray path = QFile::encodeName(swapPath());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = transferAll([fd](uint8_t* p, size_t n) { return ::write(fd, p, n); }, m_data8, sizeInBytes());
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

bool TavStorage2::readSwapFile()
{
    const QByteArray path = QFile::encodeName(swapPath());
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool read = transferAll([fd](uint8_t* p, size_t n) { return ::read(fd, p, n); }, m_data8, sizeInBytes());
    ::close(fd);
    return read;
}

bool TavStorage2::swap()
{
    if (m_swapped) return true;
    const bool wasLocked = isLocked();
    const bool skipScan = wasLocked || m_forceNotCheckingPlainColor;
    bool lockedHere = false;
    if (!skipScan) {
        if (!lockInRAMToRead()) return false;
        lockedHere = true;
    }
    updatePlainColor();
    if (!m_plainColor) {
        if (!wasLocked && !lockedHere) {
            if (!lockInRAMToRead()) return false;
            lockedHere = true;
        }
        if (!writeSwapFile()) {
            // Keep the pixels rather than lose them: the storage stays resident.
            if (lockedHere) unlock();
            QFile::remove(swapPath());
            m_swapfileExists = false;
            const QString line = QStringLiteral("swap file write failed for storage %1: %2")
                                     .arg(m_identifier).arg(QString::fromLocal8Bit(std::strerror(errno)));
            qCWarning(lcStorage).noquote() << line;
            TavBreadcrumbs::leave(line);
            return false;
        }
        m_swapfileExists = true;
    }
    if (wasLocked) {
        detachCGImage();
        releaseRAMPixelsKeepingLock();
    } else {
        if (lockedHere) unlock();
        cleanupContent();
    }
    m_swapped = true;
    return true;
}

void TavStorage2::unswap()
{
    manager().freeMemory(sizeInBytes());
    manager().storageWillUnswap(*this);
    m_swapped = false;
    const bool staysLockedInRAM = m_swapEvenWhenRam && isLocked();
    if (!m_plainColor && m_swapfileExists) {
        if (!allocateRAMPixels()) {
            m_swapped = true;   // the pixels stay safe in the file; a later access tries again
            return;
        }
        if (!readSwapFile()) {
            const QString line = QStringLiteral("swap file read failed for storage %1: its pixels are lost")
                                     .arg(m_identifier);
            qCWarning(lcStorage).noquote() << line;
            TavBreadcrumbs::leave(line);
            std::memset(m_data8, 0, sizeInBytes());
            markNotPlain();
        }
        if (!staysLockedInRAM) moveToVRAM();
        return;
    }
    if (staysLockedInRAM) {
        if (allocateRAMPixels()) fillRAMWithPlainColor();
        return;
    }
    // The fill below writes every pixel: a recycled texture serves as well as fresh memory.
    if (!takeRecycledTexture() && !createTextureAndFramebuffer()) {
        m_swapped = true;   // the plain colour still describes the pixels; a later access tries again
        return;
    }
    fillWithColor(m_plainColor.value_or(TavColor::clear()));
}

void TavStorage2::unswapIfNecessary()
{
    if (m_swapped) {
        unswap();
        // Work done while unswapping may have chosen this very storage again (its stamp is old).
        if (m_swapped) unswap();
    }
    touch();
}

void TavStorage2::fillRAMWithPlainColor()
{
    if (!m_plainColor || !m_data8) return;
    const TavColor& c = *m_plainColor;
    const auto to8 = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    const uint8_t rgba[4] = {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
    // One-component storages hold the colour's alpha, as the GPU fill does.
    uint8_t pixel[16] = {};
    if (m_format == 5) std::memcpy(pixel, rgba, 4);
    else TavPixelTools::convertFromToSrcDstRGBMode(5, int(m_format), rgba, pixel, 1.0f, 1.0f, 1.0f, 1);
    writePixelInBox(pixel, 0, 0, width(), height());
}

// ------------------------------------------------------------------------------------------
// Plain colour and flags

void TavStorage2::markPlain()
{
    m_plainColor = TavColor::clear();
    m_cachedContentBounds = TavRect::null();
}

void TavStorage2::markNotPlain()
{
    m_plainColor.reset();
    m_cachedContentBounds.reset();
}

bool TavStorage2::isEmpty() const { return m_plainColor && m_plainColor->a == 0; }

void TavStorage2::setDirty(bool dirty)
{
    m_dirty = dirty;
    if (dirty) m_mipmapDirty = true;
    invalidateCornerPixels();
}

void TavStorage2::fillWithColor(const TavColor& color)
{
    m_plainColor = color;
    // A bounds answer cached before the fill no longer describes the pixels.
    m_cachedContentBounds = color.a == 0 ? TavRect::null() : TavRect(0, 0, width(), height());
    if (m_swapped) return;
    // RAM pixels are what the next unlock or upload writes back, so they take the fill too.
    if (m_data8) {
        fillRAMWithPlainColor();
        if (m_framebuffer == kNoGLObject) return;
    }
    loadToVRAMForWriting();
    if (m_framebuffer == kNoGLObject) return;   // no texture could be made; the plain colour stands
    TavGPUContext::sharedContext().bindFramebufferWithSizeWithTexture(framebuffer(), m_size, texture());
    if (m_componentsPerPixel == 1) gl().glClearColor(GLfloat(color.a), GLfloat(color.a), GLfloat(color.a), GLfloat(color.a));
    else gl().glClearColor(GLfloat(color.r), GLfloat(color.g), GLfloat(color.b), GLfloat(color.a));
    gl().glClear(GL_COLOR_BUFFER_BIT);
}

void TavStorage2::updatePlainColor()
{
    if (m_forceNotCheckingPlainColor) return;
    if (m_format < 1 || m_format > 7 || m_format == 4) return;
    const TavStorageLock lock(*this, TavStorageLock::Kind::Read);
    if (lock.hasPixels()) updatePlainColorFromRows(m_data8, m_bytesPerRow);
}

void TavStorage2::updatePlainColorFromRows(const uint8_t* rows, int32_t bytesPerRow)
{
    if (m_forceNotCheckingPlainColor) return;
    if (m_format < 1 || m_format > 7 || m_format == 4) return;
    const int w = width(), h = height(), bpr = bytesPerRow;
    bool visible = false;
    switch (m_format) {
    case 1: visible = anyAlphaInRows<uint8_t>(rows, w, h, bpr, 1, 0, [](uint8_t a) { return a != 0; }); break;
    case 5: visible = anyAlphaInRows<uint8_t>(rows, w, h, bpr, 4, 3, [](uint8_t a) { return a != 0; }); break;
    case 3: visible = anyAlphaInRows<uint16_t>(rows, w, h, bpr, 2, 0, [](uint16_t a) { return a != 0; }); break;
    case 7: visible = anyAlphaInRows<uint16_t>(rows, w, h, bpr, 8, 6, [](uint16_t a) { return a != 0; }); break;
    case 2: visible = anyAlphaInRows<uint16_t>(rows, w, h, bpr, 2, 0, halfAlphaCounts); break;
    case 6: visible = anyAlphaInRows<uint16_t>(rows, w, h, bpr, 8, 6, halfAlphaCounts); break;
    }
    if (visible) markNotPlain();
    else markPlain();
}

// ------------------------------------------------------------------------------------------
// Geometry and identity

void TavStorage2::setTiledBuffer(const std::shared_ptr<TavTiledBuffer>& buffer)
{
    m_tiledBuffer = buffer;
    m_bufferPendingGeometry = buffer ? buffer->pendingGeometry() : nullptr;
}

void TavStorage2::updateTiledBufferGeometry() const
{
    // Most queries find nothing to do, which the shared flags tell without holding the buffer.
    if (m_bufferPendingGeometry && !m_bufferPendingGeometry->any()) return;
    if (const std::shared_ptr<TavTiledBuffer> buffer = tiledBuffer()) buffer->updateTileDataIfNecessary();
}

TavRect TavStorage2::rectInDocumentSpace() const
{
    updateTiledBufferGeometry();
    return m_rectInDocumentSpace;
}

TavRect TavStorage2::untrimmedRectInDocumentSpace() const
{
    updateTiledBufferGeometry();
    return m_untrimmedRectInDocumentSpace;
}

TavRect TavStorage2::textureCoords() const
{
    updateTiledBufferGeometry();
    return m_textureCoords;
}

void TavStorage2::setRectInDocumentSpace(const TavRect& r)
{
    m_rectInDocumentSpace = r;
    m_rectInPixels = TavMipmapBuffer::rectInPixelsForRectInLevel(r, m_level);
}

void TavStorage2::setUntrimmedRectInDocumentSpace(const TavRect& r)
{
    m_untrimmedRectInDocumentSpace = r;
    m_untrimmedRectInPixels = TavMipmapBuffer::rectInPixelsForRectInLevel(r, m_level);
}

bool TavStorage2::isVisible() const
{
    const TavRect coords = textureCoords();
    return coords.size.width > 0 && coords.size.height > 0;
}

bool TavStorage2::isFullyVisible() const { return textureCoords() == TavRect(0, 0, 1, 1); }

bool TavStorage2::isMono() const { return m_componentsPerPixel == 1 && (m_format <= 4 || m_format == 17); }

QString TavStorage2::md5String()
{
    const TavStorageLock lock(*this, TavStorageLock::Kind::ReadAndWrite);
    if (!lock.hasPixels()) return {};
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(m_data8, qsizetype(sizeInBytes())), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex().toUpper());
}

QString TavStorage2::md5ExtString() { return md5String() + QStringLiteral("_%1x%2").arg(width()).arg(height()); }

QString TavStorage2::dataLog1() const
{
    if (m_data8) return QStringLiteral("C[") + dataLogValues(m_data8) + QStringLiteral("]");
    uint8_t pixel[16] = {};
    readBackPixel(0, 0, pixel);
    return QStringLiteral("G[") + dataLogValues(pixel) + QStringLiteral("] empty=%1 ").arg(isEmpty() ? 1 : 0);
}

QString TavStorage2::description() const
{
    QString text = QStringLiteral("Storage %1").arg(m_identifier);
    text += QStringLiteral(" name: '%1'").arg(m_name);
    text += QStringLiteral(" loc: %1,%2").arg(m_location.x, 0, 'f', 0).arg(m_location.y, 0, 'f', 0);
    if (m_plainColor) text += QStringLiteral(" PLAIN ");
    if (m_swapped) text += QStringLiteral(" pix: SWAPPED");
    else if (isLocked()) text += QStringLiteral(" pix: LOCKED ") + dataLog1();
    else text += QStringLiteral(" pix: ") + dataLog1();
    return text;
}
