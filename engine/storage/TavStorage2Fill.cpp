// Whole-storage pixel edits: clearing, filling, format conversion, premultiplication and hard
// edges. Each edit records a plain colour only (swapped storages), clears the framebuffer, or
// loops over the RAM pixels.

#include "engine/storage/TavStorage2.h"

#include "engine/gpu/TavConvertOne8ToRGBAOperation.h"
#include "engine/gpu/TavConvertRGBAToOne8Operation.h"
#include "engine/gpu/TavCopyAndDemultiplyOperation.h"
#include "engine/gpu/TavCopyAndPremultiplyOperation.h"
#include "engine/gpu/TavFillAndPackOperation.h"
#include "engine/gpu/TavInvertMonoOperation.h"
#include "engine/gpu/TavMakeOpaqueOperation.h"
#include "engine/gpu/TavMatchColorProfileOperation.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavHalf.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavWriter.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavParallel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double unit(double v) { return v > 0 ? std::min(v, 1.0) : 0.0; }   // NaN gives 0

// The colour as one pixel of the format, as a rectangle fill writes it: one-component formats
// take the alpha truncated, RGBA formats every component rounded half away from zero, half
// floats the truncated binary16. False for formats that hold no colour.
bool encodeFillPixel(const TavColor& color, int64_t format, uint8_t* pixel)
{
    // Clamping to 0..1 comes first because converting an out-of-range double to an integer type is
    // undefined; after it each product below fits its component.
    const double c[4] = {unit(color.r), unit(color.g), unit(color.b), unit(color.a)};
    const auto put16 = [pixel](int i, uint16_t v) { std::memcpy(pixel + 2 * i, &v, 2); };
    switch (format) {
    // The cast truncates where case 5 rounds: an alpha of 0.5 is 127.5 before conversion, so it
    // becomes 127 here and 128 in an RGBA pixel.
    case 1: pixel[0] = uint8_t(c[3] * 255.0); return true;
    case 2: put16(0, TavHalf::fromDouble(c[3])); return true;
    case 3: put16(0, uint16_t(c[3] * 65535.0)); return true;
    case 5:
        for (int i = 0; i < 4; ++i) pixel[i] = uint8_t(std::lround(c[i] * 255.0));
        return true;
    case 6:
        for (int i = 0; i < 4; ++i) put16(i, TavHalf::fromDouble(c[i]));
        return true;
    case 7:
        for (int i = 0; i < 4; ++i) put16(i, uint16_t(std::lround(c[i] * 65535.0)));
        return true;
    default: return false;
    }
}

// Storages up to this size can be cleared by an upload of zeros, kept for the purpose.
constexpr size_t kUploadedClearBytes = size_t(4) << 20;

// Zero bytes to upload over a texture, at least `size` of them; main thread only, like GL.
const uint8_t* zeroBytes(size_t size)
{
    // The buffer grows to the largest size asked for and is kept. A later, larger request may move
    // it, so use the returned pointer at once and don't store it.
    static std::vector<uint8_t> zeros;
    if (zeros.size() < size) zeros.assign(size, 0);
    return zeros.data();
}

// These are the same formats encodeFillPixel can write; 4 and anything outside 1 to 7 are refused.
bool isWorkingFormat(int64_t format) { return format >= 1 && format <= 7 && format != 4; }

// Runs a new operation of the class, named, from `input` over the whole of `output`.
template <class T>
std::shared_ptr<TavOperation2> runOperation(const QString& name, const std::shared_ptr<TavStorage2>& input,
                                            const std::shared_ptr<TavStorage2>& output, const QVariantMap& parameters = {})
{
    // Both rects are taken from the output, so the input is expected to have the same size. Input
    // and output may be one storage, as in fillAndPackWithColor.
    const std::shared_ptr<T> operation = TavOperation2::createOperation<T>();
    operation->setName(name);
    for (auto it = parameters.begin(); it != parameters.end(); ++it) operation->setParameterForName(it.value(), it.key());
    operation->setInputStorage1(input);
    operation->setOutputStorage(output);
    const TavRect whole(0, 0, output->width(), output->height());
    operation->setInputRect(whole);
    operation->setOutputRect(whole);
    operation->process();
    return operation;
}

