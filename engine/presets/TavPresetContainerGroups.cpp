// Group management of the preset container (create, duplicate, rename, delete, reset), the stored
// sorting list and the two group caches. Only the custom folder is ever changed.

#include "engine/presets/TavPresetContainer.h"

#include "engine/presets/TavPresetContainerFiles.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItemClass.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"
#include "util/TavStringAdditions.h"
#include "util/TavURLAdditions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace presetfiles;

namespace {
// Compares the text of the paths only: "a//b/../c" equals "a/c", but symbolic links are not
// resolved.
bool sameFile(const QString& a, const QString& b) { return QDir::cleanPath(a) == QDir::cleanPath(b); }

QString fileNameOf(const QVariantMap& dict) { return dict.value(TavPresetContainer::kFilenameKey).toString(); }

TavError refusedName(const QString& name)
{
    TavError error = saveError(name, QStringLiteral("A group name must be one file name: no \"/\", no leading \".\"."));
    error.userInfo.insert(QStringLiteral("name"), name);
    return error;
}
}  // namespace

// ---- Creating, copying, renaming, deleting ----

std::optional<TavError> TavPresetContainer::saveChangesBeforeNewGroup(bool updateCurrent)
{
    // The current group is saved on its own first. An error from either save returns before the
    // cache is dropped, so the loaded groups with their unsaved changes stay in memory.
    if (std::optional<TavError> error = saveCurrentGroup()) return error;
    // Unsaved cached groups must not be dropped with the cache.
    if (std::optional<TavError> error = saveChangesInAllGroupsCache()) return error;
    // The later cache update is called without force and does nothing while a cache exists.
    // Dropping it here is what lets the new file appear there.
    invalidateAllGroupsCache(updateCurrent);
    return std::nullopt;
}

// Saves everything, picks a free url, enters the name in the sorting list, writes the file,
// rebuilds the cache and switches to the new group. An error at any step stops the rest.
std::optional<TavError> TavPresetContainer::createEmptyGroup()
{
    if (std::optional<TavError> error = saveChangesBeforeNewGroup(false)) return error;
    const QString folder = customContainersURL();
    if (folder.isEmpty()) return saveError(folder, QStringLiteral("The folder of the user's groups cannot be made."));
    const QString url = urlexport::uniqueFileURLWithSuffixWithExtensionParentDirectoryIsDirectoryIsUbiquitous(
                            TavLocalization::tr("Localizable", "Group"), QString(), replace::pathExtension(currentGroup()->url()),
                            QUrl::fromLocalFile(folder), false, false)
                            .toLocalFile();
    // An empty or already taken url ends the call without an error, before the sorting list is
    // touched.
    if (url.isEmpty() || QFileInfo::exists(url)) return std::nullopt;
    const SortingListRestorer sorting;
    // Runs before the file exists because the list is rebuilt from the displayed groups. A group
    // already displayed would get its name in the list twice.
    addSortingFilenameAfterFilename(groupFileName(url), currentGroupName());
    if (std::optional<TavError> error = writeEmptyGroupFile(url)) {
        sorting.restore();
        return error;
    }
    // Force is not needed since saveChangesBeforeNewGroup dropped the cache, and the current group
    // is left alone because the next line changes it anyway.
    updateAllGroupsCacheUpdateCurrentGroup(false, false);
    return changeGroupWithURL(url);
}

std::optional<TavError> TavPresetContainer::addGroupWithItems(const Items& items)
{
    if (std::optional<TavError> error = createEmptyGroup()) return error;
    currentGroup()->addItemsAfterSelectedItem(items);
    return std::nullopt;
}

// Finds the path under which a group is stored in the custom folder. With base "Inks", a built-in
// group of that name gives "Inks 2", otherwise "Inks" itself is tried first. If the file exists,
// the numbers go up from 2 until one is free. With allowOverwrite and no built-in namesake the url
// comes back unchanged.
QString TavPresetContainer::currentGroupURLForSavingWithURLAllowOverwriteInCustomDirectory(const QString& url, bool allowOverwrite) const
{
    const QString folder = customContainersURL();
    const QString base = replace::baseNameWithSuffix(groupFileName(url), QString());
    QString candidate = base;
    if (groupNameExistsInBuiltinGroups(base))
        candidate = QStringLiteral("%1 2").arg(base);
    else if (allowOverwrite)
        return url;
    // When "Inks 2" was the first candidate and exists, the first pass forms it again and the
    // second moves on to "Inks 3". Without a custom folder fileInFolder gives an empty path, which
    // does not exist, so the loop ends and the result is empty.
    for (int counter = 2; QFileInfo::exists(fileInFolder(folder, candidate, fileExtension())); ++counter)
        candidate = QStringLiteral("%1 %2").arg(base).arg(counter);
    return fileInFolder(folder, candidate, fileExtension());
}

