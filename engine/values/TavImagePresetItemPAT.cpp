// Pictures from the pattern and sampled-brush entries of Adobe file readers. Every size and length
// in these entries comes from a file: each is checked against the bytes before any is used.

#include "engine/values/TavImagePresetItem.h"
#include "engine/formats/TavInterchangeDictionaries.h"

#include "engine/storage/TavPixelExtent.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavStoragePSD.h"
#include "platform/TavBreadcrumbs.h"

#include <algorithm>

namespace {
// Colour model numbers as the entry's colour model key gives them. A number other than these three
// ends up as format 0 in sourceFormat, and the entry is refused.
constexpr int kGreyModel = 1;
constexpr int kRGBImageMode = 3;
constexpr int kCMYKImageMode = 4;

// The import format of a colour model; 0 for a model that is not read.
int64_t sourceFormat(int colorModel, bool alpha)
{
    // Alpha picks one of two formats within a model: grey gives 9 with alpha and 1 without. Zero
    // doubles as the refusal sign that storageFromDictPATData tests, so no real format may be
    // numbered 0 here.
    switch (colorModel) {
    case kGreyModel:
        return alpha ? 9 : 1;
    case kRGBImageMode:
        return alpha ? 5 : 10;
    case kCMYKImageMode:
        return alpha ? 12 : 11;
    default:
        return 0;
    }
}

// A whole number of the entry; nothing when the value is not a number.
std::optional<qint64> integerOf(const QVariantMap& dictionary, const QString& key)
{
    // Text is turned away before the conversion, because QVariant would turn the string "12" into
    // 12. A missing key yields an invalid variant, whose conversion fails, so absent and
    // non-numeric values both come back as nothing.
    bool ok = false;
    const QVariant value = dictionary.value(key);
    if (value.typeId() == QMetaType::QString) return std::nullopt;
    const qint64 number = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// Leaves the reason in the breadcrumbs and answers null, so that a failed check in
// storageFromDictPATData is a single return.
std::shared_ptr<TavStorage2> refused(const QString& reason)
{
    TavBreadcrumbs::leave(QStringLiteral("Pattern entry refused: %1").arg(reason));
    return nullptr;
}
}  // namespace

// An entry without a path arrives here as an empty string and gives nothing, the same answer as a
// failed read; the caller reports both as missing channel data.
std::optional<QByteArray> TavImagePresetItem::readPATDataFromPath(const QString& path)
{
    if (path.isEmpty()) return std::nullopt;
    TavStoragePSD::DataResult result = TavStoragePSD::readPSDDataFromPath(path);
    if (result.error) return std::nullopt;
    return std::move(result.data);
}

// Turns big-endian 16-bit samples, where 32768 stands for full intensity, into bytes. The bytes
// 0x40 0x00 make 16384, and 16384 * 255 >> 15 is 127; 32768 gives 255. An odd last byte is dropped
// by the halved count.
QByteArray TavImagePresetItem::getBytesFrom16BitPATData(const QByteArray& data)
{
    const qsizetype count = data.size() / 2;
    QByteArray bytes(count, Qt::Uninitialized);
    const auto* source = reinterpret_cast<const uint8_t*>(data.constData());
    auto* target = reinterpret_cast<uint8_t*>(bytes.data());
    for (qsizetype i = 0; i < count; ++i) {
        const uint32_t sample = uint32_t(source[2 * i]) << 8 | source[2 * i + 1];
        // Samples above 32768 would pass 255.
        target[i] = uint8_t(std::min<uint32_t>((sample * 255) >> 15, 255));
    }
    return bytes;
}

std::shared_ptr<TavStorage2> TavImagePresetItem::storageFromDictPATData(const QVariantMap& dictionary,
                                                                        const std::optional<QByteArray>& data)
{
    const std::optional<qint64> depth = integerOf(dictionary, interchange::kBitsPerComponent);
    const std::optional<qint64> width = integerOf(dictionary, interchange::kWidth);
    const std::optional<qint64> height = integerOf(dictionary, interchange::kHeight);
    const std::optional<qint64> rowLength = integerOf(dictionary, interchange::kBytesPerRow);
    const std::optional<qint64> colorModel = integerOf(dictionary, interchange::kColorModel);
    // The checks run from the entry's own numbers to the channel data, so a bad entry is refused
    // before its file is read.
    if (!depth || (*depth != 8 && *depth != 16)) return refused(QStringLiteral("unsupported sample depth"));
    if (!width || !height || *width <= 0 || *height <= 0) return refused(QStringLiteral("empty picture"));
    // The clamp comes before the narrowing to int: 4294967297 would otherwise wrap to 1 and pass
    // as grey, while clamped to 1000 it is an unknown model. A missing model also gives 0.
    const int64_t format =
        colorModel ? sourceFormat(int(std::clamp<qint64>(*colorModel, -1, 1000)), dictionary.value(interchange::kContainsAlpha).toBool())
                   : 0;
    if (format == 0) return refused(QStringLiteral("unsupported colour model"));
    const TavPixelExtent::Result pixels = TavPixelExtent::fromSize(TavSize(double(*width), double(*height)));
    if (pixels.error) return refused(pixels.error->message);
    const int bytesPerSample = int(*depth / 8);
    const qint64 samplesPerRow = *width * TavPixelTools::componentsPerPixel(int(format));
    // Rows may be longer than their pixels but not shorter. A 16-bit grey row of 100 pixels needs
    // 200 bytes: 202 passes, 201 does not, because halving it later would lose half a sample. The
    // upper limit keeps the int32_t cast below exact.
    if (!rowLength || *rowLength < samplesPerRow * bytesPerSample || *rowLength % bytesPerSample != 0 || *rowLength > INT32_MAX)
        return refused(QStringLiteral("rows shorter than their pixels"));

    // The caller's bytes win over the file. This is a separate QByteArray value, so replacing it
    // with 8-bit samples below leaves the caller's data as it was.
    std::optional<QByteArray> bytes = data ? data : readPATDataFromPath(dictionary.value(interchange::kChannelsDataPath).toString());
    if (!bytes) return refused(QStringLiteral("no channel data"));
    // Bytes beyond the last row are accepted; fewer than height times row length are not, since
    // the rows are read at that stride.
    if (quint64(bytes->size()) < quint64(*height) * quint64(*rowLength)) return refused(QStringLiteral("channel data is truncated"));
    qint64 rowBytes = *rowLength;
    // The storage is made from 8-bit samples, so deep data is reduced first. Only the bytes of the
    // picture's rows are converted, and the stride halves with them: a row of 202 bytes becomes
    // 101.
    if (bytesPerSample == 2) {
        *bytes = getBytesFrom16BitPATData(bytes->left(qsizetype(*height * *rowLength)));
        rowBytes /= 2;
    }
    TavStorageResult result = TavStoragePSD::createWithRawBytesSrcFormatSizeBytesPerRowChannelsMoveToVRamForce32RGBABrushPatternMaxSize(
        *bytes, format, TavSize(double(*width), double(*height)), int32_t(rowBytes), -1, true, false,
        dictionary.value(interchange::kForBrush).toBool(), kMaxPictureSide);
    if (!result.storage) return refused(result.error ? result.error->message : QString());
    return result.storage;
}

std::shared_ptr<TavStorage2> TavImagePresetItem::storageForPATDictionary(const QVariantMap& dictionary, bool invert)
{
    // A temporary name decides the source on its own: when nothing is parked under it the answer
    // is null, even if the entry also has a data path. A parked picture is used to create a new
    // storage, and that one is named, inverted and returned, because the parked ones last no
    // longer than the import.
    std::shared_ptr<TavStorage2> storage;
    if (dictionary.contains(interchange::kTempName)) {
        const std::optional<TavTempStorage> parked =
            TavStorageManager::sharedInstance().tempStorageWithName(dictionary.value(interchange::kTempName).toString());
        if (parked && parked->storage) storage = TavStorage2::createWithStorage(*parked->storage);
    } else {
        storage = storageFromDictPATData(dictionary, std::nullopt);
    }
    if (!storage) return nullptr;
    storage->setName(kStorageName);
    if (invert) storage->invert();
    return storage;
}
