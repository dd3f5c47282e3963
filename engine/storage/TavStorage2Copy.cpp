// Moving pixels from one storage into another, or into a new buffer of the same storage:
// whole-storage copies, edge replication and transparent borders.

#include "engine/storage/TavStorage2.h"

#include "engine/gpu/TavCopyAndPremultiplyOperation.h"
#include "engine/gpu/TavCopyPackOperation.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/storage/TavPixelMemory.h"
#include "engine/storage/TavPixelRowConverter.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavException.h"

#include <QOpenGLContext>
#include <QVariant>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>
#include <vector>

namespace {

std::string classNameOf(const TavStorage2& storage)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(storage).name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : typeid(storage).name();
    std::free(name);
    return result;
}

// A copy operation of the class, named and given "inputAlpha" 1.
template <class T>
std::shared_ptr<TavOperation2> makeSharedOperation(const char* name)
{
    std::shared_ptr<TavOperation2> made = TavOperation2::createOperation<T>();
    made->setName(QString::fromLatin1(name));
    made->setParameterForName(1.0, QStringLiteral("inputAlpha"));
    return made;
}

// Whether the context copies between textures without drawing (core since 4.3); the answer of
// the first context made current holds for the process.
bool driverCopiesTextures()
{
    static const bool copies = [] {
        const QOpenGLContext* context = QOpenGLContext::currentContext();
        return context && (context->format().version() >= qMakePair(4, 3) || context->hasExtension("GL_ARB_copy_image"));
    }();
    return copies;
}

// Bytes reused by every narrowing copy (main thread only, like the GL calls around them), so a
// commit of many tiles faults fresh memory in once instead of once a tile.
uint8_t* narrowingScratch(std::vector<uint8_t>& bytes, size_t size)
{
    if (bytes.size() < size) bytes.resize(size);
    return bytes.data();
}

// Whether a copy keeps the source's pixels as they are: into another storage of the same format
// and size, neither of them holding packed halves.
bool keepsPixelsAsTheyAre(const TavStorage2& source, const TavStorage2& destination)
{
    return &destination != &source && destination.format() == source.format() && destination.size() == source.size() &&
           !source.halfPacked() && !destination.halfPacked();
}

// Draws the whole source into inputRect of the destination, whose pixels are outputRect.
void drawInto(TavOperation2& operation, const std::shared_ptr<TavStorage2>& source,
              const std::shared_ptr<TavStorage2>& destination, const TavRect& inputRect)
{
    operation.setInputStorage1(source);
    operation.setOutputStorage(destination);
    operation.setInputRect(inputRect);
    operation.setOutputRect(TavRect(0, 0, destination->width(), destination->height()));
    operation.process();
    // The operation is shared by the whole process: holding on to the pair would keep them alive
    // after their owners let go (an undo step's tile copy outliving the step).
    operation.setInputStorage1(nullptr);
    operation.setOutputStorage(nullptr);
}

}  // namespace

// ------------------------------------------------------------------------------------------
// Shared operations

// The shared operations live until the process ends (never released, as GL may be gone by then).
const std::shared_ptr<TavOperation2>& TavStorage2::copyOperation() const
{
    static const auto* const operation =
        new std::shared_ptr<TavOperation2>(makeSharedOperation<TavPassthroughOperation>("Storage Copy Operation"));
    return *operation;
}

const std::shared_ptr<TavOperation2>& TavStorage2::pixelBufferCopyOperation() const
{
    static const auto* const operation =
        new std::shared_ptr<TavOperation2>(makeSharedOperation<TavPassthroughOperation>("Pixel Buffer Copy Operation"));
    return *operation;
}

const std::shared_ptr<TavOperation2>& TavStorage2::copyPackOperation() const
{
    static const auto* const operation =
        new std::shared_ptr<TavOperation2>(makeSharedOperation<TavCopyPackOperation>("Copy Pack Operation"));
    return *operation;
}

const std::shared_ptr<TavOperation2>& TavStorage2::premultiplyOperation() const
{
    static const auto* const operation =
        new std::shared_ptr<TavOperation2>(makeSharedOperation<TavCopyAndPremultiplyOperation>("Premultiply Operation"));
    return *operation;
}

