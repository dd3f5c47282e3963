#include "engine/storage/TavStoragePSD.h"

#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavCMYKTransform.h"
#include "engine/storage/TavPhotoshopFormats.h"
#include "engine/storage/TavPixelExtent.h"
#include "engine/storage/TavPixelRowConverter.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorage2.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavValueAdditions.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

TavStorageResult refuse(const QString& message)
{
    return TavStorageResult::failure(TavStorageResult::kUnreadable, message);
}

bool isCMYK(int64_t format) { return format == 11 || format == 12 || format == 19 || format == 20; }

struct Conversion {
    int64_t format;
    int mode;
};

Conversion destinationFor(const TavPSDStorageConfiguration& c)
{
    if (c.force32RGBA) return {5, 1};
    if (c.brushPattern) return {1, 2};
    const int64_t s = c.srcFormat;
    return {s == 9 || s == 10 || s == 11 || s == 12 ? 5 : s, 0};
}

// The reduced size when a side reaches maxSize (the longer side becomes maxSize), else the size.
TavSize reducedSize(int64_t w, int64_t h, int32_t maxSize)
{
    if (maxSize <= 0 || (w < maxSize && h < maxSize)) return TavSize(double(w), double(h));
    const double q = double(w) / double(h);
    if (w > h) return TavSize(maxSize, std::max(1.0, std::round(maxSize / q)));
    return TavSize(std::max(1.0, std::round(q * maxSize)), maxSize);
}

void convertPixel(int64_t from, int64_t to, const uint8_t* src, uint8_t* dst, int mode)
{
    if (to == 5 && from == 10) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = 255;
    } else if (to == from) {
        std::memcpy(dst, src, size_t(TavPixelTools::bytesPerPixel(int(to))));
    } else {
        TavPixelTools::convertFromToSrcDstRGBMode(int(from), int(to), src, dst, 0, 0, 0, mode);
    }
}

struct Layout {
    const uint8_t* bytes;
    size_t bytesPerRow;
    size_t pixelBytes;
    int64_t width;
    int64_t height;
};

// Rows of the source's own pixel layout: copied, or converted as runs.
void convertRows(const Layout& src, int64_t from, TavStorage2& dst, int mode)
{
    const int64_t to = dst.format();
    const size_t dstPixel = size_t(dst.bytesPerPixel());
    for (int64_t i = 0; i < src.height; ++i) {
        const uint8_t* s = src.bytes + size_t(i) * src.bytesPerRow;
        uint8_t* d = dst.data8() + size_t(i) * size_t(dst.bytesPerRow());
        if (to == from) std::memcpy(d, s, size_t(src.width) * dstPixel);
        else if (to == 5 && from == 10)
            for (int64_t j = 0; j < src.width; ++j) convertPixel(from, to, s + size_t(j) * 3, d + size_t(j) * 4, mode);
        else TavPixelRowConverter::convertRow(int(from), int(to), s, d, int(src.width), 0, 0, 0, mode);
    }
}

// Nearest-pixel sampling for reductions and for pixels carrying more channels than their format.
void samplePixels(const Layout& src, int64_t from, TavStorage2& dst, int mode)
{
    const int64_t w = dst.width(), h = dst.height();
    const double sx = double(w) / double(src.width), sy = double(h) / double(src.height);
    const size_t dstPixel = size_t(dst.bytesPerPixel());
    for (int64_t i = 0; i < h; ++i) {
        const int64_t si = std::min(src.height - 1, int64_t(std::round(double(i) / sy)));
        const uint8_t* row = src.bytes + size_t(si) * src.bytesPerRow;
        uint8_t* d = dst.data8() + size_t(i) * size_t(dst.bytesPerRow());
        for (int64_t j = 0; j < w; ++j) {
            const int64_t sj = std::min(src.width - 1, int64_t(std::round(double(j) / sx)));
            convertPixel(from, dst.format(), row + size_t(sj) * src.pixelBytes, d + size_t(j) * dstPixel, mode);
        }
    }
}

QByteArray cmykProfileFor(const QByteArray& given)
{
    if (!ColorProfileUtils::profileNameForProfileWithData(given).isNull() && TavCMYKTransform::isCMYKProfile(given))
        return given;
    return ColorProfileUtils::profileDataForProfileWithName(QStringLiteral("Generic CMYK"));
}

