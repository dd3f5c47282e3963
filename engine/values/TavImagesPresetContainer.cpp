/*
 * Fills the picture libraries from three sources: compiled-in images, the pictures inside Adobe
 * brush and tool-preset files, and the clipboard. An import reads the entries, proves that at
 * least one makes an item, and only then prepares a group and adds the items to it. The virtual
 * methods for names, entries and items let a derived library reuse these paths with its own
 * choices. Reading and item making must lie between startTemp and endTemp of the shared storage
 * manager, because entries may refer to channel data parked there.
 */
#include "engine/values/TavImagesPresetContainer.h"

#include "engine/image/TavImage3.h"
#include "engine/image/storedform/TavImageClipboard.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/formats/TavInterchangeDictionaries.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavLocalization.h"
#include "util/TavErrorAdditions.h"
#include "util/TavResources.h"
#include "util/TavStringAdditions.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The format that pasted pictures are converted to in pastedImagePresetFromStorage.
constexpr int64_t kOneComponent8BitFormat = 1;

// The registration is the side effect of initialising this constant, so it happens when the
// program's statics are set up; the value itself is not read here. The name matches the one
// create() passes to the constructor.
const bool imagesLibraryRegistered = TavLibraryPresetContainer::registerLibraryMaker(
    "Images", []() -> std::shared_ptr<TavLibraryPresetContainer> { return TavImagesPresetContainer::create(); });

// The picture entries under the key of a reader's dictionary, or the reader's error.
std::variant<QVariantList, TavError> entriesUnder(std::variant<QVariantMap, TavError> read, const QString& key)
{
    // A missing key gives an empty list, not an error; the import then refuses it in givesAnyItem,
    // where a list without entries makes no item.
    if (auto* failure = std::get_if<TavError>(&read)) return *failure;
    return std::get<QVariantMap>(read).value(key).toList();
}

}  // namespace

// The name has to be one that definitionNamed knows, since its result is dereferenced straight
// away.
TavImagesPresetContainer::TavImagesPresetContainer(const QString& libraryName) : TavLibraryPresetContainer(*definitionNamed(libraryName)) {}

std::shared_ptr<TavImagesPresetContainer> TavImagesPresetContainer::create()
{
    // Written with new because the constructor is protected and std::make_shared could not reach
    // it.
    return std::shared_ptr<TavImagesPresetContainer>(new TavImagesPresetContainer(QStringLiteral("Images")));
}

QString TavImagesPresetContainer::localizedGroupNameFromName(const QString& name) const { return TavLocalization::tr("PatternGroups", name); }

// ---------------------------------------------------------------------------------------------
// The built-in group

QStringList TavImagesPresetContainer::builtinPictureNames() const
{
    // Each name serves twice: it finds the compiled-in image, and with the item name removed it
    // becomes the item's name. The order here is the order in the group. Item names are not unique
    // keys: "Strokes" and "StrokesStamp" both end up as "Strokes".
    return {QStringLiteral("Abstract1"),      QStringLiteral("AcrylStamp"),         QStringLiteral("AcrylStamp2"),
            QStringLiteral("ChalkStamp"),     QStringLiteral("Circle1"),            QStringLiteral("Circle2"),
            QStringLiteral("Circle3"),        QStringLiteral("Circle4"),            QStringLiteral("Circle4RoughTransp"),
            QStringLiteral("Circle4SemiTransp"), QStringLiteral("Circle4Transp"),   QStringLiteral("Circle5"),
            QStringLiteral("Circle6"),        QStringLiteral("Circle7"),            QStringLiteral("Circle8"),
            QStringLiteral("Cloud"),          QStringLiteral("CoalStamp"),          QStringLiteral("DiamondStamp"),
            QStringLiteral("Dots"),           QStringLiteral("Dots10"),             QStringLiteral("Dots2"),
            QStringLiteral("Dots3"),          QStringLiteral("Dots4"),              QStringLiteral("Dots5"),
            QStringLiteral("Dots6"),          QStringLiteral("Dots7"),              QStringLiteral("Dots8"),
            QStringLiteral("Dots9"),          QStringLiteral("Dust1Stamp"),         QStringLiteral("EmptyPattern"),
            QStringLiteral("EmptyStamp"),     QStringLiteral("Flame"),              QStringLiteral("FurStamp"),
            QStringLiteral("GrungeStamp"),    QStringLiteral("GrungeStamp2"),       QStringLiteral("GrungeStamp3"),
            QStringLiteral("GrungeStamp4"),   QStringLiteral("GrungeStamp5"),       QStringLiteral("GrungeStamp6"),
            QStringLiteral("GrungeStamp7"),   QStringLiteral("GrungeStamp8"),       QStringLiteral("InkingAuxStamp"),
            QStringLiteral("InkingStamp"),    QStringLiteral("Leaves"),             QStringLiteral("Legacy"),
            QStringLiteral("Marker1Stamp"),   QStringLiteral("Marker2Stamp"),       QStringLiteral("Marker3Stamp"),
            QStringLiteral("Marker4Stamp"),   QStringLiteral("MediumRectStamp"),    QStringLiteral("MessStamp1"),
            QStringLiteral("MessStamp2"),     QStringLiteral("NoiseStamp1"),        QStringLiteral("NoiseStamp2"),
            QStringLiteral("Pencil1"),        QStringLiteral("Pencil2"),            QStringLiteral("Quads"),
            QStringLiteral("RakeStamp"),      QStringLiteral("ShadingPencil"),      QStringLiteral("ShadingStamp"),
            QStringLiteral("SmallRectStamp"), QStringLiteral("SmallRoundGrayStamp"), QStringLiteral("Specks1"),
            QStringLiteral("Specks1Rough"),   QStringLiteral("Specks2"),            QStringLiteral("Specks2Rough"),
            QStringLiteral("Specks3"),        QStringLiteral("Specks3Rough"),       QStringLiteral("Specks4"),
            QStringLiteral("Specks4Rough"),   QStringLiteral("Specks5"),            QStringLiteral("Specks6"),
            QStringLiteral("Specks7"),        QStringLiteral("Splat"),              QStringLiteral("SplatterStamp"),
            QStringLiteral("SpongeAuxStamp"), QStringLiteral("SpongeStamp"),        QStringLiteral("Stain"),
            QStringLiteral("Stains"),         QStringLiteral("Strokes"),            QStringLiteral("StrokesStamp"),
            QStringLiteral("ThinFlame2")};
}