std::optional<TavError> TavPresetContainer::duplicateCurrentGroup()
{
    if (std::optional<TavError> error = saveChangesBeforeNewGroup(true)) return error;
    const QString source = currentGroup()->url();
    const QString destination = currentGroupURLForSavingWithURLAllowOverwriteInCustomDirectory(source, false);
    if (destination.isEmpty() || QFileInfo::exists(destination)) return std::nullopt;
    const SortingListRestorer sorting;
    addSortingFilenameAfterFilename(groupFileName(destination), groupFileName(source));
    if (std::optional<TavError> error = copyGroupFile(source, destination)) {
        sorting.restore();
        return error;
    }
    if (itemClass().storeIdentifierInFile()) {
        // The copy's items must not share stored identifiers with the original's.
        const std::shared_ptr<TavPresetGroup> copy = groupClass().createWithURLWithItemClass(destination, itemClass());
        // This object is loaded only to rewrite the file. It is cleaned up before
        // changeGroupWithURL opens the same path for use.
        copy->generateNewStoredIdentifiers();
        const std::optional<TavError> error = copy->saveJSON();
        copy->cleanup();
        // A copy whose new identifiers were not saved would still share them with the original, so
        // the file is removed again and the sorting list put back.
        if (error) {
            QFile::remove(destination);
            sorting.restore();
            return error;
        }
    }
    updateAllGroupsCacheUpdateCurrentGroup(false, false);
    return changeGroupWithURL(destination);
}

// Moves the custom file to the new name and then carries the name over to the sorting list. A
// malformed name is an error, while an unchanged or already used name leaves the group as it is
// and returns nullopt.
std::optional<TavError> TavPresetContainer::renameCurrentGroupTo(const QString& name)
{
    if (std::optional<TavError> error = saveChangesInAllGroupsCache()) return error;
    invalidateAllGroupsCache(false);
    // The name is typed by the user: it must stay one file name inside the custom folder.
    if (name.isEmpty() || replace::filenameHasForbiddenCharacters(name)) return refusedName(name);
    const QString oldName = currentGroupName();
    if (name == oldName || groupNameExistsInBuiltinGroups(name) || groupNameExistsInCustomGroups(name)) return std::nullopt;
    // The file must hold the latest edits before it is moved, because the group is opened again
    // from the new path.
    if (std::optional<TavError> error = saveCurrentGroup()) return error;
    const QString source = currentGroupURLInCustomDirectory();
    const QString destination = fileInFolder(customContainersURL(), name, fileExtension());
    if (source.isEmpty() || destination.isEmpty() || !QFileInfo::exists(source) || QFileInfo::exists(destination)) return std::nullopt;
    // Cache entries for both paths go before the move, so that none still refers to the old path
    // once its file is gone.
    removeURLFromCache(source);
    removeURLFromCache(destination);
    QFile file(source);
    if (!file.rename(destination)) return saveError(destination, file.errorString());
    // Done only after the move has succeeded, which is why no SortingListRestorer is needed here.
    renameSortingGroupFromTo(oldName, name);
    updateAllGroupsCacheUpdateCurrentGroup(false, false);
    return changeGroupWithURL(destination);
}

// Picks the following neighbour in display order, or the preceding one for the last group. With A,
// B, C displayed, deleting B gives C and deleting C gives B. A sole group or an unknown name gives
// an empty string. It must run while the group is still displayed.
QString TavPresetContainer::nextGroupURLAfterDeleting(const QString& name)
{
    const GroupDicts displayed = displayedGroupsDicts();
    for (qsizetype i = 0; i < displayed.size(); ++i) {
        if (fileNameOf(displayed[i]) != name) continue;
        if (i + 1 < displayed.size()) return displayed[i + 1].value(kURLKey).toString();
        return i > 0 ? displayed[i - 1].value(kURLKey).toString() : QString();
    }
    return {};
}

