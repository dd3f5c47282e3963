// Item editing of the preset container: the commands on the current group's selected item, their
// validation, the private clipboard, the default item, and the import of preset files.

#include "engine/presets/TavPresetContainer.h"

#include "engine/presets/TavPresetContainerFiles.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "util/TLCoordinatedFileManager.h"
#include "util/TavErrorAdditions.h"
#include "util/TavStringAdditions.h"

#include <QFileInfo>
#include <QMimeDatabase>

using namespace presetfiles;

namespace {
// The kinds' own group formats are declared by the application (resources/mime).
const QString kOwnExtensionPrefix = QStringLiteral("tavlora_");
// Cuts off as many characters as the prefix has without looking at them, so the caller must have
// checked the prefix. "tavlora_abc" becomes "application/x-tavlora-abc".
QString ownMimeTypeForExtension(const QString& extension)
{
    return QStringLiteral("application/x-tavlora-") + extension.mid(kOwnExtensionPrefix.size());
}
}  // namespace

// The item selected for the active tool need not belong to the current group, in which case the
// result is null. Callers rely on this check when they use indexOfItem without testing for
// kNotFound.
std::shared_ptr<TavPresetItem> TavPresetContainer::selectedItemInCurrentGroup()
{
    const std::shared_ptr<TavPresetGroup> group = currentGroup();
    std::shared_ptr<TavPresetItem> item = group->selectedItemForActiveTool();
    return item && group->containsItem(*item) ? item : nullptr;
}

// ---- Clipboard and default item ----

void TavPresetContainer::copyToClipboard(const Items& items)
{
    // The clipboard owns its items, so the old ones are cleaned up before they are dropped. The
    // new ones are copies, which keeps later edits in the group out of the clipboard.
    for (const auto& item : m_clipboardItems) item->cleanup();
    m_clipboardItems.clear();
    for (const auto& item : items) m_clipboardItems.append(item->copy());
}

void TavPresetContainer::copySelectedItemToClipboard()
{
    if (const std::shared_ptr<TavPresetItem> item = selectedItemInCurrentGroup()) copyToClipboard({item});
}

// Hands over the clipboard's own objects instead of copying them. A second paste therefore does
// nothing until something is copied again, and the list is cleared without cleanup() because the
// group is using the items.
void TavPresetContainer::pasteItemsFromClipboard()
{
    if (m_clipboardItems.isEmpty()) return;
    currentGroup()->addItemsAfterSelectedItem(m_clipboardItems);
    // The pasted objects belong to the group now.
    m_clipboardItems.clear();
    saveCurrentGroupIfBuiltNecessary();
}

void TavPresetContainer::useAsDefault(const TavPresetItem& item)
{
    if (m_defaultItem) m_defaultItem->cleanup();
    // The container keeps its own copy, so the default stays the same when the item is edited or
    // deleted later.
    m_defaultItem = item.copy();
}

// ---- Item commands ----

void TavPresetContainer::deleteSelectedItem()
{
    const std::shared_ptr<TavPresetItem> item = selectedItemInCurrentGroup();
    if (!item) return;
    const std::shared_ptr<TavPresetGroup> group = currentGroup();
    group->deleteItemAtIndex(group->indexOfItem(*item));
}

void TavPresetContainer::deleteChoosenItems(const Items& items)
{
    const std::shared_ptr<TavPresetGroup> group = currentGroup();
    for (const auto& item : items) {
        // Looked up anew for each item, because a deletion shifts those behind it: removing index
        // 1 from A, B, C, D moves D from 3 to 2. Items that are not in the group, or were already
        // deleted by an earlier entry, are skipped.
        const qsizetype index = group->indexOfItem(*item);
        if (index != TavPresetGroup::kNotFound) group->deleteItemAtIndex(index);
    }
}

void TavPresetContainer::duplicateSelectedItem()
{
    const std::shared_ptr<TavPresetItem> item = selectedItemInCurrentGroup();
    if (!item) return;
    const std::shared_ptr<TavPresetGroup> group = currentGroup();
    group->duplicateItemAtIndex(group->indexOfItem(*item));
    saveCurrentGroupIfBuiltNecessary();
}