std::shared_ptr<TavPresetItem> TavImagesPresetContainer::itemWithOSImage(const QImage& image) const
{
    return TavImagePresetItem::imageWithOSImage(image);
}

void TavImagesPresetContainer::addBuiltinPicturesQuiet(TavPresetGroup& group) const
{
    // The name is copied before remove(), which edits a string in place. itemName() is virtual, so
    // a derived library strips its own word. The item gets its name before it joins the group.
    for (const QString& pictureName : builtinPictureNames()) {
        const auto item = itemWithOSImage(TavResources::imageNamed(pictureName));
        if (!item) continue;
        item->setNameQuiet(QString(pictureName).remove(itemName()));
        group.addItemQuiet(item);
    }
}

void TavImagesPresetContainer::createDefaultGroupAtURL(const QString& url)
{
    // The group is filled in memory first and written once. A failed write leaves a breadcrumb and
    // is not reported to the caller.
    const auto group = groupClass().createEmptyWithURLWithItemClass(url, itemClass());
    addBuiltinPicturesQuiet(*group);
    if (const auto error = group->saveJSON()) TavBreadcrumbs::leave(QStringLiteral("Built-in %1 not written: %2").arg(name(), error->message));
}

std::shared_ptr<TavPresetGroup> TavImagesPresetContainer::groupWithURL(const QString& url)
{
    std::shared_ptr<TavPresetGroup> group = TavLibraryPresetContainer::groupWithURL(url);
    // The count test keeps the pictures from being added a second time to a group that already
    // holds them, and the address test keeps other empty groups empty.
    if (group->count() == 0 && url == defaultBuiltinGroupURL()) addBuiltinPicturesQuiet(*group);
    return group;
}

// ---------------------------------------------------------------------------------------------
// Import

void TavImagesPresetContainer::importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion)
{
    // Lower case makes "Tips.ABR" and "tips.abr" the same. The library's own format leaves here,
    // before the temporary registry is opened, and hands its completion on.
    const QString extension = replace::pathExtension(url).toLower();
    if (extension == fileExtension()) {
        importTavloraFileWithURLAppendCompletion(url, append, std::move(completion));
        return;
    }
    auto& storage = TavStorageManager::sharedInstance();
    // Room for three times the file's size is asked for before reading: 60 MB for a file of 20 MB.
    // The floor of zero keeps a negative size from becoming a huge unsigned number.
    storage.freeMemory(quint64(std::max<qint64>(0, QFileInfo(url).size())) * 3);
    // Opened before the readers run, as they may park channel data in it. There is no return
    // between here and endTemp, so failed imports close it too; an early return added in between
    // would leave it open.
    storage.startTemp();
    std::variant<QVariantList, TavError> entries = readEntries(url, extension);
    std::optional<TavError> error;
    if (auto* failure = std::get_if<TavError>(&entries)) {
        // Nothing was recognised: no group is made.
        error = *failure;
    } else if (!givesAnyItem(std::get<QVariantList>(entries))) {
        // A file that gives no picture is refused rather than becoming an empty group.
        error = tlerror::unsupportedFileError(259);
    } else if (!(error = prepareToImportWithURLAppend(url, append))) {
        addItemsFromABRTPLSamplesArray(*currentGroup(), std::get<QVariantList>(entries));
        error = finishImportWithAppend(append);
    }
    storage.endTemp();
    // Called after the temporary storages are closed, with an empty error on success. A caller may
    // pass no completion.
    if (completion) completion(error);
}