// ------------------------------------------------------------------------------------------
// Copies

void TavStorage2::copyTo(TavStorage2& destination) { copyToRect(destination, TavRect::null()); }

void TavStorage2::copyToRect(TavStorage2& destination, const TavRect& rect)
{
    if (isEmpty()) {
        destination.clear();
        destination.markPlain();
        return;
    }
    // Rows are copied byte for byte only into a destination of the same format and at least
    // this size; any other destination takes the GPU copy.
    const bool rowsFit = destination.m_format == m_format && destination.width() >= width() &&
                         destination.height() >= height();
    if (m_data8 && rowsFit) {
        const bool coversDestination = destination.width() == width() && destination.height() == height() &&
                                       destination.isFullyVisible();
        // A destination whose texture alone holds its pixels takes the rows in one upload.
        if (coversDestination && destination.overwriteFromRows(m_data8, m_bytesPerRow)) return;
        const TavStorageLock lock(destination, coversDestination ? TavStorageLock::Kind::Overwrite
                                                                  : TavStorageLock::Kind::ReadAndWrite);
        if (!lock.hasPixels()) return;
        const size_t rowBytes = size_t(width()) * size_t(m_bytesPerPixel);
        for (int y = 0; y < height(); ++y)
            std::memcpy(destination.m_data8 + size_t(y) * size_t(destination.m_bytesPerRow),
                        m_data8 + size_t(y) * size_t(m_bytesPerRow), rowBytes);
        destination.markNotPlain();
        return;
    }

    const TavRect whole(0, 0, destination.width(), destination.height());
    if (rect.isNull() || rect.intersection(whole) == whole) {
        // One colour copied whole is that colour everywhere: the destination is filled with it,
        // which needs neither the source's pixels (a swapped source stays swapped) nor a pass.
        if (m_plainColor && keepsPixelsAsTheyAre(*this, destination) && isFullyVisible() && destination.isFullyVisible()) {
            destination.fillWithColor(*m_plainColor);
            return;
        }
        if (copyTextureTo(destination)) return;
    }

    TavRect limit = rect;
    if (!isFullyVisible() || !destination.isFullyVisible()) {
        destination.loadToVRAMForWriting();
        destination.clear();
        if (copyVisibleTextureBoxTo(destination)) return;
        limit = TavRect::null();
    }
    TavOperation2& operation = *(destination.m_halfPacked ? copyPackOperation() : copyOperation());
    const TavRect savedCoords = destination.m_textureCoords;
    if (!limit.isNull()) {
        // Passes trimmed to the destination's texture coordinates then write only that part.
        const TavRect whole = limit.integral();
        const double dw = destination.width(), dh = destination.height();
        const TavRect coords(whole.origin.x / dw, whole.origin.y / dh, whole.size.width / dw, whole.size.height / dh);
        destination.m_textureCoords = savedCoords.intersection(coords);
    }
    drawInto(operation, shared_from_this(), destination.shared_from_this(), TavRect(0, 0, width(), height()));
    destination.m_textureCoords = savedCoords;
    destination.markNotPlain();
}

bool TavStorage2::copyTextureTo(TavStorage2& destination)
{
    if (!isFullyVisible() || !destination.isFullyVisible()) return false;
    return copyTextureBoxTo(destination, 0, 0, width(), height());
}

bool TavStorage2::copyVisibleTextureBoxTo(TavStorage2& destination)
{
    if (TavOperation2::processingClip()) return false;
    // The pixels the copy pass writes: those whose centres lie in the destination's visible part
    // where passes into it are trimmed to that part, else all of them.
    const bool trimmed = destination.forceGPUOperationTextureTrim() || (!destination.isAux() && destination.level() == 1);
    const TavRect visible = trimmed ? destination.textureCoords().intersection(TavRect(0, 0, 1, 1)) : TavRect(0, 0, 1, 1);
    const auto first = [](double edge) { return int(std::ceil(edge - 0.5)); };
    const int x0 = std::max(0, first(visible.minX() * width())), x1 = std::min(width(), first(visible.maxX() * width()));
    const int y0 = std::max(0, first(visible.minY() * height())), y1 = std::min(height(), first(visible.maxY() * height()));
    return copyTextureBoxTo(destination, x0, y0, x1 - x0, y1 - y0);
}