QVariantMap colorParameters(const TavColor& color)
{
    return {{QStringLiteral("inputAlpha"), color.a}, {QStringLiteral("inputColor"), QVariant::fromValue(color)}};
}

}  // namespace

// ------------------------------------------------------------------------------------------
// Clear and fill

void TavStorage2::clear()
{
    // For a swapped storage this record is the whole edit. It also has to come before the packed
    // branch below, where fillAndPackWithColor saves the recorded colour and puts it back after
    // its pass.
    markPlain();
    if (m_swapped) return;
    if (!m_data8) {
        if (m_halfPacked) {
            loadToVRAMForWriting();
            fillAndPackWithColor(TavColor::clear());
            clearUselessAreas();
        } else {
            fillWithColor(TavColor::clear());
        }
        return;
    }
    // Only the pixels of each row are zeroed, m_bytesPerRow apart; the padding after them is left
    // as it is.
    const size_t rowBytes = size_t(width()) * size_t(m_bytesPerPixel);
    for (int y = 0; y < height(); ++y) std::memset(m_data8 + size_t(y) * size_t(m_bytesPerRow), 0, rowBytes);
}

void TavStorage2::clearByUpload()
{
    const int32_t rowBytes = fixBytesPerRow(width() * m_bytesPerPixel);
    const size_t bytes = size_t(rowBytes) * size_t(height());
    // The upload needs a storage whose pixels are in a plain texture: not swapped, without RAM
    // pixels and not half packed. The size test is inclusive, so 1024 x 1024 pixels of 4 bytes in
    // unpadded rows, exactly 4 MiB, still qualify.
    const bool uploadable = !m_swapped && !m_data8 && !m_halfPacked && bytes <= kUploadedClearBytes;
    // The short circuit keeps zeroBytes from growing its lasting buffer past the limit. A refused
    // upload falls back to clear(), which records the colour itself.
    if (!uploadable || !writeBoxFrom(0, 0, width(), height(), zeroBytes(bytes), rowBytes)) {
        clear();
        return;
    }
    markPlain();
}

void TavStorage2::clearInRect(const TavRect& rect) { fillWithColorInRect(TavColor::clear(), rect); }

void TavStorage2::fillWithColorInRect(const TavColor& color, const TavRect& rect)
{
    const TavRect whole(0, 0, width(), height());
    const TavRect r = rect.intersection(whole);
    // A rect that covers the storage becomes a whole fill, which needs no lock here and no pixel
    // loop.
    if (r == whole) {
        fillWithColor(color);
        return;
    }
    uint8_t pixel[16] = {};
    // An empty intersection or a format without a colour encoding leaves the storage untouched.
    // Testing this before taking the lock avoids bringing pixels into RAM for nothing.
    if (r.isEmpty() || !encodeFillPixel(color, m_format, pixel)) return;
    const TavStorageLock lock(*this, TavStorageLock::Kind::ReadAndWrite);
    if (lock.hasPixels()) writePixelInBox(pixel, int(r.minX()), int(r.minY()), int(r.width()), int(r.height()));
}

// Needs m_data8 to be present and the box to lie inside the storage: nothing is clipped here, and
// fillWithColorInRect has already intersected its rect.
void TavStorage2::writePixelInBox(const uint8_t* pixel, int x0, int y0, int boxWidth, int boxHeight)
{
    if (boxWidth <= 0 || boxHeight <= 0) return;
    const size_t bpp = size_t(m_bytesPerPixel), rowBytes = size_t(boxWidth) * bpp, stride = size_t(m_bytesPerRow);
    uint8_t* first = m_data8 + size_t(y0) * stride + size_t(x0) * bpp;
    // The first row by doubling what is written, every later row one copy of it: a handful of
    // block copies instead of one call per pixel.
    std::memcpy(first, pixel, bpp);
    // Each copy is no longer than what is already written, so source and destination can't
    // overlap. For 5 pixels of 4 bytes the copies are 4, 8 and then the remaining 4 bytes, which
    // makes 20.
    for (size_t filled = bpp; filled < rowBytes; filled *= 2) std::memcpy(first + filled, first, std::min(filled, rowBytes - filled));
    for (int y = 1; y < boxHeight; ++y) std::memcpy(first + size_t(y) * stride, first, rowBytes);
}