bool convertCMYK(const Layout& src, int64_t from, const QByteArray& profile, TavStorage2& dst)
{
    const int sample = TavPixelTools::bytesPerComponent(int(from));
    const auto transform = TavCMYKTransform::createFromInvertedCMYK(cmykProfileFor(profile), sample,
                                                                    int(src.pixelBytes));
    if (!transform) return false;
    transform->transform(src.bytes, src.bytesPerRow, dst.data8(), size_t(dst.bytesPerRow()), int(src.width),
                         int(src.height));
    const bool hasAlpha = from == 12 || from == 20;
    for (int64_t i = 0; i < src.height; ++i) {
        const uint8_t* s = src.bytes + size_t(i) * src.bytesPerRow + 4 * size_t(sample);
        uint8_t* d = dst.data8() + size_t(i) * size_t(dst.bytesPerRow()) + 3;
        for (int64_t j = 0; j < src.width; ++j, s += src.pixelBytes, d += 4) {
            uint16_t a = 255;
            if (hasAlpha && sample == 1) a = s[0];
            if (hasAlpha && sample == 2) {
                uint16_t v;
                std::memcpy(&v, s, 2);
                a = uint16_t(v / 257);
            }
            *d = uint8_t(a);
        }
    }
    return true;
}

}  // namespace

TavStorageResult TavStoragePSD::createWithBytesPSDStorageConfiguration(QByteArrayView bytes,
                                                                       TavPSDStorageConfiguration& c)
{
    const TavPixelExtent::Result pixels = TavPixelExtent::fromSize(c.size);
    if (pixels.error) return {nullptr, pixels.error};
    const int64_t w = pixels.extent.width, h = pixels.extent.height;
    const int64_t from = c.srcFormat;
    if (w <= 0 || h <= 0) return refuse(QStringLiteral("empty channel data"));
    if (from < 1 || from > 20) return refuse(QStringLiteral("unknown pixel format"));
    const int64_t formatBytes = TavPixelTools::bytesPerPixel(int(from));
    const int64_t pixelBytes = c.channels == -1 ? formatBytes
                                                : int64_t(c.channels) * TavPixelTools::bytesPerComponent(int(from));
    // Every pixel must hold at least the samples its format reads.
    if (pixelBytes < formatBytes) return refuse(QStringLiteral("too few channels for the pixel format"));
    if (int64_t(c.bytesPerRow) < w * pixelBytes) return refuse(QStringLiteral("rows shorter than their pixels"));
    if (uint64_t(h) * uint64_t(c.bytesPerRow) > uint64_t(bytes.size()))
        return refuse(QStringLiteral("channel data is truncated"));

    const Conversion to = destinationFor(c);
    const bool viaCMYK = to.format == 5 && isCMYK(from);
    if (c.move && (to.format < 1 || to.format > 8))
        return refuse(QStringLiteral("the pixel format cannot be placed on the GPU"));
    const TavSize size = reducedSize(w, h, c.maxSize);
    const bool reduced = size.width != double(w) || size.height != double(h);
    // Reduced CMYK is asked for by no reader; refusing it is safer than cropping.
    if (viaCMYK && reduced) return refuse(QStringLiteral("reduced CMYK data is not supported"));
    c.size = size;

    auto storage = TavStorage2::createWithSizeColorFormat(size, std::nullopt, to.format);
    storage->allocRAM();
    if (!storage->data8()) {
        storage->cleanup();
        return TavStorageResult::failure(TavStorageResult::kNoMemory, QStringLiteral("no memory for the pixels"));
    }
    const Layout src{reinterpret_cast<const uint8_t*>(bytes.data()), size_t(c.bytesPerRow), size_t(pixelBytes), w, h};
    if (viaCMYK) {
        if (!convertCMYK(src, from, c.colorProfileData, *storage)) {
            storage->cleanup();
            return refuse(QStringLiteral("no usable CMYK profile"));
        }
    } else if (reduced || pixelBytes != formatBytes) {
        samplePixels(src, from, *storage, to.mode);
    } else {
        convertRows(src, from, *storage, to.mode);
    }
    if (c.move) storage->moveToVRAM();
    storage->markNotPlain();
    return {storage, std::nullopt};
}

