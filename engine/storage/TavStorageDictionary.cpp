/*
 * Turns a storage into a map of numbers and Base64 text, and rebuilds a storage from such a map.
 * Writing compresses the pixel rows as one block under a read lock and encodes the frame. Reading
 * checks the geometry first, then decodes the text, and creates the storage only after that. It
 * ends in one of three ways: an error alone, a plain storage together with an error, or a filled
 * storage moved to the GPU. Both directions share the key names below, so a changed key makes
 * existing maps unreadable.
 */
#include "engine/storage/TavStorageDictionary.h"

#include "engine/storage/TavDataLZ4.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "util/TavDataBase64.h"

#include <cmath>
#include <cstring>

namespace {

const QString kBytesPerRow = QStringLiteral("bytesPerRow");
const QString kFormat = QStringLiteral("format");
const QString kWidth = QStringLiteral("width");
const QString kHeight = QStringLiteral("height");
const QString kData = QStringLiteral("data");
const QString kName = QStringLiteral("name");
const QString kCompress = QStringLiteral("compress");

// A whole number read from a map entry, truncated; missing or not a finite number gives 0.
int64_t integerValue(const QVariantMap& dictionary, const QString& key)
{
    bool ok = false;
    const double v = dictionary.value(key).toDouble(&ok);
    // The limit keeps the cast to int64_t defined and lies below 2^53, up to which a double holds
    // whole numbers exactly. 12.9 gives 12; a text that is no number gives 0, which refusal()
    // reports as missing.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e15) return 0;
    return int64_t(v);
}

// The order matters: the format is checked before its pixel size is asked for, and the size limits
// before the width is cast to int. Negative sides are caught before the unsigned casts, which
// would make them huge.
std::optional<QString> refusal(int64_t width, int64_t height, int64_t bytesPerRow, int64_t format)
{
    if (width == 0 || height == 0 || bytesPerRow == 0 || format == 0) return QStringLiteral("missing size or format");
    // Only the working formats can be placed on the GPU, where the storage goes.
    if (format < 1 || format > 8) return QStringLiteral("unsupported pixel format");
    const TavStorageManager& manager = TavStorageManager::sharedInstance();
    if (width < 0 || height < 0 || uint64_t(width) > manager.maxImageSize() || uint64_t(height) > manager.maxImageSize()
        || uint64_t(width) * uint64_t(height) > manager.maxImagePixels())
        return QStringLiteral("image size out of range");
    // The pixels are later copied as one block, so the map's row length must equal the one
    // fixBytesPerRow() gives for this width.
    if (bytesPerRow != TavStorage2::fixBytesPerRow(int(width) * TavPixelTools::bytesPerPixel(int(format))))
        return QStringLiteral("row length does not match the width");
    return std::nullopt;
}

}  // namespace

QVariantMap TavStorageDictionary::dictionaryValue(TavStorage2& storage)
{
    QString text;
    int32_t bytesPerRow = 0;
    {
        const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
        if (!lock.hasPixels()) return {};
        bytesPerRow = storage.bytesPerRow();
        // This view copies nothing and is valid only while the lock is held, so compression has to
        // finish inside this block.
        const QByteArrayView pixels(storage.data8(), qsizetype(storage.sizeInBytes()));
        const std::optional<QByteArray> frame = zip::compressLZ4(pixels);
        if (!frame) return {};
        text = zip::base64EncodedString(*frame);
    }
    QVariantMap dictionary;
    dictionary.insert(kName, storage.name().isNull() ? QString(QStringLiteral("")) : storage.name());
    dictionary.insert(kBytesPerRow, bytesPerRow);
    dictionary.insert(kFormat, qlonglong(storage.format()));
    dictionary.insert(kWidth, storage.size().width);
    dictionary.insert(kHeight, storage.size().height);
    dictionary.insert(kData, text);
    dictionary.insert(kCompress, true);
    return dictionary;
}

TavStorageResult TavStorageDictionary::createWithDictionary(const QVariantMap& dictionary)
{
    const int64_t width = integerValue(dictionary, kWidth);
    const int64_t height = integerValue(dictionary, kHeight);
    const int64_t bytesPerRow = integerValue(dictionary, kBytesPerRow);
    const int64_t format = integerValue(dictionary, kFormat);
    if (const auto why = refusal(width, height, bytesPerRow, format))
        return TavStorageResult::failure(TavStorageResult::kUnreadable, *why);

    TavStorageManager& manager = TavStorageManager::sharedInstance();
    const uint64_t sizeInBytes = uint64_t(bytesPerRow) * uint64_t(height);
    const bool compressed = dictionary.value(kCompress).toBool();
    const QString text = dictionary.value(kData).toString();
    // The Latin-1 copy of the text takes one byte a character and the decoded bytes about three
    // quarters of that, so twice the length covers both.
    manager.freeMemory(2 * uint64_t(text.size()));

    // After the decoding below, either pixels holds some bytes or damage says why it does not.
    std::optional<QByteArray> pixels;
    QString damage;
    if (text.isEmpty()) {
        damage = QStringLiteral("no pixel data");
    } else {
        // Characters outside the alphabet are skipped, as the writers of older files needed.
        const QByteArray decoded = QByteArray::fromBase64(text.toLatin1());
        if (compressed) {
            manager.freeMemory(sizeInBytes);
            pixels = zip::decompressLZ4(decoded, false, sizeInBytes);
            if (!pixels) damage = QStringLiteral("pixel data is not an LZ4 frame");
        } else {
            // With a row length of 400 and 50 rows, 20000 bytes are expected: surplus bytes are
            // cut off here, while 19999 bytes are refused below as truncated.
            pixels = decoded.left(qsizetype(sizeInBytes));
        }
        if (pixels && pixels->isEmpty()) damage = QStringLiteral("pixel data is empty or not Base64");
    }
    // Pixels that decode but fall short give no storage at all, unlike missing or undecodable
    // ones, which still give a plain storage of the right size.
    if (pixels && !pixels->isEmpty() && uint64_t(pixels->size()) < sizeInBytes)
        return TavStorageResult::failure(TavStorageResult::kUnreadable, QStringLiteral("pixel data is truncated"));

    // A new storage is plain transparent and holds no pixel memory, which is all that missing or
    // damaged pixels can give: the size costs nothing until something draws into it.
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(double(width), double(height)), std::nullopt, format);
    // Without a name entry the storage keeps the name it was created with.
    if (dictionary.contains(kName)) storage->setName(dictionary.value(kName).toString());
    if (!damage.isEmpty())
        return TavStorageResult{storage, TavError{TavError::kDomain, TavStorageResult::kDamaged, damage}};

    storage->allocRAM();
    if (!storage->data8()) {
        storage->cleanup();
        return TavStorageResult::failure(TavStorageResult::kNoMemory, QStringLiteral("no memory for the pixels"));
    }
    // At least sizeInBytes bytes are present here, since empty and short pixels have already
    // returned.
    std::memcpy(storage->data8(), pixels->constData(), size_t(sizeInBytes));
    // The pixels were written directly, so the storage must be told that it is no longer plain and
    // that its corner pixels are stale. The move to the GPU comes last, when the contents are
    // complete.
    storage->markNotPlain();
    storage->invalidateCornerPixels();
    storage->touch();
    storage->moveToVRAM();
    return TavStorageResult{storage, std::nullopt};
}
