/*
 * Keeps one pixel storage per item and carries it between images, dictionaries, reduced levels and
 * thumbnails. Reading decodes the item's own entry or copies a storage registered with the shared
 * storage manager under its content key; writing asks the same manager whether the picture is
 * already saved, so the order of items matters both ways. When no pixels can be had, a placeholder
 * stands in while the entry or key is kept for writing. Inverting for a save changes the item's
 * own storage and has to come before dictionaryValue, whereas thumbnails and inverted copies work
 * on a duplicate.
 */
#include "engine/values/TavImagePresetItem.h"

#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageDictionary.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/formats/TavInterchangeDictionaries.h"
#include "platform/TLRecordError.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavErrorAdditions.h"
#include "util/TavImageAdditions.h"

#include <algorithm>
#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavImagePresetItem, false)

namespace {
const QString kPlaceholderName = QStringLiteral("Item");
// Upper bound of the reduction loop. A side of 4000 runs out earlier: eleven halvings leave about
// 1.95, and a twelfth would fall below 1.
constexpr int kMaxMipmapLevels = 16;

// A one-component storage of value 0, black as a picture. (A fill colour reaches one-component
// storages through its alpha, so the clear colour gives 0.)
std::shared_ptr<TavStorage2> blackStorage(int side)
{
    return TavStorage2::createWithSizeColorFormat(TavSize(side, side), TavColor::clear(), 1);
}

// The level below: half the sides, halves rounded away from zero.
TavSize halved(TavSize size) { return {std::round(size.width), std::round(size.height)}; }
}  // namespace

// Releases the storage of an item that was dropped without cleanup(); after cleanup() there is
// nothing left to do.
TavImagePresetItem::~TavImagePresetItem() { cleanupStorage(); }

std::shared_ptr<TavImagePresetItem> TavImagePresetItem::createWithSampleDictABR(const QVariantMap& dictionary)
{
    return createWithDictPATInvert<TavImagePresetItem>(dictionary, true);
}

std::shared_ptr<TavImagePresetItem> TavImagePresetItem::imageWithOSImage(const QImage& image)
{
    return createWithOSImage<TavImagePresetItem>(image);
}

std::shared_ptr<TavStorage2> TavImagePresetItem::storageWithOSImage(const QImage& image)
{
    if (image.isNull()) return nullptr;
    std::shared_ptr<TavStorage2> storage = TavStorage2::createWithSizeColorFormat(TavSize(image.width(), image.height()), std::nullopt, 5);
    // A true result means failure here: the half-made storage is released and the caller gets
    // null.
    if (TavStorageImages::loadCGImage(*storage, image)) {
        storage->cleanup();
        return nullptr;
    }
    storage->moveToVRAM();
    storage->setName(kStorageName);
    return storage;
}

std::shared_ptr<TavStorage2> TavImagePresetItem::copyOfStorage(TavStorage2& storage)
{
    std::shared_ptr<TavStorage2> copy = TavStorage2::createWithStorage(storage);
    copy->setName(kStorageName);
    return copy;
}

void TavImagePresetItem::takePATName(const QVariantMap& dictionary)
{
    const QVariant name = dictionary.value(interchange::kName);
    // A name that is missing or not a string gives the item an empty name.
    setNameQuiet(name.typeId() == QMetaType::QString ? fixPhotoshopName(name.toString()) : QString());
}

// ---- Dictionary form ----

void TavImagePresetItem::readDictionary(const QVariantMap& dictionary)
{
    // The base class's part comes first, because the warnings and the storage's name below use
    // name().
    TavPresetItem::readDictionary(dictionary);
    const QVariant keyValue = dictionary.value(kImageMD5Key);
    const QString contentKey = keyValue.typeId() == QMetaType::QString ? keyValue.toString() : QString();
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    if (dictionary.contains(kImageKey)) {
        const QVariant image = dictionary.value(kImageKey);
        TavStorageResult result =
            image.typeId() == QMetaType::QVariantMap
                ? TavStorageDictionary::createWithDictionary(image.toMap())
                : TavStorageResult::failure(TavStorageResult::kUnreadable, QStringLiteral("the picture entry is not a dictionary"));
        // A result can hold both a storage and an error, namely a placeholder for damaged pixels,
        // so both are tested.
        if (result.storage && !result.error) {
            m_storage = result.storage;
            // Registering the storage lets later items that carry only the key find it. Without a
            // key there is nothing to register it under.
            if (!contentKey.isEmpty()) manager.addStorageToLoadedMd5Ext(m_storage, contentKey);
        } else {
            // A placeholder made for damaged pixels is not kept: the original entry is.
            if (result.storage) result.storage->cleanup();
            // The error is dereferenced, so a result without a storage has to carry one.
            keepUnreadablePicture(image, contentKey, *result.error);
        }
    } else if (!contentKey.isEmpty()) {
        const std::shared_ptr<TavStorage2> shared = manager.loadedStorage(contentKey);
        if (!shared) {
            // The picture was not written before this item (or no record is open).
            keepUnresolvedReference(contentKey);
            // Returns early so that the placeholder keeps its own name instead of taking the
            // item's at the end.
            return;
        }
        // The item gets its own copy, so inverting or cleaning it up leaves the registered storage
        // alone.
        m_storage = TavStorage2::createWithStorage(*shared);
    } else {
        // With neither entry the item stays without a storage, and describesItem() answers false.
        return;
    }
    m_storage->setName(name());
}

