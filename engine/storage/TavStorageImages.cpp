/*
 * Carries pixels between storages and QImage, and from storages to CMYK bytes or CMYK storages.
 * Exports start from copyOfPixels(), an 8-bit straight-alpha copy made under a read lock, so later
 * colour work does not touch the source. getCGImageWithColorSpaceTransparency() picks the kind of
 * result from the format and the profile; the getOSImage methods fill in defaults for scale,
 * profile and transparency and end up there. loadCGImage() goes the other way and converts the
 * image fully before it replaces any pixels. The two CMYK storage methods share one preparation
 * step and differ in how they treat alpha.
 */
#include "engine/storage/TavStorageImages.h"

#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavCMYKTransform.h"
#include "engine/storage/TavPixelRowConverter.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"

#include <QColorSpace>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace {

// The 8-bit working format a storage exports as, or 0 when it has no image form.
int exportFormat(int64_t format)
{
    // Formats 1 to 3 share the grey form and 5 to 7 the RGBA form, so 7 exports as 5. Others, such
    // as 4, 8 and the CMYK formats 11 and 12, give 0 and therefore no image.
    if (format == 1 || format == 2 || format == 3) return 1;
    if (format == 5 || format == 6 || format == 7) return 5;
    return 0;
}

// Rows of rowBytes bytes between buffers of different row lengths.
void copyRows(uint8_t* dst, size_t dstBytesPerRow, const uint8_t* src, size_t srcBytesPerRow, size_t rowBytes,
              int rows)
{
    // Copying by row is needed because QImage pads its lines to 4 bytes: a grey image 5 pixels
    // wide has 8-byte lines. rowBytes must fit in both row lengths.
    for (int y = 0; y < rows; ++y)
        std::memcpy(dst + size_t(y) * dstBytesPerRow, src + size_t(y) * srcBytesPerRow, rowBytes);
}

// The storage's pixels as an 8-bit image of its export format, straight alpha, sRGB.
QImage copyOfPixels(TavStorage2& storage)
{
    const int format = exportFormat(storage.format());
    if (format == 0 || storage.width() <= 0 || storage.height() <= 0) return {};
    // Held until the function returns, because both branches below read data8() directly.
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return {};
    QImage image(storage.width(), storage.height(), format == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGBA8888);
    if (image.isNull()) return {};
    // Equal formats need only a byte copy; the wider ones, such as 7 exported as 5, go through the
    // row converter.
    if (storage.format() == format) {
        copyRows(image.bits(), size_t(image.bytesPerLine()), storage.data8(), size_t(storage.bytesPerRow()),
                 size_t(storage.width()) * size_t(storage.bytesPerPixel()), storage.height());
    } else {
        TavPixelRowConverter::convertRows(int(storage.format()), format, storage.data8(), storage.bytesPerRow(),
                                          image.bits(), int(image.bytesPerLine()), storage.width(), storage.height(),
                                          0, 0, 0, 0);
    }
    if (format == 5) image.setColorSpace(QColorSpace::SRgb);
    return image;
}

// Straight-alpha RGBA composited over opaque white.
void flattenOverWhite(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            const unsigned a = p[3];
            // Adding 127 rounds to the nearest value: 100 at alpha 128 gives (12800 + 32385 + 127)
            // / 255 = 177. At alpha 0 the result is 255, plain white, whatever the colour was.
            for (int c = 0; c < 3; ++c) p[c] = uint8_t((p[c] * a + 255 * (255 - a) + 127) / 255);
            p[3] = 255;
        }
    }
}