// ------------------------------------------------------------------------------------------
// Format conversion

void TavStorage2::setFormatAndDerivedSizes(int64_t format)
{
    // Changes the description only and converts no pixels, so it suits a storage that is just a
    // recorded colour. The row size comes last because it uses the new m_bytesPerPixel.
    m_format = format;
    m_bytesPerPixel = TavPixelTools::bytesPerPixel(int(format));
    m_componentsPerPixel = TavPixelTools::componentsPerPixel(int(format));
    m_bytesPerRow = fixBytesPerRow(width() * m_bytesPerPixel);
}

void TavStorage2::convertToFormat(int64_t format) { convertToFormatWithColorAlphaOnly(format, TavColor::black(), false); }

void TavStorage2::convertToFormatWithColorAlphaOnly(int64_t format, const TavColor& color, bool alphaOnly)
{
    if (format == m_format) return;
    // A swapped plain storage is described by its colour, which doesn't depend on the format, so
    // new sizes are enough and nothing is loaded.
    if (m_plainColor && m_swapped) {
        setFormatAndDerivedSizes(format);
        return;
    }
    // Two conversions have a GPU pass: 5 to 1 taking alpha, and 1 to 5 without the alpha flag.
    // Every other pair goes through RAM and is then moved back to the texture.
    if (m_format == 5 && format == 1 && alphaOnly) {
        fastConvertFrom32RGBAtoOneComponent8();
        return;
    }
    if (m_format == 1 && format == 5 && !alphaOnly) {
        fastConvertFromOneComponent8to32RGBAWithColor(color);
        return;
    }
    if (!convertRAMPixelsToFormat(format, color, alphaOnly ? 1 : 0)) return;
    moveToVRAM();
    updatePlainColor();
}

void TavStorage2::convertRGBAToMonoUsingAlphaOnlyUse8BitOnlyWithBgColor(bool alphaOnly, bool use8BitOnly,
                                                                         const TavColor& background)
{
    // The 16-bit target is chosen only when the source already has the best 16-bit RGBA format. A
    // format 5 storage therefore becomes format 1 even when use8BitOnly is false.
    const int64_t target = !use8BitOnly && m_format == TavPixelTools::bestRGBA16bitFormat()
                               ? TavPixelTools::bestOneComponent16bitFormat()
                               : 1;
    convertToFormatWithColorAlphaOnly(target, background, alphaOnly);
}

void TavStorage2::convertMonoToRGBAWithColorUse8BitOnlyOpaque(const TavColor& color, bool use8BitOnly, bool opaque)
{
    if (!isMono()) return;
    const int64_t target = !use8BitOnly && m_format == TavPixelTools::bestOneComponent16bitFormat()
                               ? TavPixelTools::bestRGBA16bitFormat()
                               : 5;
    // `opaque` travels as the alphaOnly argument. An opaque 1 to 5 conversion thus misses the GPU
    // pass and is done in RAM with mode 1.
    convertToFormatWithColorAlphaOnly(target, color, opaque);
}

void TavStorage2::convertFrom32RGBAtoOneComponent8RAM()
{
    if (m_format == 1) return;
    if (m_plainColor && m_swapped) {
        setFormatAndDerivedSizes(1);
        return;
    }
    // Unlike convertToFormatWithColorAlphaOnly, this doesn't move the result to the texture
    // afterwards. The outcome isn't reported; after a failure m_format still has its old value.
    convertRAMPixelsToFormat(1, TavColor::white(), 1);
}