// Serves both deleting and resetting. A custom file with the name of a built-in group is a
// modified version of it, so removing that file brings the built-in group back, and this becomes
// the next one. For a purely custom group the next one is a neighbour.
std::optional<TavError> TavPresetContainer::deleteSelectedGroup()
{
    const QString name = currentGroupName();
    if (!groupNameExistsInCustomGroups(name)) return std::nullopt;
    const std::shared_ptr<TavPresetGroup> group = currentGroup();
    group->deselect();
    group->clearItemsSelection();
    group->clearCache();
    group->clearQuickChanges();
    const bool modifiedBuiltin = groupNameExistsInBuiltinGroups(name);
    // Determined before the file is removed, since afterwards the group can no longer be located
    // in the displayed list.
    const QString next = modifiedBuiltin ? builtinGroupURLFromURL(group->url()) : nextGroupURLAfterDeleting(name);
    const QString customURL = currentGroupURLInCustomDirectory();
    removeURLFromCache(customURL);
    if (modifiedBuiltin) removeURLFromCache(next);
    if (!QFileInfo::exists(customURL)) return std::nullopt;
    QFile file(customURL);
    if (!file.remove()) return saveError(customURL, file.errorString());
    // Dropped before anything saves: saving the deleted group would write its file again.
    invalidateCurrentGroup();
    // Forced, because the existing cache still lists the deleted group. The other groups keep
    // their loaded objects.
    updateAllGroupsCacheUpdateCurrentGroup(true, false);
    if (!next.isEmpty()) return changeGroupWithURL(next);
    currentGroup();
    return std::nullopt;
}

// Deleting and resetting exclude each other. A group that exists only as custom can be deleted,
// one that exists as both can be reset, and one that is only built-in allows neither.
bool TavPresetContainer::canDeleteSelectedGroup()
{
    const QString name = currentGroupName();
    return groupNameExistsInCustomGroups(name) && !groupNameExistsInBuiltinGroups(name);
}

bool TavPresetContainer::canResetSelectedGroup()
{
    const QString name = currentGroupName();
    return groupNameExistsInCustomGroups(name) && groupNameExistsInBuiltinGroups(name);
}

bool TavPresetContainer::canRenameCurrentGroup() { return !groupNameExistsInBuiltinGroups(currentGroupName()); }

// ---- The sorting list ----

QStringList TavPresetContainer::sortedGroupFilenames() const
{
    const QVariant stored = settingsDictionary(TLSettingPresetGroupSortedNamesKey2).value(name());
    // A stored empty list counts as a choice and is returned as it is. The defaults apply only if
    // the entry is missing or is not a list.
    if (stored.typeId() == QMetaType::QVariantList || stored.typeId() == QMetaType::QStringList) return stored.toStringList();
    return defaultSortedGroupFilenames().value_or(QStringList());
}

void TavPresetContainer::updateDisplayedGroupSorting(const QStringList& filenames)
{
    storeSettingsEntry(TLSettingPresetGroupSortedNamesKey2, QVariant(filenames).toList());
}

// Rewrites the whole list from the display order and puts the name behind the anchor: A, B, C with
// anchor B and new name X becomes A, B, X, C. If the anchor is not displayed, the order is stored
// without the new name.
void TavPresetContainer::addSortingFilenameAfterFilename(const QString& filename, const QString& anchor)
{
    QStringList sorted;
    for (const QVariantMap& dict : displayedGroupsDicts()) {
        sorted.append(fileNameOf(dict));
        if (fileNameOf(dict) == anchor) sorted.append(filename);
    }
    updateDisplayedGroupSorting(sorted);
}

void TavPresetContainer::moveDisplayedGroupFromIndexToIndex(qint32 from, qint32 to)
{
    QStringList names;
    for (const QVariantMap& dict : displayedGroupsDicts()) names.append(fileNameOf(dict));
    // Both indexes refer to the displayed order and must lie within it, otherwise nothing is
    // stored. In A, B, C a move from 0 to 2 gives B, C, A.
    if (from < 0 || to < 0 || from >= names.size() || to >= names.size()) return;
    names.move(from, to);
    updateDisplayedGroupSorting(names);
}

void TavPresetContainer::renameSortingGroupFromTo(const QString& from, const QString& to)
{
    // Starts from the stored list and not from the displayed groups, because the file already has
    // its new name by now. The group thus keeps its position.
    QStringList names = sortedGroupFilenames();
    for (QString& name : names)
        if (name == from) name = to;
    updateDisplayedGroupSorting(names);
}

// ---- The keyed cache ----

void TavPresetContainer::storeCurrentGroupInCacheWithKey(const QString& key)
{
    const std::shared_ptr<TavPresetGroup> current = currentGroup();
    // Groups are matched by the id derived from their url, not by pointer, so an object loaded
    // separately for the same group is found and replaced as well.
    const QString uniqId = groupUniqIdFromURL(current->url());
    // Every key of the same group shares the one loaded object.
    for (auto it = m_cachedToolGroups.begin(); it != m_cachedToolGroups.end(); ++it)
        if (groupUniqIdFromURL(it.value()->url()) == uniqId) it.value() = current;
    m_cachedToolGroups.insert(key, current);
}

bool TavPresetContainer::canChangeToCachedGroupWithGroupDict(const QVariantMap& groupDict) const
{
    const QString uniqId = groupDict.value(kUniqIdKey).toString();
    for (const auto& group : m_cachedToolGroups)
        if (groupUniqIdFromURL(group->url()) == uniqId) return true;
    return false;
}