bool TavStorage2::copyTextureBoxTo(TavStorage2& destination, int x, int y, int boxWidth, int boxHeight)
{
    if (!keepsPixelsAsTheyAre(*this, destination)) return false;
    if (m_swapped || m_data8 || m_texture == kNoGLObject) return false;
    if (destination.m_data8 || (destination.m_swapped && destination.m_swapfileExists)) return false;
    TavGPUContext::useContext();
    if (!driverCopiesTextures()) return false;
    destination.loadToVRAMForWriting();
    if (destination.m_texture == kNoGLObject) return false;
    if (boxWidth > 0 && boxHeight > 0)
        TavGPUContext::sharedGL().glCopyImageSubData(textureToRead(), GL_TEXTURE_2D, 0, x, y, 0, destination.texture(), GL_TEXTURE_2D, 0, x, y, 0,
                                                     boxWidth, boxHeight, 1);
    touch();
    destination.markNotPlain();
    return true;
}

bool TavStorage2::handTextureTo(TavStorage2& destination)
{
    if (&destination == this || destination.m_format != m_format || destination.m_size != m_size) return false;
    if (m_halfPacked || destination.m_halfPacked || !isFullyVisible() || !destination.isFullyVisible()) return false;
    if (m_swapped || m_data8 || m_framebuffer == kNoGLObject || isLocked()) return false;
    if (!destination.m_swapped || destination.m_swapfileExists || destination.m_data8 || destination.m_framebuffer != kNoGLObject)
        return false;
    TavStorageManager::sharedInstance().storageWillUnswap(destination);
    destination.m_swapped = false;
    destination.moveTextureAndFramebufferFromStorage(*this);
    destination.markNotPlain();
    destination.touch();
    markNotPlain();
    invalidateCornerPixels();
    if (!takeRecycledTexture()) allocVRAM();
    return true;
}

bool TavStorage2::copyTextureNarrowedTo(TavStorage2& destination)
{
    constexpr int64_t kRGBA16 = 7, kRGBA8 = 5;
    if (&destination == this || m_format != kRGBA16 || destination.m_format != kRGBA8 || destination.m_size != m_size)
        return false;
    if (m_halfPacked || destination.m_halfPacked || !isFullyVisible() || !destination.isFullyVisible()) return false;
    if (m_swapped || m_data8 || m_texture == kNoGLObject) return false;
    if (destination.m_data8 || (destination.m_swapped && destination.m_swapfileExists)) return false;
    TavGPUContext::useContext();
    static std::vector<uint8_t> wideBytes, narrowBytes;
    const int w = width(), h = height();
    const int32_t wideRow = fixBytesPerRow(w * m_bytesPerPixel);
    const int32_t narrowRow = fixBytesPerRow(w * destination.m_bytesPerPixel);
    uint8_t* wide = narrowingScratch(wideBytes, size_t(wideRow) * size_t(h));
    uint8_t* narrow = narrowingScratch(narrowBytes, size_t(narrowRow) * size_t(h));
    if (!readBackBoxTo(0, 0, w, h, wide, wideRow)) return false;
    // On this thread: a tile narrows in less time than waking the workers takes on a busy machine.
    for (int y = 0; y < h; ++y) {
        TavPixelRowConverter::convertRow(int(kRGBA16), int(kRGBA8), wide + size_t(y) * size_t(wideRow),
                                         narrow + size_t(y) * size_t(narrowRow), w, 0, 0, 0, 0);
    }
    destination.loadToVRAMForWriting();
    if (!destination.writeBoxFrom(0, 0, w, h, narrow, narrowRow)) return false;
    destination.markNotPlain();
    destination.setCachedContentBounds(destination.scanBounds8(narrow, narrowRow, 0, false));
    return true;
}