TavStorageResult
TavStoragePSD::createWithRawBytesSrcFormatSizeBytesPerRowChannelsMoveToVRamForce32RGBABrushPatternMaxSize(
    QByteArrayView bytes, int64_t srcFormat, TavSize size, int32_t bytesPerRow, int32_t channels, bool moveToVRam,
    bool force32RGBA, bool brushPattern, int32_t maxSize)
{
    TavPSDStorageConfiguration c;
    c.srcFormat = srcFormat;
    c.size = size;
    c.bytesPerRow = bytesPerRow;
    c.channels = channels;
    c.move = moveToVRam;
    c.force32RGBA = force32RGBA;
    c.brushPattern = brushPattern;
    c.maxSize = maxSize;
    return createWithBytesPSDStorageConfiguration(bytes, c);
}

TavStorageResult TavStoragePSD::storageFromDictPSD(const QVariantMap& d, const QByteArray& data)
{
    const bool alpha = d.value(QStringLiteral("containsAlpha"), true).toBool();
    const int channels = d.value(QStringLiteral("numberOfChannels")).toInt();
    const int depth = d.value(QStringLiteral("depth"), 8).toInt();
    TavSize size;
    const QVariant bounds = d.value(QStringLiteral("bounds"));
    if (bounds.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap rect = bounds.toMap();
        size = TavSize(rect.value(QStringLiteral("Width")).toDouble(), rect.value(QStringLiteral("Height")).toDouble());
    } else if (bounds.isValid()) {
        size = tavbezier::CGRectValue(bounds).size;
    } else {
        size = TavSize(d.value(QStringLiteral("width")).toInt(), d.value(QStringLiteral("height")).toInt());
    }
    if (depth != 8 && depth != 16 && depth != 32) return refuse(QStringLiteral("unsupported sample depth"));

    const int64_t documentFormat = TavPhotoshopFormats::formatFromColorModelAndNumberOfChannelsAndDepthAndAlpha(
        d.value(QStringLiteral("psdColorMode")).toUInt(), d.value(QStringLiteral("psdNumberOfChannels")).toInt(),
        depth, alpha);
    const int64_t layerFormat = TavPhotoshopFormats::fixedFormatWithSrcFormatAndChannelsAndAlpha(documentFormat,
                                                                                                   channels, alpha);
    const bool isMask = d.value(QStringLiteral("isMask")).toBool();
    const TavPixelExtent::Result pixels = TavPixelExtent::fromSize(size);
    if (pixels.error) return {nullptr, pixels.error};
    TavPSDStorageConfiguration c;
    c.srcFormat = isMask ? (depth == 16 ? 3 : 1) : layerFormat;
    c.size = size;
    const int64_t rowBytes = int64_t(depth / 8) * channels * pixels.extent.width;
    if (rowBytes <= 0 || rowBytes > INT32_MAX) return refuse(QStringLiteral("unusable row length"));
    c.bytesPerRow = int32_t(rowBytes);
    c.channels = channels;
    c.force32RGBA = true;
    c.maxSize = INT32_MAX;
    c.colorProfileData = d.value(QStringLiteral("colorProfileData")).toByteArray();
    TavStorageResult result = createWithBytesPSDStorageConfiguration(data, c);
    if (result.storage)
        result.storage->setName(QStringLiteral("PSD %1x%2").arg(int(c.size.width)).arg(int(c.size.height)));
    return result;
}

TavStoragePSD::DataResult TavStoragePSD::readPSDDataFromPath(const QString& path)
{
    const QString folder = QFileInfo(TavDirectoryUtility::temporaryDirectory()).canonicalFilePath();
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty())
        return {{}, TavError{TavError::kDomain, TavStorageResult::kUnreadable, QStringLiteral("layer data file is missing")}};
    if (folder.isEmpty() || !canonical.startsWith(folder + QLatin1Char('/')))
        return {{}, TavError{TavError::kDomain, TavStorageResult::kUnreadable,
                             QStringLiteral("layer data file is outside the temporary folder")}};
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, TavError{TavError::kDomain, TavStorageResult::kUnreadable, file.errorString()}};
    return {file.readAll(), std::nullopt};
}