std::variant<QVariantList, TavError> TavImagesPresetContainer::readEntries(const QString& url, const QString& extension)
{
    // The readers are looked up at each import and may be absent; then even "abr" and "tpl" files
    // get the unsupported-file error.
    const auto& formats = TavBrushesPresetContainer::foreignBrushFormats();
    if (formats && extension == QLatin1String("abr")) return entriesUnder(formats->readABR(url), interchange::kSamples);
    if (formats && extension == QLatin1String("tpl")) return entriesUnder(formats->readTPL(url), interchange::kResources);
    return tlerror::unsupportedFileError(259);
}

bool TavImagesPresetContainer::givesAnyItem(const QVariantList& entries) const
{
    // Stops at the first entry that makes an item. That item is discarded and made again during
    // the real import, which is the price of knowing the answer before any group is prepared.
    return std::any_of(entries.cbegin(), entries.cend(), [this](const QVariant& value) {
        const QVariantMap entry = value.toMap();
        return takesEntry(entry) && itemFromEntry(entry);
    });
}

// The presence of the key decides, not its value: an entry with "forBrush" set to false is still a
// pattern and is passed over here.
bool TavImagesPresetContainer::takesEntry(const QVariantMap& entry) const { return !entry.contains(interchange::kForBrush); }

std::shared_ptr<TavPresetItem> TavImagesPresetContainer::itemFromEntry(const QVariantMap& entry) const
{
    return TavImagePresetItem::createWithSampleDictABR(entry);
}

qsizetype TavImagesPresetContainer::addItemsFromABRTPLSamplesArray(TavPresetGroup& group, const QVariantList& entries)
{
    auto& storage = TavStorageManager::sharedInstance();
    storage.freeMemory(kFreeBytesPerPicture);
    // Notifications stay off while items are added, so listeners hear of one change instead of one
    // per picture. The loop must not return early, or the group would stay silent.
    group.disableNotifications();
    qsizetype added = 0;
    for (const QVariant& value : entries) {
        const QVariantMap entry = value.toMap();
        if (!takesEntry(entry)) continue;
        const auto item = itemFromEntry(entry);
        // Asked again whether or not an item was made, so that the next picture starts with room.
        storage.freeMemory(kFreeBytesPerPicture);
        // The null test comes first, so the group is not handed a missing item. An item the group
        // does not accept is left out of the count.
        if (item && group.addItemQuiet(item)) ++added;
    }
    group.enableNotifications();
    // Announced after notifications are back on, and also when no entry was added.
    group.groupChanged();
    return added;
}

// ---------------------------------------------------------------------------------------------
// Clipboard

std::shared_ptr<TavPresetItem> TavImagesPresetContainer::pasteImageFromClipboard()
{
    const auto item = itemFromClipboard();
    if (!item) return nullptr;
    const auto group = currentGroup();
    // The item joins the group before it is selected, since the selection is made within that
    // group.
    group->addItem(item);
    group->selectItem(item);
    return item;
}

std::shared_ptr<TavPresetItem> TavImagesPresetContainer::itemFromClipboard()
{
    // The size is asked for separately from the picture, so the limits apply before decoding. A
    // side equal to kMaxPictureSide still passes; an empty clipboard picture is turned away by the
    // zero test.
    const TavSize size = TavImageClipboard::clipoardImageSize();
    if (size.width <= 0 || size.height <= 0) return nullptr;
    if (size.width > TavImagePresetItem::kMaxPictureSide || size.height > TavImagePresetItem::kMaxPictureSide) return nullptr;
    // This first item is only a carrier: its storage is converted in place by the next call, and
    // the item returned is a second one made from the result.
    const auto picture = TavImagePresetItem::createWithOSImage(TavImageClipboard::imageFromClipboard());
    return picture ? pastedImagePresetFromStorage(*picture->storage()) : nullptr;
}

std::shared_ptr<TavPresetItem> TavImagesPresetContainer::pastedImagePresetFromStorage(TavStorage2& storage)
{
    // Changes the caller's storage, so whoever still needs the colours has to pass a copy.
    storage.convertToFormat(kOneComponent8BitFormat);
    return TavImagePresetItem::createWithStorage(storage);
}