void TavStorage2::copyAndPackTo(TavStorage2& destination)
{
    if (!isFullyVisible() || !destination.isFullyVisible()) {
        destination.m_halfPacked = true;
        destination.loadToVRAMForWriting();
        destination.clear();
    }
    drawInto(*copyPackOperation(), shared_from_this(), destination.shared_from_this(), TavRect(0, 0, width(), height()));
    destination.markNotPlain();
}

void TavStorage2::applyStorage(const std::shared_ptr<TavStorage2>& storage)
{
    if (!storage) return;
    const TavRect r = storage->rectInPixels().offsetBy(-m_untrimmedRectInPixels.origin.x, -m_untrimmedRectInPixels.origin.y);
    drawInto(*copyOperation(), storage, shared_from_this(), r);
}

// ------------------------------------------------------------------------------------------
// Edge replication

void TavStorage2::duplicateColumnWithContentXDupOriginXDupWidth(int contentX, int originX, int width)
{
    if (!m_data8) throw TavUnimplemented("duplicateColumnWithContentX in " + classNameOf(*this));
    const int x0 = std::max(originX, 0), x1 = std::min(originX + width, this->width());
    if (contentX < 0 || contentX >= this->width()) return;
    const size_t bpp = size_t(m_bytesPerPixel);
    for (int y = 0; y < height(); ++y) {
        uint8_t* row = m_data8 + size_t(y) * size_t(m_bytesPerRow);
        for (int x = x0; x < x1; ++x) std::memcpy(row + size_t(x) * bpp, row + size_t(contentX) * bpp, bpp);
    }
}

void TavStorage2::duplicateRowWithContentYDupOriginYDupHeight(int contentY, int originY, int height)
{
    if (!m_data8) throw TavUnimplemented("duplicateRowWithContentY in " + classNameOf(*this));
    if (contentY < 0 || contentY >= this->height()) return;
    const int y0 = std::max(originY, 0), y1 = std::min(originY + height, this->height());
    const uint8_t* source = m_data8 + size_t(contentY) * size_t(m_bytesPerRow);
    for (int y = y0; y < y1; ++y)
        if (y != contentY) std::memcpy(m_data8 + size_t(y) * size_t(m_bytesPerRow), source, size_t(width()) * size_t(m_bytesPerPixel));
}

// ------------------------------------------------------------------------------------------
// Borders

void TavStorage2::addBorder(int border)
{
    if (border <= 0) return;
    const int maximum = TavGPUContext::maxTextureSize();
    if (maximum > width() + 2 * border && maximum > height() + 2 * border) addBorderGpu(border);
    else addBorderCpu(border);
}

void TavStorage2::addBorderGpu(int border)
{
    if (border < 0) return;
    moveToVRAM();
    const std::shared_ptr<TavStorage2> grown = createWithSizeColorFormat(
        TavSize(width() + 2.0 * border, height() + 2.0 * border), std::nullopt, m_format);
    drawInto(*copyOperation(), shared_from_this(), grown, TavRect(border, border, width(), height()));
    adoptTextureOf(*grown);
}

void TavStorage2::adoptTextureOf(TavStorage2& other)
{
    cleanupContent();
    moveTextureAndFramebufferFromStorage(other);
    m_size = other.m_size;
    m_format = other.m_format;
    m_bytesPerRow = other.m_bytesPerRow;
    m_bytesPerPixel = other.m_bytesPerPixel;
    m_componentsPerPixel = other.m_componentsPerPixel;
    m_swapped = false;
    markNotPlain();
    other.cleanup();
}

