/*
 * Fills the buffer with the pixels of one Photoshop layer described by a dictionary. The pixels
 * come either from a temporary storage looked up by name or from a raw data file that is converted
 * first. Both sources deliver the same pair of storage and error, so the loading step does not
 * depend on which was used. That step writes the storage into the buffer as a mask or as plain
 * pixels, then cleans the storage up.
 */
#include "engine/storage/TavTiledBuffer.h"

#include "engine/storage/TavPhotoshopFormats.h"
#include "engine/storage/TavPixelExtent.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavStoragePSD.h"

#include <QByteArray>
#include <QByteArrayView>

#include <climits>

namespace {

TavError layerError(int code, const QString& message) { return TavError{TavError::kDomain, code, message}; }

struct LayerPixels {
    std::shared_ptr<TavStorage2> storage;
    std::optional<TavError> error;
};

// The pixels the storage manager keeps for the layer; an empty layer has none and no error.
LayerPixels temporaryPixels(const QString& name)
{
    const std::optional<TavTempStorage> temp = TavStorageManager::sharedInstance().tempStorageWithName(name);
    // An unknown name is an error, while a known name with a null storage goes back without one;
    // the caller tells failure from an empty layer by this.
    if (!temp) return {nullptr, layerError(TavStorageResult::kUnreadable, QStringLiteral("no pixels were kept for the layer"))};
    return {temp->storage, std::nullopt};
}

// The layer's interleaved channel bytes from its data file, converted to RGBA 8-bit.
LayerPixels filePixels(const QVariantMap& d, int64_t documentFormat, TavSize size)
{
    // Checked before the file is read, so a size that is refused costs no file access.
    const TavPixelExtent::Result pixels = TavPixelExtent::fromSize(size);
    if (pixels.error) return {nullptr, pixels.error};
    const TavStoragePSD::DataResult read = TavStoragePSD::readPSDDataFromPath(d.value(QStringLiteral("layerDataPath")).toString());
    if (read.error) return {nullptr, read.error};
    const int channels = d.value(QStringLiteral("numberOfChannels")).toInt();
    const bool alpha = d.value(QStringLiteral("containsAlpha"), true).toBool();
    const int64_t format = TavPhotoshopFormats::fixedFormatWithSrcFormatAndChannelsAndAlpha(documentFormat, channels, alpha);
    // Rows are taken as packed without padding: 100 pixels of 4 channels at 2 bytes make 800
    // bytes.
    const int64_t rowBytes = pixels.extent.width * channels * TavPixelTools::bytesPerComponent(int(format));
    // The converter takes a 32-bit row length, so this must come before the cast below. A missing
    // channel count reads as 0 and is refused here too.
    if (rowBytes <= 0 || rowBytes > INT32_MAX)
        return {nullptr, layerError(TavStorageResult::kUnreadable, QStringLiteral("unusable row length"))};
    TavStorageResult converted =
        TavStoragePSD::createWithRawBytesSrcFormatSizeBytesPerRowChannelsMoveToVRamForce32RGBABrushPatternMaxSize(
            read.data, format, size, int32_t(rowBytes), channels, false, true, false, INT32_MAX);
    return {converted.storage, converted.error};
}

}  // namespace

int64_t TavTiledBuffer::fixedFormatWithSrcFormatAndChannelsAndAlpha(int64_t format, int channels, bool alpha)
{
    return TavPhotoshopFormats::fixedFormatWithSrcFormatAndChannelsAndAlpha(format, channels, alpha);
}

TavStorageResult TavTiledBuffer::storageFromDictPSD(const QVariantMap& dictionary, const QByteArray& data)
{
    return TavStoragePSD::storageFromDictPSD(dictionary, data);
}

std::optional<TavError> TavTiledBuffer::loadPSDDictionarySrcFormatAtRect(const QVariantMap& d, int64_t srcFormat,
                                                                         const TavRect& rect)
{
    const QString tempKey = QStringLiteral("tempName");
    // A temporary name wins over a data path. The rectangle's size serves only to interpret file
    // bytes.
    const LayerPixels pixels = d.contains(tempKey) ? temporaryPixels(d.value(tempKey).toString())
                                                   : filePixels(d, srcFormat, rect.size);
    // An empty temporary layer also ends here, as a success that loads nothing.
    if (!pixels.storage) return pixels.error;
    bool loaded = true;
    if (d.value(QStringLiteral("masking")).toBool())
        loadPSDMaskStorageAtOriginWithDefaultColor(*pixels.storage, rect.origin, d.value(QStringLiteral("defaultColor")).toInt());
    else
        loaded = loadStorageAtOrigin(*pixels.storage, rect.origin);
    // Layer pixels are used once.
    pixels.storage->cleanup();
    // Tested only after the cleanup, so the storage is released on failure as well.
    if (!loaded)
        return layerError(TavStorageResult::kUnreadable, QStringLiteral("the layer's pixels do not fit the layer buffer"));
    return std::nullopt;
}