// How the colours of straight-alpha RGBA look after printing with the CMYK profile: a copy of the
// pixels on the GPU filtered through the profile's colour cube. Alpha is kept.
QImage proofImage(QImage rgba, const QByteArray& cmykProfile)
{
    const auto copy = TavStorage2::createWithSizeColorFormat(TavSize(rgba.width(), rgba.height()), std::nullopt, 5);
    copy->allocRAM();
    if (!copy->data8()) {
        copy->cleanup();
        return {};
    }
    const size_t rowBytes = size_t(rgba.width()) * 4;
    copyRows(copy->data8(), size_t(copy->bytesPerRow()), rgba.constBits(), size_t(rgba.bytesPerLine()), rowBytes,
             rgba.height());
    // Marked and moved only after the copy, so that the filter works on the finished pixels.
    copy->markNotPlain();
    copy->moveToVRAM();
    const auto table = ColorProfileUtils::storageWithLookupTableWithColorSpaceTransformationToFinalSpace(cmykProfile, {});
    copy->applyLUTFilterWithStorage(*table);
    table->cleanup();
    // The inner block ends the lock before cleanup() releases the copy. Writing through bits()
    // detaches shared image data, so the caller's image keeps its pixels.
    bool readable = false;
    {
        const TavStorageLock lock(*copy, TavStorageLock::Kind::Read);
        readable = lock.hasPixels();
        if (readable)
            copyRows(rgba.bits(), size_t(rgba.bytesPerLine()), copy->data8(), size_t(copy->bytesPerRow()), rowBytes,
                     rgba.height());
    }
    copy->cleanup();
    // A null image reports that the filtered pixels could not be read back; the caller then
    // exports nothing.
    return readable ? rgba : QImage();
}

std::optional<TavCMYKImage> cmykImage(QImage rgba, const QByteArray& cmykProfile)
{
    // With false the bytes are plain ink amounts, 0 for no ink, as TavCMYKImage promises; the CMYK
    // storages below pass true for inverted bytes.
    const auto toCMYK = TavCMYKTransform::createToCMYK(cmykProfile, false);
    if (!toCMYK) return std::nullopt;
    // Transparent areas print as paper.
    flattenOverWhite(rgba);
    // The output rows are packed at 4 × width bytes, so the transform gets a different row length
    // for each side.
    TavCMYKImage out{rgba.width(), rgba.height(), QByteArray(qsizetype(rgba.width()) * rgba.height() * 4, '\0'),
                     cmykProfile};
    toCMYK->transform(rgba.constBits(), size_t(rgba.bytesPerLine()), reinterpret_cast<uint8_t*>(out.bytes.data()),
                      size_t(rgba.width()) * 4, rgba.width(), rgba.height());
    return out;
}

// RGBA 8-bit pixels of a storage, premultiplied when asked, ready for a CMYK transform.
QImage rgbaForCMYK(TavStorage2& storage, bool premultiplied)
{
    // Stricter than copyOfPixels(): formats 6 and 7 are refused here and not converted.
    if (storage.format() != 5) return {};
    storage.preventFromSwapping();
    QImage rgba = copyOfPixels(storage);
    storage.unpreventFromSwapping();
    if (premultiplied && !rgba.isNull()) {
        // The conversion multiplies the colours by alpha, so 200 at alpha 128 becomes 100.
        // Relabelling the result as straight RGBA changes no bytes; it only stops Qt from dividing
        // the alpha out again later.
        rgba = rgba.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        rgba.reinterpretAsFormat(QImage::Format_RGBA8888);
    }
    return rgba;
}

// Gives null when there is no memory, after cleaning up the unfinished storage. Otherwise the
// storage is already marked as not plain although its pixels are still unwritten, so the caller
// must fill every row.
std::shared_ptr<TavStorage2> newCMYKStorage(TavStorage2& source, int64_t format, const QString& name)
{
    TavStorageManager::sharedInstance().freeMemory(uint64_t(source.width()) * uint64_t(source.height()) * 4);
    auto storage = TavStorage2::createWithSizeColorFormat(source.size(), std::nullopt, format);
    storage->setName(name);
    storage->allocRAM();
    if (!storage->data8()) {
        storage->cleanup();
        return nullptr;
    }
    storage->markNotPlain();
    return storage;
}

}  // namespace

bool TavStorageImages::isOneComponentCGImage(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8:
        return true;
    case QImage::Format_Indexed8: {
        const QList<QRgb> table = image.colorTable();
        // A grey entry that is not opaque disqualifies the palette, since its alpha would be a
        // second component. An empty palette passes, as all_of is true for no elements.
        return std::all_of(table.begin(), table.end(), [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qAlpha(c) == 255; });
    }
    default:
        return false;
    }
}