void TavPresetContainer::moveItemsAtIndexesToIndex(const QList<qsizetype>& indexes, qsizetype index)
{
    // The group gets the indexes in ascending order whatever the order of selection, so 4, 1, 2 is
    // passed as 1, 2, 4. The target index is passed on unchanged.
    QList<qsizetype> sorted = indexes;
    std::sort(sorted.begin(), sorted.end());
    currentGroup()->moveObjectsAtIndexesToIndex(sorted, index);
    saveCurrentGroupIfBuiltNecessary();
}

// The given object itself goes into the group, not a copy, so the caller should not go on using it
// as its own.
void TavPresetContainer::overwriteSelectedWithItem(const std::shared_ptr<TavPresetItem>& item)
{
    const std::shared_ptr<TavPresetItem> selected = selectedItemInCurrentGroup();
    if (!selected || !item) return;
    const std::shared_ptr<TavPresetGroup> group = currentGroup();
    group->replaceItemAtIndexWithItem(group->indexOfItem(*selected), item);
    saveCurrentGroupIfBuiltNecessary();
}

// Replaces the selected item with the one that has the same stored identifier in the built-in
// file. In a built-in group there is nothing to reset to, so the call does nothing there.
void TavPresetContainer::resetSelectedItem()
{
    const std::shared_ptr<TavPresetItem> selected = selectedItemInCurrentGroup();
    // Without a stored identifier there is nothing to find the built-in version by.
    if (!selected || selected->storedIdentifier().isEmpty() || currentGroup()->isBuiltin()) return;
    // The built-in file is found by the base name of the current group, so both have to share it.
    const QString base = replace::baseNameWithSuffix(currentGroupName(), QString());
    const QString builtinFile = fileInFolder(builtinContainersURL(), base, fileExtension());
    if (builtinFile.isEmpty()) return;
    // If the built-in file has no item with this identifier, the result is null and the selected
    // item stays untouched.
    if (std::shared_ptr<TavPresetItem> original =
            TavPresetGroup::loadJSONItemFromURLIdentifierItemClass(builtinFile, selected->storedIdentifier(), itemClass()))
        overwriteSelectedWithItem(original);
}

// ---- Validation ----

bool TavPresetContainer::canOverwriteSelected() { return currentGroup()->isAnyItemSelectedForActiveTool(); }

bool TavPresetContainer::canDeleteSelectedItem()
{
    const std::shared_ptr<TavPresetItem> item = selectedItemInCurrentGroup();
    return item && canDeleteItem(*item);
}

bool TavPresetContainer::canDeleteItem(const TavPresetItem& item)
{
    const std::shared_ptr<TavPresetGroup> group = currentGroup();
    // All three must hold: the item is in the current group, the group is not built-in, and the
    // group itself agrees to the deletion.
    return group->containsItem(item) && !group->isBuiltin() && group->canDeleteItem(item);
}

bool TavPresetContainer::canResetSelectedItem()
{
    const std::shared_ptr<TavPresetItem> item = selectedItemInCurrentGroup();
    return item && canResetItemIgnoreQuickChanges(*item, false);
}

// There are two independent grounds for a reset. Pending quick changes are enough in any group,
// unless the caller ignores them. Otherwise the group must be a modified built-in one and the item
// a changed one that the group does not allow to be deleted.
bool TavPresetContainer::canResetItemIgnoreQuickChanges(const TavPresetItem& item, bool ignoreQuickChanges)
{
    const std::shared_ptr<TavPresetGroup> group = currentGroup();
    if (!group->containsItem(item)) return false;
    if (!ignoreQuickChanges && hasQuickChangesForItem(item)) return true;
    return isURLModifiedBuiltin(group->url()) && !group->canDeleteItem(item) && item.modified();
}

// ---- Import ----

bool TavPresetContainer::canImportFileNamed(const QString& fileName) const
{
    // Only the file's extension is lowered, so "A.EXT" matches an entry "ext", but the entries
    // themselves have to be in lower case.
    return importDocumentFileExtensions().contains(replace::pathExtension(fileName).toLower());
}

QStringList TavPresetContainer::importDocumentTypes() const
{
    QMimeDatabase database;
    QStringList types;
    for (const QString& extension : importDocumentFileExtensions()) {
        // The look-up goes by file name, so a made-up name "x." plus the extension is enough and
        // no file has to exist.
        const QList<QMimeType> known = database.mimeTypesForFileName(QStringLiteral("x.") + extension);
        for (const QMimeType& type : known) types.append(type.name());
        // If the type database does not know one of the application's own extensions, its type
        // name is formed directly. Other unknown extensions add nothing.
        if (known.isEmpty() && extension.startsWith(kOwnExtensionPrefix)) types.append(ownMimeTypeForExtension(extension));
    }
    return types;
}