void TavImagePresetItem::keepUnreadablePicture(const QVariant& image, const QString& contentKey, const TavError& error)
{
    m_storage = blackStorage(1);
    // Setting this, even with an empty key, is what makes dictionaryValue write the entry read
    // instead of the black pixel.
    m_unreadImage = image;
    m_unreadImageKey = contentKey;
    warnOfPlaceholder(error);
}

void TavImagePresetItem::keepUnresolvedReference(const QString& contentKey)
{
    m_storage = blackStorage(3);
    m_storage->setName(kPlaceholderName);
    // Only the key is kept, so dictionaryValue writes the key back without a picture.
    m_unreadImageKey = contentKey;
    warnOfPlaceholder(TavError(TavError::kDomain, 0, QStringLiteral("no picture with the key %1 was read before the item").arg(contentKey)));
}

void TavImagePresetItem::warnOfPlaceholder(const TavError& error)
{
    TavError warning = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorCorrupted);
    warning.failureReason = error.message;
    warning.userInfo.insert(QStringLiteral("name"), name());
    // The cause goes along as the underlying error, while the warning itself carries the general
    // code for a corrupted document.
    warning.underlying = std::make_shared<const TavError>(error);
    m_loadWarning = warning;
    TavBreadcrumbs::leave(QStringLiteral("Unreadable picture in preset item '%1': %2").arg(name(), error.message));
    TLRecordError(tlerror::TLDocumentErrorCorrupted, {{QStringLiteral("name"), name()}, {QStringLiteral("reason"), error.message}});
}

QVariantMap TavImagePresetItem::dictionaryValue()
{
    QVariantMap dictionary = TavPresetItem::dictionaryValue();
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    if (m_unreadImage || !m_unreadImageKey.isEmpty()) {
        // What stands in for a picture that could not be read is never written: the entry read is.
        if (m_unreadImage) dictionary.insert(kImageKey, *m_unreadImage);
        if (!m_unreadImageKey.isEmpty()) {
            dictionary.insert(kImageMD5Key, m_unreadImageKey);
            // The entry just written holds the picture for this key, so later items with the key
            // need not write it again. A key kept alone is not marked, since no picture was
            // written for it.
            if (m_unreadImage) manager.markStorageSaved(m_unreadImageKey);
        }
        return dictionary;
    }
    if (!m_storage) return dictionary;
    const QString contentKey = m_storage->md5ExtString();
    // Of two items with equal pixels, the first writes picture and key, the second only the key.
    // Reading resolves a key against pictures already read, so the items have to be written in the
    // order in which they will be read.
    if (!manager.isStorageAlreadySaved(contentKey)) {
        // The picture carries the item's name as written, which is the name reading gives it.
        m_storage->setName(name());
        dictionary.insert(kImageKey, TavStorageDictionary::dictionaryValue(*m_storage));
        manager.markStorageSaved(contentKey);
    }
    dictionary.insert(kImageMD5Key, contentKey);
    return dictionary;
}

std::shared_ptr<TavPresetItem> TavImagePresetItem::copy() const
{
    auto item = std::static_pointer_cast<TavImagePresetItem>(TavPresetItem::copy());
    if (m_storage) {
        // Each item cleans up its own storage, so the copy must not share this one.
        item->m_storage = TavStorage2::createWithStorage(*m_storage);
        item->m_storage->setName(m_storage->name());
    }
    item->m_fixed = m_fixed;
    // The entry and key go along, so a copy of a placeholder also writes back what was read and
    // not the black pixels.
    item->m_unreadImage = m_unreadImage;
    item->m_unreadImageKey = m_unreadImageKey;
    return item;
}

void TavImagePresetItem::prepareForSave()
{
    if (!m_fixed || !restoresNaturalFormForSave() || !m_storage) return;
    m_storage->invert();
    // Clearing the flag makes a second call do nothing; another inversion would undo the first.
    m_fixed = false;
}

// ---- Life cycle ----

void TavImagePresetItem::cleanupStorage()
{
    if (m_storage) m_storage->cleanup();
    // Dropping the pointer makes repeated calls harmless, as when the destructor follows
    // cleanup().
    m_storage.reset();
}

void TavImagePresetItem::cleanup()
{
    cleanupStorage();
    TavPresetItem::cleanup();
}

qint64 TavImagePresetItem::estimatedMemoryConsumption() const
{
    return TavPresetItem::estimatedMemoryConsumption() + (m_storage ? qint64(m_storage->sizeInBytes()) : 0);
}