bool TavStorage2::convertRAMPixelsToFormat(int64_t format, const TavColor& color, int mode)
{
    // Both formats are checked before moveToRAM, so an unsupported pair returns without moving any
    // pixels.
    if (!isWorkingFormat(m_format) || !isWorkingFormat(format)) return false;
    moveToRAM();
    if (!m_data8) return false;
    // A locked copy's texture holds the old format; the converted bytes replace it.
    cleanupVRAMContent();
    const int w = width(), h = height();
    const size_t s = size_t(m_bytesPerPixel), S = size_t(m_bytesPerRow);
    const size_t d = size_t(TavPixelTools::bytesPerPixel(int(format)));
    const size_t D = size_t(fixBytesPerRow(int(size_t(w) * d)));
    // The lambda captures by reference on purpose: it must see the m_data8 that resizeRAMPixels
    // may replace, and the old m_format, which is why the fields are updated only after the loops.
    const auto convert = [&](int x, int y) {
        TavPixelTools::convertFromToSrcDstRGBMode(int(m_format), int(format), m_data8 + size_t(y) * S + size_t(x) * s,
                                                  m_data8 + size_t(y) * D + size_t(x) * d, float(color.r),
                                                  float(color.g), float(color.b), mode);
    };
    if (S < D) {
        // Growing rows: enlarge first, then convert from the end so no source is overwritten unread.
        if (!resizeRAMPixels(uint64_t(h) * D)) return false;
        // With rows growing from 8 to 16 bytes, row 1 moves from byte 8 to byte 16 before row 0
        // spreads over bytes 0 to 15. Going forwards, row 0 would overwrite row 1 before it was
        // read.
        for (int y = h - 1; y >= 0; --y)
            for (int x = w - 1; x >= 0; --x) convert(x, y);
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) convert(x, y);
    }
    // Row padding must not keep stale bytes of the old layout.
    for (int y = 0; y < h; ++y) std::memset(m_data8 + size_t(y) * D + size_t(w) * d, 0, D - size_t(w) * d);
    // The result can be ignored: if shrinking fails, the larger buffer stays with the converted
    // pixels in it, and resizeRAMPixels has restored its recorded size.
    if (D < S) resizeRAMPixels(uint64_t(h) * D);
    // From here the fields describe the new layout. The early returns above leave them alone, so
    // they still match the unconverted pixels.
    m_bytesPerRow = int32_t(D);
    m_bytesPerPixel = int32_t(d);
    m_componentsPerPixel = TavPixelTools::componentsPerPixel(int(format));
    m_format = format;
    return true;
}

bool TavStorage2::resizeRAMPixels(uint64_t bytes)
{
    const uint64_t oldBytes = m_mallocSizeInBytes;
    // The manager reads the storage around the change of m_mallocSizeInBytes: storageWillCleanup
    // must see the old size and storageWillRealloc the new one, or its accounting drifts.
    TavStorageManager::sharedInstance().storageWillCleanup(*this);
    m_mallocSizeInBytes = bytes;
    TavStorageManager::sharedInstance().storageWillRealloc(*this);
    TavStorageManager::sharedInstance().freeMemory(bytes);
    // The result goes into its own variable because realloc keeps the old block when it returns
    // null; assigning it straight to m_data8 would lose that block. After success, earlier
    // pointers into the pixels are invalid.
    auto* resized = static_cast<uint8_t*>(std::realloc(m_data8, size_t(bytes)));
    if (!resized) {
        // The old buffer is still ours: charge it again and leave the pixels as they were.
        TavStorageManager::sharedInstance().storageWillCleanup(*this);
        m_mallocSizeInBytes = oldBytes;
        TavStorageManager::sharedInstance().storageWillAlloc(*this);
        TavBreadcrumbs::leave(QStringLiteral("storage %1: resizing the pixels to %2 bytes failed")
                                  .arg(m_identifier).arg(bytes));
        return false;
    }
    m_data8 = resized;
    return true;
}