// Returns true only if another group object became current. False covers an unknown key, a failed
// save and a group that was already current.
bool TavPresetContainer::changeToCachedGroupWithKey(const QString& key)
{
    const auto found = m_cachedToolGroups.constFind(key);
    if (found == m_cachedToolGroups.constEnd()) return false;
    bool changed = false;
    if (found.value() != m_currentGroup) {
        // A group that cannot be saved stays current, so its changes are not lost.
        if (saveCurrentGroup()) return false;
        m_currentGroup = found.value();
        changed = true;
    }
    // Also reached when the group was already current, so the stored identifier and the
    // notification follow each successful request.
    updateStoredIdentWithURL(m_currentGroup->url());
    postGroupChanged();
    return changed;
}

bool TavPresetContainer::changeToCachedGroupWithGroupDict(const QVariantMap& groupDict)
{
    const QString uniqId = groupDict.value(kUniqIdKey).toString();
    for (auto it = m_cachedToolGroups.constBegin(); it != m_cachedToolGroups.constEnd(); ++it) {
        if (groupUniqIdFromURL(it.value()->url()) != uniqId) continue;
        // Any matching key will do, as storeCurrentGroupInCacheWithKey keeps one object per group.
        // The true below says that a cached group was found, whether or not the current group
        // changed.
        changeToCachedGroupWithKey(it.key());
        return true;
    }
    return false;
}

// ---- The all-groups cache ----

void TavPresetContainer::updateAllGroupsCacheUpdateCurrentGroup(bool force, bool updateCurrent)
{
    // An existing cache is kept unless force is set, so repeated calls cost little. Callers that
    // changed the files have to drop the cache first or pass force.
    if (!canCacheAllGroups() || (m_cachedAllGroups && !force)) return;
    saveCurrentGroup();
    const QList<std::shared_ptr<TavPresetGroup>> previous = m_cachedAllGroups.value_or(QList<std::shared_ptr<TavPresetGroup>>());
    // One loaded object per file: the current group and groups cached before are reused.
    const auto loaded = [&](const QString& url) -> std::shared_ptr<TavPresetGroup> {
        // The current group comes first because it may hold edits. A second object for the same
        // file would show the old state, and saving it could overwrite them.
        if (m_currentGroup && sameFile(m_currentGroup->url(), url)) return m_currentGroup;
        for (const auto& group : previous)
            if (sameFile(group->url(), url)) return group;
        return groupWithURL(url);
    };
    QList<std::shared_ptr<TavPresetGroup>> groups;
    for (const QVariantMap& dict : displayedGroupsDicts()) groups.append(loaded(dict.value(kURLKey).toString()));
    // Assigned only when the list is complete, so look-ups made during the loop still see the
    // earlier cache.
    m_cachedAllGroups = groups;
    if (updateCurrent) updateCurrentGroupWhenUsingAllGroupsCache();
}

void TavPresetContainer::updateCurrentGroupWhenUsingAllGroupsCache()
{
    if (canCacheAllGroups()) changeGroupWithURL(currentGroup()->url());
}

// A pure look-up that does not build the cache. The recent group is checked first and can be found
// even when no cache exists; nullptr means that the url is not cached.
std::shared_ptr<TavPresetGroup> TavPresetContainer::groupFromAllGroupsCacheWithURL(const QString& url)
{
    if (supportsRecentGroup() && sameFile(recentGroup()->url(), url)) return recentGroup();
    if (!m_cachedAllGroups) return nullptr;
    for (const auto& group : *m_cachedAllGroups)
        if (sameFile(group->url(), url)) return group;
    return nullptr;
}

// A failing group does not keep the others from being saved. If the second and third of three
// groups fail, all three are tried and the second one's error is returned.
std::optional<TavError> TavPresetContainer::saveChangesInAllGroupsCache()
{
    if (!m_cachedAllGroups) return std::nullopt;
    std::optional<TavError> first;
    for (const auto& group : *m_cachedAllGroups) {
        std::optional<TavError> error = saveGroup(group);
        if (error && !first) first = error;
    }
    return first;
}

// Drops the loaded groups without saving them, so callers run saveChangesInAllGroupsCache first.
void TavPresetContainer::invalidateAllGroupsCache(bool updateCurrent)
{
    m_cachedAllGroups.reset();
    if (updateCurrent) updateCurrentGroupWhenUsingAllGroupsCache();
}

std::optional<QList<std::shared_ptr<TavPresetGroup>>> TavPresetContainer::displayedGroups()
{
    // Builds the cache on first use. The result has no value if caching is not allowed and nothing
    // was cached before.
    updateAllGroupsCacheUpdateCurrentGroup(false, true);
    return m_cachedAllGroups;
}