bool TavStorage2::addBorderCpu(int border)
{
    if (border < 0) return false;
    const int64_t newWidth = int64_t(width()) + 2 * int64_t(border), newHeight = int64_t(height()) + 2 * int64_t(border);
    if (newWidth > int64_t(TavStorageManager::sharedInstance().maxImageSize()) ||
        newHeight > int64_t(TavStorageManager::sharedInstance().maxImageSize()))
        return false;
    const size_t bpp = size_t(m_bytesPerPixel);
    const int32_t stride = fixBytesPerRow(int(size_t(newWidth) * bpp));
    const uint64_t bytes = uint64_t(newHeight) * uint64_t(stride);
    uint8_t* data = nullptr;
    {
        const TavStorageLock lock(*this, TavStorageLock::Kind::Read);
        if (!lock.hasPixels()) return false;
        TavStorageManager::sharedInstance().freeMemory(bytes);
        data = TavPixelMemory::allocate(size_t(bytes));   // zeroed: the border is transparent
        if (!data) return false;
        for (int y = 0; y < height(); ++y)
            std::memcpy(data + size_t(y + border) * size_t(stride) + size_t(border) * bpp,
                        m_data8 + size_t(y) * size_t(m_bytesPerRow), size_t(width()) * bpp);
    }
    updateSizeWithSizeBytesPerRowData8(TavSize(double(newWidth), double(newHeight)), stride, data);
    return true;
}

// ------------------------------------------------------------------------------------------
// Resize

void TavStorage2::resizeToSizeDestAreaModeInterpolationFixHalf(TavSize size, TavStorage2& destination, bool areaMode,
                                                               bool interpolation, TavPoint fixHalf)
{
    const int w = width(), h = height();
    const float scale = float(std::min((size.width - fixHalf.x) / w, (size.height - fixHalf.y) / h));
    std::shared_ptr<TavStorage2> source = shared_from_this();
    std::shared_ptr<TavStorage2> blurred;
    if (areaMode && scale < 0.5f) {
        // A strong reduction first averages the pixels that fall on one destination pixel.
        const double radius = (1.0 / double(scale) - 2.0) * 0.5;
        const auto blur = TavOperationRegistry::createRequiredOperationWithName(QStringLiteral("TavBoxBlurOperation"));
        blur->setParameterForName(1, QStringLiteral("edgeMode"));
        // The blur scales its radius to the level of its input; these are pixels of this storage.
        blur->setParameterForName(std::ldexp(radius, std::max(level() - 1, 0)), QStringLiteral("radius"));
        const TavRect whole(0, 0, w, h);
        const auto scratch = [this] {
            const std::shared_ptr<TavStorage2> made = createWithSizeColorFormat(m_size, TavColor::clear(), m_format);
            made->setLevel(level());   // the second pass scales its radius as the first does
            return made;
        };
        const std::shared_ptr<TavStorage2> rows = scratch();
        blur->setParameterForName(1, QStringLiteral("phase"));
        drawInto(*blur, source, rows, whole);
        blurred = scratch();
        blur->setParameterForName(2, QStringLiteral("phase"));
        drawInto(*blur, rows, blurred, whole);
        rows->cleanup();
        source = blurred;
    }
    const double dw = destination.width(), dh = destination.height();
    const bool fixX = fixHalf.x > 0.01, fixY = fixHalf.y > 0.01;
    TavOperation2& copy = *copyOperation();
    copy.setFiltering(interpolation ? GL_LINEAR : GL_NEAREST);
    drawInto(copy, source, destination.shared_from_this(),
             TavRect(fixX ? 0.5 : 0, fixY ? 0.5 : 0, fixX ? dw - 1 : dw, fixY ? dh - 1 : dh));
    copy.setFiltering(GL_NEAREST);
    if (blurred) blurred->cleanup();
}

void TavStorage2::resizeWithScaleDest(float scale, TavStorage2& destination)
{
    const double sw = double(scale) * width(), sh = double(scale) * height();
    const double dw = destination.width(), dh = destination.height();
    // The larger ratio: the scaled picture covers the destination, but is never enlarged.
    const double k = std::min(dw / dh > sw / sh ? dw / sw : dh / sh, 1.0);
    TavOperation2& copy = *copyOperation();
    copy.setFiltering(GL_LINEAR);
    drawInto(copy, shared_from_this(), destination.shared_from_this(),
             TavRect((dw - sw * k) * 0.5, (dh - sh * k) * 0.5, sw * k, sh * k));
    copy.setFiltering(GL_NEAREST);
}