std::optional<TavError> TavStorageImages::loadCGImage(TavStorage2& storage, const QImage& image)
{
    const int64_t format = storage.format();
    // Nothing is scaled here: the image must match the storage's size exactly, and only formats 1
    // and 5 can be filled.
    if ((format != 1 && format != 5) || image.isNull() || image.width() != storage.width()
        || image.height() != storage.height())
        return TavError{TavError::kDomain, 1, QStringLiteral("the image does not fit the storage")};
    TavStorageManager::sharedInstance().freeMemory(uint64_t(storage.height()) * uint64_t(storage.bytesPerRow()));
    QImage converted = image;
    // Only images that carry a valid colour space are converted; the colour values of untagged
    // ones are taken as they are.
    if (format == 5 && converted.colorSpace().isValid() && converted.colorSpace() != QColorSpace(QColorSpace::SRgb))
        converted.convertToColorSpace(QColorSpace::SRgb);
    // Qt removes premultiplication while converting.
    converted = converted.convertToFormat(format == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGBA8888);
    if (converted.isNull()) return TavError{TavError::kDomain, 3, QStringLiteral("no memory for the image")};
    // The old pixels are dropped only after the conversion has succeeded, so a failure up to here
    // leaves the storage with its contents. If the allocation below fails, they are already gone.
    storage.cleanupContent();
    storage.allocRAM();
    if (!storage.data8()) return TavError{TavError::kDomain, 3, QStringLiteral("no memory for the pixels")};
    copyRows(storage.data8(), size_t(storage.bytesPerRow()), converted.constBits(), size_t(converted.bytesPerLine()),
             size_t(storage.width()) * size_t(storage.bytesPerPixel()), storage.height());
    // Runs after the copy because it has to reflect the new pixels, which were written directly.
    storage.updatePlainColor();
    return std::nullopt;
}

TavStorageImage TavStorageImages::getCGImageWithColorSpaceTransparency(TavStorage2& storage,
                                                                       const QByteArray& iccProfile, bool transparency)
{
    // The maximum with 0 keeps a negative row length from becoming a huge unsigned number.
    const uint64_t reservation = uint64_t(storage.height()) * uint64_t(std::max(0, storage.bytesPerRow()));
    // The reservation covers the whole export and is taken back just before the single return at
    // the end. An early return added in between would leave it counted for good.
    TavStorageManager::sharedInstance().reserveAddMemory(reservation);
    QImage image = copyOfPixels(storage);
    TavStorageImage result;
    // Grey images leave before the profile is looked at, and a null image leaves the result in its
    // empty state, which callers read as "nothing to export".
    if (image.isNull() || image.format() == QImage::Format_Grayscale8) {
        if (!image.isNull()) result = image;
    } else if (TavCMYKTransform::isCMYKProfile(iccProfile)) {
        if (transparency) {
            QImage proofed = proofImage(image, iccProfile);
            if (!proofed.isNull()) result = proofed;
        } else if (auto cmyk = cmykImage(image, iccProfile)) {
            result = *cmyk;
        }
    } else {
        // This only labels the image: setColorSpace() changes no pixel values. Without a profile
        // the sRGB label from copyOfPixels() stays.
        if (!iccProfile.isEmpty()) image.setColorSpace(QColorSpace::fromIccProfile(iccProfile));
        result = image;
    }
    TavStorageManager::sharedInstance().reserveSubtractMemory(reservation);
    return result;
}

QImage TavStorageImages::getOSImageWithScaleColorSpaceTransparency(TavStorage2& storage, double scale,
                                                                   const QByteArray& iccProfile, bool transparency)
{
    const bool cmyk = TavCMYKTransform::isCMYKProfile(iccProfile);
    // Transparency is forced on for CMYK profiles, because without it the export would be CMYK
    // bytes, which are no QImage and would end in the empty return below.
    const TavStorageImage exported = getCGImageWithColorSpaceTransparency(storage, iccProfile, cmyk || transparency);
    const QImage* image = std::get_if<QImage>(&exported);
    if (!image) return {};
    QImage out = *image;
    // Makes up for the forced transparency by flattening the proofed image here. The format test
    // keeps out grey images, whose pixels are not the 4 bytes flattenOverWhite() steps by.
    if (cmyk && !transparency && out.format() == QImage::Format_RGBA8888) flattenOverWhite(out);
    // Only the ratio is set and nothing is resampled: 200 pixels at scale 2 count as 100 points.
    out.setDevicePixelRatio(scale);
    return out;
}

