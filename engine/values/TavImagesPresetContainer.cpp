#include "engine/values/TavImagesPresetContainer.h"

#include "engine/image/TavImage3.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/values/TavImagePresetItem.h"
#include "formats/TavInterchangeDictionaries.h"
#include "platform/TavLocalization.h"
#include "util/TavErrorAdditions.h"
#include "util/TavStringAdditions.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int64_t kOneComponent8BitFormat = 1;

const bool imagesLibraryRegistered = TavLibraryPresetContainer::registerLibraryMaker(
    "Images", []() -> std::shared_ptr<TavLibraryPresetContainer> { return TavImagesPresetContainer::create(); });

// The picture entries under the key of a reader's dictionary, or the reader's error.
std::variant<QVariantList, TavError> entriesUnder(std::variant<QVariantMap, TavError> read, const QString& key)
{
    if (auto* failure = std::get_if<TavError>(&read)) return *failure;
    return std::get<QVariantMap>(read).value(key).toList();
}

}  // namespace

TavImagesPresetContainer::TavImagesPresetContainer(const QString& libraryName) : TavLibraryPresetContainer(*definitionNamed(libraryName)) {}

std::shared_ptr<TavImagesPresetContainer> TavImagesPresetContainer::create()
{
    return std::shared_ptr<TavImagesPresetContainer>(new TavImagesPresetContainer(QStringLiteral("Images")));
}

QString TavImagesPresetContainer::localizedGroupNameFromName(const QString& name) const { return TavLocalization::tr("PatternGroups", name); }

// ---------------------------------------------------------------------------------------------
// Import

void TavImagesPresetContainer::importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion)
{
    const QString extension = replace::pathExtension(url).toLower();
    if (extension == fileExtension()) {
        importTavloraFileWithURLAppendCompletion(url, append, std::move(completion));
        return;
    }
    auto& storage = TavStorageManager::sharedInstance();
    storage.freeMemory(quint64(std::max<qint64>(0, QFileInfo(url).size())) * 3);
    storage.startTemp();
    std::variant<QVariantList, TavError> entries = readEntries(url, extension);
    std::optional<TavError> error;
    if (auto* failure = std::get_if<TavError>(&entries)) {
        // Nothing was recognised: no group is made.
        error = *failure;
    } else if (!(error = prepareToImportWithURLAppend(url, append))) {
        addItemsFromABRTPLSamplesArray(*currentGroup(), std::get<QVariantList>(entries));
        error = finishImportWithAppend(append);
    }
    storage.endTemp();
    if (completion) completion(error);
}

std::variant<QVariantList, TavError> TavImagesPresetContainer::readEntries(const QString& url, const QString& extension)
{
    const auto& formats = TavBrushesPresetContainer::foreignBrushFormats();
    if (formats && extension == QLatin1String("abr")) return entriesUnder(formats->readABR(url), interchange::kSamples);
    if (formats && extension == QLatin1String("tpl")) return entriesUnder(formats->readTPL(url), interchange::kResources);
    return tlerror::unsupportedFileError(259);
}

bool TavImagesPresetContainer::takesEntry(const QVariantMap& entry) const { return !entry.contains(interchange::kForBrush); }

std::shared_ptr<TavPresetItem> TavImagesPresetContainer::itemFromEntry(const QVariantMap& entry) const
{
    return TavImagePresetItem::createWithSampleDictABR(entry);
}

qsizetype TavImagesPresetContainer::addItemsFromABRTPLSamplesArray(TavPresetGroup& group, const QVariantList& entries)
{
    auto& storage = TavStorageManager::sharedInstance();
    storage.freeMemory(kFreeBytesPerPicture);
    group.disableNotifications();
    qsizetype added = 0;
    for (const QVariant& value : entries) {
        const QVariantMap entry = value.toMap();
        if (!takesEntry(entry)) continue;
        const auto item = itemFromEntry(entry);
        storage.freeMemory(kFreeBytesPerPicture);
        if (item && group.addItemQuiet(item)) ++added;
    }
    group.enableNotifications();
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
    group->addItem(item);
    group->selectItem(item);
    return item;
}

std::shared_ptr<TavPresetItem> TavImagesPresetContainer::itemFromClipboard()
{
    const TavSize size = TavImage3::clipoardImageSize();
    if (size.width <= 0 || size.height <= 0) return nullptr;
    if (size.width > TavImagePresetItem::kMaxPictureSide || size.height > TavImagePresetItem::kMaxPictureSide) return nullptr;
    const auto picture = TavImagePresetItem::createWithOSImage(TavImage3::imageFromClipboard());
    return picture ? pastedImagePresetFromStorage(*picture->storage()) : nullptr;
}

std::shared_ptr<TavPresetItem> TavImagesPresetContainer::pastedImagePresetFromStorage(TavStorage2& storage)
{
    storage.convertToFormat(kOneComponent8BitFormat);
    return TavImagePresetItem::createWithStorage(storage);
}