QString TavImagePresetItem::description() const
{
    const double width = m_storage ? m_storage->size().width : 0;
    const double height = m_storage ? m_storage->size().height : 0;
    const qint64 format = m_storage ? m_storage->format() : 0;
    return QStringLiteral("%1: %2,%3 format: %4")
        .arg(TavPresetItem::description())
        .arg(width, 0, 'f', 6)
        .arg(height, 0, 'f', 6)
        .arg(format);
}

std::shared_ptr<TavImagePresetItem> TavImagePresetItem::invertedCopy() const
{
    if (!m_storage) return nullptr;
    // Makes a plain image item even when called on a derived class, with the fixed flag at its
    // default of false.
    auto item = create<TavImagePresetItem>();
    item->m_storage = TavStorage2::createWithStorage(*m_storage);
    item->m_storage->setName(m_storage->name());
    item->m_storage->invert();
    item->setNameQuiet(name());
    return item;
}

// ---- Reductions and thumbnails ----

std::shared_ptr<TavStorage2> TavImagePresetItem::mipmapStorageForScale(float scale)
{
    if (!m_storage) return nullptr;
    if (scale >= 0.5f) {
        m_storage->setMipmapScale(1);
        return m_storage;
    }
    // Levels are filtered premultiplied, so that transparent pixels lend no colour.
    std::shared_ptr<TavStorage2> source = m_storage->premultipliedStorage();
    TavSize size = m_storage->size();
    float levelScale = 1;
    bool reduced = false;
    for (int level = 0; level < kMaxMipmapLevels; ++level) {
        // The exact size is carried on and only the storage's size is rounded, so rounding does
        // not add up: a side of 5 gives 2.5, stored as 3, then 1.25, stored as 1.
        size = {size.width / 2, size.height / 2};
        // Stops as soon as one side would fall below a pixel: 100 x 3 gives a single level of 50 x
        // 2, however small the scale.
        if (size.width < 1 || size.height < 1) break;
        const TavSize whole = halved(size);
        std::shared_ptr<TavStorage2> next = TavStorage2::createWithSizeColorFormat(whole, TavColor::clear(), m_storage->format());
        next->setName(QStringLiteral("stamp mipmap storage %1_%2").arg(whole.width, 0, 'f', 0).arg(whole.height, 0, 'f', 0));
        source->resizeToSizeDestAreaModeInterpolationFixHalf(whole, *next, false, true, TavPoint(0, 0));
        // On the first pass the source may be the item's own storage, which has to survive.
        // Intermediate levels are released once the next one has been drawn from them.
        if (source != m_storage) source->cleanup();
        source = next;
        reduced = true;
        levelScale /= 2;
        // The level ends up at no less than the scale and below twice the scale. For 0.2, level
        // 0.5 goes on because 0.4 is not above it, and 0.25 stops; for 0.3, 0.6 is above 0.5 and
        // the first level is used.
        if (2 * scale > levelScale) break;
    }
    // Reached when a side is below 2 pixels, so that the loop ended before it made a level.
    if (!reduced) {
        // Too small to reduce: the picture itself at full size.
        if (source != m_storage) source->cleanup();
        m_storage->setMipmapScale(1);
        return m_storage;
    }
    // Undoes the premultiplication for the caller. One-component levels are returned as they were
    // filtered.
    if (source->componentsPerPixel() > 1) {
        std::shared_ptr<TavStorage2> straight = source->demultipliedStorage();
        source->cleanup();
        source = straight;
    }
    source->setMipmapScale(levelScale);
    return source;
}

bool TavImagePresetItem::thumbnailShowsDetail(TavSize) const { return false; }

TavBitmapImage TavImagePresetItem::thumbnailWithSize(TavSize size)
{
    if (!m_storage) return {};
    const double screenScale = exif::screenScale();
    // Cropping, inverting and converting change pixels in place, so they are done on a copy.
    std::shared_ptr<TavStorage2> copy = TavStorage2::createWithStorage(*m_storage);
    if (thumbnailShowsDetail(size)) {
        // The crop is in pixels, limited to the picture: a size of 50 at screen scale 2 asks for
        // 100, and a picture 64 wide gives 64.
        const TavRect detail =
            TavRect(0, 0, size.width * screenScale, size.height * screenScale).intersection(TavRect(0, 0, copy->width(), copy->height()));
        (void)copy->cropToRect(detail);
    } else {
        // The conversion expects the mark to be high. A fixed item already has that form; a
        // library picture with dark marks has to be inverted first.
        if (!m_fixed) copy->invert();
        // The mark shows white on transparent.
        copy->convertMonoToRGBAWithColorUse8BitOnlyOpaque(TavColor::white(), true, false);
    }
    const QImage bitmap = TavStorageImages::getOSImageWithScale(*copy, screenScale);
    // Released before the test below, so that the early return does not skip it.
    copy->cleanup();
    if (bitmap.isNull() || bitmap.width() == 0 || bitmap.height() == 0) return {};
    return exif::imageScaledToFitToSizeAllowUpscaleInterpolation(TavBitmapImage(bitmap, screenScale), QSizeF(size.width, size.height), true,
                                                                 false, screenScale);
}