// ------------------------------------------------------------------------------------------
// Alpha edits in RAM

void TavStorage2::removePremultiplication()
{
    if (isEmpty() || m_format != 5) return;
    const TavStorageLock lock(*this, TavStorageLock::Kind::ReadAndWrite);
    if (!lock.hasPixels()) return;
    for (int y = 0; y < height(); ++y) {
        uint8_t* p = m_data8 + size_t(y) * size_t(m_bytesPerRow);
        for (int x = 0; x < width(); ++x, p += 4) {
            const unsigned a = p[3];
            // A fully transparent pixel has no colour to recover, and dividing by its alpha would
            // be a division by zero.
            if (a == 0) continue;
            // The division truncates and the result is capped. Colour 64 with alpha 128 gives
            // 16320 / 128 = 127, while colour 200 with alpha 100 would give 510 and is stored as
            // 255.
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::min(unsigned(p[c]) * 255u / a, 255u));
        }
    }
}

void TavStorage2::makeHardEdges()
{
    if (isEmpty() || (m_format != 1 && m_format != 5)) return;
    const TavStorageLock lock(*this, TavStorageLock::Kind::ReadAndWrite);
    if (!lock.hasPixels()) return;
    const TavNearestSampler reader(*this);
    TavWriter writer(*this);
    const int w = width();
    // Each pixel is read and written at its own position, so no row depends on another and the
    // rows can run in parallel under the one lock.
    TavParallel::apply(size_t(height()), [&](size_t row) {
        const int y = int(row);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = reader.getPixelAt(x, y);
            // The top byte is the one made hard: 127 becomes 0 and 128 becomes 255. The lower 24
            // bits are kept, even where the top byte becomes 0.
            writer.storePixel((p & 0xFFFFFFu) | ((p >> 24) >= 128 ? 0xFF000000u : 0u), x, y);
        }
    });
}

// ------------------------------------------------------------------------------------------
// GPU passes

void TavStorage2::processIntoScratchAndCopyBack(TavOperation2& operation)
{
    // The pass draws into a scratch storage of the same size and format, so it doesn't sample the
    // texture it is writing. Callers set the name, parameters and any auxiliary storage
    // beforehand, because the operation is run here.
    const std::shared_ptr<TavStorage2> scratch = createWithSizeColorFormat(m_size, TavColor::clear(), m_format);
    operation.setInputStorage1(shared_from_this());
    operation.setOutputStorage(scratch);
    const TavRect whole(0, 0, width(), height());
    operation.setInputRect(whole);
    operation.setOutputRect(whole);
    operation.process();
    scratch->copyTo(*this);
    scratch->cleanup();
    // The scratch has been cleaned up by now, after its pixels were copied back, so the operation
    // must not go on referring to it or to this storage.
    operation.setInputStorage1(nullptr);
    operation.setOutputStorage(nullptr);
}

void TavStorage2::fillAndPackWithColor(const TavColor& color)
{
    loadToVRAMForWriting();
    // The pass marks its output not plain; what the storage recorded before stays.
    const std::optional<TavColor> plain = m_plainColor;
    const std::optional<TavRect> bounds = m_cachedContentBounds;
    const std::shared_ptr<TavStorage2> self = shared_from_this();
    // This pass runs in place, with the storage as both input and output, instead of going through
    // a scratch.
    runOperation<TavFillAndPackOperation>(QStringLiteral("Storage Fill Pack Operation"), self, self, colorParameters(color));
    m_plainColor = plain;
    m_cachedContentBounds = bounds;
}

void TavStorage2::makeOpaqueWithColor(const TavColor& color)
{
    const auto operation = TavOperation2::createOperation<TavMakeOpaqueOperation>();
    operation->setName(QStringLiteral("Storage Make Opaque Operation"));
    const QVariantMap parameters = colorParameters(color);
    // The parameters are set by hand because runOperation would also process at once, while this
    // pass needs the scratch storage of processIntoScratchAndCopyBack.
    for (auto it = parameters.begin(); it != parameters.end(); ++it) operation->setParameterForName(it.value(), it.key());
    processIntoScratchAndCopyBack(*operation);
}