// Either merges the file's items into the current group or copies the file into the custom folder
// as a new group. The append route reports before returning, while the copy route reports from the
// file manager's callback.
void TavPresetContainer::importTavloraFileWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion)
{
    // Loaded in both cases to see whether the file gives any items. For a new group that is its
    // only use, since the file itself is copied.
    const std::shared_ptr<TavPresetGroup> imported = TavPresetGroup::createWithURLWithItemClass(url, itemClass());
    if (imported->count() == 0) {
        // A file that gives no item is refused rather than becoming an empty group.
        imported->cleanup();
        if (completion) completion(tlerror::unsupportedFileError(259));
        return;
    }
    if (append) {
        const std::shared_ptr<TavPresetGroup> group = currentGroup();
        // The merge has to come before cleanup(), which ends the use of the imported group.
        group->mergeWithGroup(*imported);
        imported->cleanup();
        group->groupChanged();
        const std::optional<TavError> error = saveCurrentGroup();
        if (completion) completion(error);
        return;
    }
    imported->cleanup();
    if (std::optional<TavError> error = saveChangesBeforeNewGroup(false)) {
        if (completion) completion(error);
        return;
    }
    const QString destination = currentGroupURLForSavingWithURLAllowOverwriteInCustomDirectory(url, false);
    const SortingListRestorer sorting;
    addSortingFilenameAfterFilename(groupFileName(destination), currentGroupName());
    // The callback may run after the container is gone. A weak pointer does not prolong its life,
    // and the callback then stops at once. The sorting snapshot is captured by value, so it
    // outlives this call.
    const std::weak_ptr<TavPresetContainer> weakSelf = weak_from_this();
    // The copy keeps the file as it is, stored identifiers included.
    TLCoordinatedFileManager::defaultManager().copyFileAtURLToDestinationURLCompletion(
        url, destination, [weakSelf, destination, sorting, completion](const std::optional<TavError>& copyError) {
            const std::shared_ptr<TavPresetContainer> self = weakSelf.lock();
            if (!self) return;
            // The cache was dropped before the copy, so it is rebuilt here before the switch to
            // the new group.
            self->updateAllGroupsCacheUpdateCurrentGroup(false, false);
            std::optional<TavError> error = copyError;
            if (error) {
                // Nothing was imported: the current group stays, and so does the sorting list.
                sorting.restore();
            } else {
                QFile::setPermissions(destination, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                       QFileDevice::ReadOther);
                error = self->changeGroupWithURL(destination);
            }
            if (completion) completion(error);
        });
}

// First half of an import in which the items are added between this call and
// finishImportWithAppend. It makes the target group current, either the existing one or a new
// empty one, and notes its item count. After success m_preparingToImport stays set until the
// second half runs.
std::optional<TavError> TavPresetContainer::prepareToImportWithURLAppend(const QString& url, bool append)
{
    m_preparingToImport = true;
    m_importURL = url;
    std::optional<TavError> error = saveChangesBeforeNewGroup(false);
    if (!error && append) m_itemsCountBeforeImport = static_cast<quint64>(currentGroup()->count());
    if (!error && !append) {
        // A new group starts empty, so a single added item is enough for finishImportWithAppend to
        // save it.
        m_itemsCountBeforeImport = 0;
        const QString destination = currentGroupURLForSavingWithURLAllowOverwriteInCustomDirectory(url, false);
        const SortingListRestorer sorting;
        addSortingFilenameAfterFilename(groupFileName(destination), currentGroupName());
        error = writeEmptyGroupFile(destination);
        if (error)
            sorting.restore();
        else
            error = changeGroupWithURL(destination);
    }
    // A failed preparation is not followed by an import, so the flag must not stay set.
    if (error) m_preparingToImport = false;
    return error;
}

std::optional<TavError> TavPresetContainer::finishImportWithAppend(bool)
{
    m_preparingToImport = false;
    const std::shared_ptr<TavPresetGroup> group = currentGroup();
    // Saves only if the group has grown. With 12 items before the import, 12 afterwards means that
    // nothing arrived and nothing is written, while 15 leads to a save.
    if (static_cast<quint64>(group->count()) <= m_itemsCountBeforeImport) return std::nullopt;
    return saveGroup(group);
}