QImage TavStorageImages::getOSImageWithScaleColorProfileName(TavStorage2& storage, double scale,
                                                             const QString& profileName)
{
    // An empty name skips the catalogue and passes an empty profile on, which keeps sRGB.
    const QByteArray profile =
        profileName.isEmpty() ? QByteArray() : ColorProfileUtils::profileDataForProfileWithName(profileName);
    return getOSImageWithScaleColorSpace(storage, scale, profile);
}

QImage TavStorageImages::getOSImageWithScaleColorSpace(TavStorage2& storage, double scale, const QByteArray& iccProfile)
{
    return getOSImageWithScaleColorSpaceTransparency(storage, scale, iccProfile, false);
}

QImage TavStorageImages::getOSImageWithScale(TavStorage2& storage, double scale)
{
    return getOSImageWithScaleColorProfileName(storage, scale, QString());
}

QImage TavStorageImages::getOSImage(TavStorage2& storage) { return getOSImageWithScale(storage, 1.0); }

QImage TavStorageImages::getOSImageWithColorProfileName(TavStorage2& storage, const QString& profileName)
{
    return getOSImageWithScaleColorProfileName(storage, 1.0, profileName);
}

QImage TavStorageImages::getOSImageWithScreenScaleWithColorProfileName(TavStorage2& storage, const QString& profileName)
{
    // There may be no screen at all, in which case the scale falls back to 1.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return getOSImageWithScaleColorProfileName(storage, screen ? screen->devicePixelRatio() : 1.0, profileName);
}

QImage TavStorageImages::getOSImageWithScreenScale(TavStorage2& storage)
{
    return getOSImageWithScreenScaleWithColorProfileName(storage, QString());
}

std::shared_ptr<TavStorage2> TavStorageImages::CMYKStorageForColorSpace(TavStorage2& storage,
                                                                        const QByteArray& cmykProfile)
{
    // Format 11 has no place for alpha, so the colours are multiplied by it before the transform.
    const QImage rgba = rgbaForCMYK(storage, true);
    const auto toCMYK = TavCMYKTransform::createToCMYK(cmykProfile, true);
    if (rgba.isNull() || !toCMYK) return nullptr;
    auto cmyk = newCMYKStorage(storage, 11, QStringLiteral("CMYK Storage"));
    if (!cmyk) return nullptr;
    // Source and target both hold 4 bytes a pixel, so one call converts the whole picture, each
    // side with its own row length.
    toCMYK->transform(rgba.constBits(), size_t(rgba.bytesPerLine()), cmyk->data8(), size_t(cmyk->bytesPerRow()),
                      rgba.width(), rgba.height());
    return cmyk;
}

std::shared_ptr<TavStorage2> TavStorageImages::CMYKAStorageForColorSpace(TavStorage2& storage,
                                                                         const QByteArray& cmykProfile)
{
    // Colours stay straight here because the alpha is stored beside the inks.
    const QImage rgba = rgbaForCMYK(storage, false);
    const auto toCMYK = TavCMYKTransform::createToCMYK(cmykProfile, true);
    if (rgba.isNull() || !toCMYK) return nullptr;
    auto cmyka = newCMYKStorage(storage, 12, QStringLiteral("CMYKA Storage"));
    if (!cmyka) return nullptr;
    // The transform writes 4 bytes a pixel but format 12 holds 5, so each row is converted into
    // this buffer, reused for every row, and then spread out.
    QByteArray row(qsizetype(rgba.width()) * 4, '\0');
    for (int y = 0; y < rgba.height(); ++y) {
        auto* cmykRow = reinterpret_cast<uint8_t*>(row.data());
        toCMYK->transform(rgba.constScanLine(y), size_t(rgba.bytesPerLine()), cmykRow, size_t(row.size()), rgba.width(), 1);
        const uint8_t* src = rgba.constScanLine(y);
        uint8_t* dst = cmyka->data8() + size_t(y) * size_t(cmyka->bytesPerRow());
        for (int x = 0; x < rgba.width(); ++x) {
            // For x = 3 the four inks go to bytes 15 to 18 of the target row, and the alpha from
            // source byte 15 goes to byte 19.
            std::memcpy(dst + 5 * size_t(x), cmykRow + 4 * size_t(x), 4);
            dst[5 * size_t(x) + 4] = src[4 * size_t(x) + 3];
        }
    }
    return cmyka;
}