void TavStorage2::fastConvertFrom32RGBAtoOneComponent8()
{
    moveToVRAM();
    // The result has another pixel format, so it can't be drawn into the existing texture. No
    // initial colour is given because the pass covers the whole output.
    const std::shared_ptr<TavStorage2> converted = createWithSizeColorFormat(m_size, std::nullopt, 1);
    runOperation<TavConvertRGBAToOne8Operation>(QStringLiteral("fastConvertFrom32RGBAtoOneComponent8"), shared_from_this(),
                                                converted);
    adoptTextureOf(*converted);
}

void TavStorage2::fastConvertFromOneComponent8to32RGBAWithColor(const TavColor& color)
{
    // The pass takes this storage as its input texture, so pixels that are in RAM have to be moved
    // there first.
    moveToVRAM();
    const std::shared_ptr<TavStorage2> converted = createWithSizeColorFormat(m_size, std::nullopt, 5);
    runOperation<TavConvertOne8ToRGBAOperation>(QStringLiteral("fastConvertFromOneComponent8to32RGBA"),
                                                shared_from_this(), converted,
                                                {{QStringLiteral("color"), QVariant::fromValue(color)}});
    adoptTextureOf(*converted);
}

void TavStorage2::invert()
{
    std::shared_ptr<TavOperation2> operation;
    // One-component storages have their own inversion, created directly; the RGBA one is looked up
    // in the registry by name.
    if (m_componentsPerPixel == 1) operation = TavOperation2::createOperation<TavInvertMonoOperation>();
    else operation = TavOperationRegistry::createRequiredOperationWithName(QStringLiteral("TavInvertOperation"));
    operation->setName(QStringLiteral("Storage Invert Operation"));
    processIntoScratchAndCopyBack(*operation);
}

std::shared_ptr<TavStorage2> TavStorage2::premultipliedStorage()
{
    // With one component there is no colour to multiply, so the caller gets this same storage and
    // not a copy. Editing the result then edits the original.
    if (m_componentsPerPixel == 1) return shared_from_this();
    std::shared_ptr<TavStorage2> result = createWithSizeColorFormat(m_size, TavColor::clear(), m_format);
    result->setName(m_name);
    runOperation<TavCopyAndPremultiplyOperation>(QStringLiteral("Copy And Premultiply"), shared_from_this(), result);
    return result;
}

std::shared_ptr<TavStorage2> TavStorage2::demultipliedStorage()
{
    // Here the result is a new storage for every format, including the one-component ones that
    // premultipliedStorage returns as they are.
    std::shared_ptr<TavStorage2> result = createWithSizeColorFormat(m_size, TavColor::clear(), m_format);
    result->setName(m_name);
    runOperation<TavCopyAndDemultiplyOperation>(QStringLiteral("Copy And Demultiply"), shared_from_this(), result);
    return result;
}

void TavStorage2::premultiplyStorageToDestStorage(TavStorage2& destination)
{
    TavOperation2& operation = *premultiplyOperation();
    operation.setInputStorage1(shared_from_this());
    operation.setOutputStorage(destination.shared_from_this());
    // The destination's size sets both rects, so the source is read over that same extent and
    // should match it in size.
    const TavRect whole(0, 0, destination.width(), destination.height());
    operation.setInputRect(whole);
    operation.setOutputRect(whole);
    operation.process();
}

void TavStorage2::applyLUTFilterWithStorage(TavStorage2& lookupTable)
{
    const auto operation = TavOperation2::createOperation<TavMatchColorProfileOperation>();
    operation->setName(QStringLiteral("Lookup Table Filter"));
    operation->setAuxStorage(lookupTable.shared_from_this());
    // Linear filtering blends neighbouring table entries, so colours that fall between two entries
    // don't snap to one of them.
    operation->setAuxFiltering(GL_LINEAR);
    processIntoScratchAndCopyBack(*operation);
}
