#pragma once
// The library of one kind of preset: where the groups of the kind live on disk, which group is
// current and how it is found again after a restart, how groups are created, copied, renamed,
// deleted and saved, the two group caches, item editing with a private clipboard, the default
// item, and the import of preset files. The container never reads or writes item data itself: it
// chooses files and hands them to groups.
//
// Types: 0 an option list (the built-in group, or a code-made one written to the private temporary
// folder; no item selection); 1 a colour-profile list (the built-in group with the items of its one
// custom group merged in); 2 a library (built-in, custom, favourite, recent and application groups,
// a changed built-in group being copied to a custom file of the same name).
//
// Locations are absolute paths ("URLs"). Built-in groups are read-only resources (TavResources);
// the user's groups live in <application data>/"User Resources"/"Presets"/<folder>. A group's file name
// without its extension names it everywhere; a custom file named as a built-in one is the user's
// modified copy of that group. File names compare exactly (case-sensitive).
//
// Failures of writes and moves are answered as errors; nothing is ever written into a built-in
// location, and a failed save keeps the unsaved group loaded and current. Main thread only.

#include "engine/presets/TavPresetGroupClass.h"
#include "platform/TavError.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class TavPresetGroup;
class TavPresetItem;
class TavPresetItemClass;

inline const QString TavPresetGroupChangedNotification = QStringLiteral("TavPresetGroupChangedNotification");

class TavPresetContainer : public std::enable_shared_from_this<TavPresetContainer> {
public:
    using Items = QList<std::shared_ptr<TavPresetItem>>;
    using GroupDicts = QList<QVariantMap>;
    using ErrorCompletion = std::function<void(const std::optional<TavError>& error)>;

    enum ContainerType { OptionList = 0, ColorProfileList = 1, Library = 2 };

    static inline const QString kRootContainersPath = QStringLiteral("Presets");
    static inline const QString kRootAppContainersPath = QStringLiteral("App");
    static inline const QString kAppCurrentContainersPath = QStringLiteral("PresetsCurrent");
    static inline const QString kAppGroupFileName = QStringLiteral("AppGroupOSX");
    static inline const QString kFavouriteFolderName = QStringLiteral("Favourites");
    static inline const QString kRecentFolderName = QStringLiteral("Recent");

    // Group dictionary keys.
    static inline const QString kURLKey = QStringLiteral("url");
    static inline const QString kUniqIdKey = QStringLiteral("uniqId");
    static inline const QString kTitleKey = QStringLiteral("title");
    static inline const QString kFilenameKey = QStringLiteral("filename");
    static inline const QString kCustomKey = QStringLiteral("custom");
    static inline const QString kRecentKey = QStringLiteral("recent");
    static inline const QString kCustomFromBuiltinKey = QStringLiteral("customFromBuiltin");

    virtual ~TavPresetContainer();
    TavPresetContainer(const TavPresetContainer&) = delete;
    TavPresetContainer& operator=(const TavPresetContainer&) = delete;

    QString description() const;
    virtual void cleanup() {}

    // ---- What a kind answers ("abstract" ones throw TavUnimplemented in the base) ----
    virtual bool supportsRecentGroup() const { return false; }
    virtual QString itemName() const { return QStringLiteral("Item"); }
    virtual QString fileExtension() const { return QStringLiteral("json"); }
    virtual int preferredViewMode() const { return 0; }
    virtual std::optional<double> preferredControllerWidth() const { return std::nullopt; }
    virtual const TavPresetItemClass& itemClass() const;
    // Lower case; the first is the kind's own group format.
    virtual QStringList importDocumentFileExtensions() const { return {}; }
    virtual bool canBeSlow() const { return false; }
    virtual bool canCacheAllGroups() const { return false; }
    virtual void importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion);
    virtual void addMissingItemsToCurrentAppGroupIfNecessary() {}
    // Writes the kind's code-made default group file at the location.
    virtual void createDefaultGroupAtURL(const QString& url);
    virtual const TavPresetGroupClass& groupClass() const;
    virtual QString defaultBuiltintGroupName() const { return QStringLiteral("Basic"); }
    // The key of the container in settings dictionaries.
    virtual QString name() const;
    virtual QString importLabel() const;
    virtual QString folderName() const;
    virtual int type() const;
    // A group loaded from the file; a user's modified copy of a built-in group also gains the
    // built-in items it lacks.
    virtual std::shared_ptr<TavPresetGroup> groupWithURL(const QString& url);
    virtual QString localizedGroupNameFromName(const QString& name) const { return name; }
    virtual QStringList headerTitles() const { return {}; }
    virtual std::optional<QStringList> defaultSortedGroupFilenames() const { return std::nullopt; }
    virtual bool hasQuickChangesForItem(const TavPresetItem&) const { return false; }
    // Called after the current group changed.
    virtual void updateSelection() {}
    // Called before a group file is moved or removed.
    virtual void removeURLFromCache(const QString&) {}
    virtual bool isURLCached(const QString&) const { return false; }

    // ---- Storage and lists ----
    // Built-in folders: empty when the resources have none.
    QString builtinContainersURL() const;
    QString appBuiltinContainersURL() const;
    // The user's folders, created on every request; empty when they cannot be created.
    QString customContainersURL() const;
    QString favouriteGroupFolderURL() const;
    QString favouriteGroupFileURL() const;
    QString recentGroupFolderURL() const;
    QString recentGroupFileURL() const;
    QString currentAppGroupFolderURL() const;
    QString appGroupFileURL() const;
    QString currentAppGroupFileURL() const { return appGroupFileURL(); }
    QString favouriteGroupFileName() const { return folderName(); }
    QString recentGroupFileName() const { return folderName(); }
    // The folder with its intermediate folders; empty when it cannot be made.
    static QString createDirectoryAtURL(const QString& url);
    static qint64 fileSizeAtURL(const QString& url);
    // "builtint/<name>", "custom/<name>" or "recent/<name>".
    static QString groupUniqIdFromURL(const QString& url);

    // Group dictionaries of a folder's files with the kind's extension, sorted by title; the
    // prefix "custom" marks them custom.
    GroupDicts groupsDictsInURL(const QString& url, const QString& prefix) const;
    GroupDicts builtinGroupsDicts() const;
    GroupDicts appBuiltinGroupsDicts() const;
    GroupDicts customGroupsDicts() const;
    GroupDicts allGroupsDicts() const;
    std::optional<QVariantMap> recentGroupDict() const;
    // Recent, then built-in groups with a custom copy in place of its built-in group, then custom-only ones.
    GroupDicts displayedGroupsDicts() const;
    std::optional<QVariantMap> groupDictByUniqId(const QString& uniqId) const;
    std::optional<QVariantMap> buildintGroupDictByName(const QString& name) const;
    std::optional<QVariantMap> customGroupDictByName(const QString& name) const;
    static bool groupNameExistsInGroupsDicts(const QString& name, const GroupDicts& dicts);
    bool groupNameExistsInBuiltinGroups(const QString& name) const;
    bool groupNameExistsInCustomGroups(const QString& name) const;
    bool currentGroupNameExistsInUsersGroups();
    static std::optional<QVariantMap> groupDictByNameWithArray(const QString& name, const GroupDicts& dicts);
    QString defaultBuiltinGroupURL() const;
    bool defaultBuiltinGroupExists() const;
    QString appBuiltinGroupURL() const;
    bool appBuiltinGroupExists() const;
    bool customSingleGroupExists() const;
    QString customSingleGroupFileURL() const;
    bool isURLModifiedBuiltin(const QString& url) const;
    QString builtinGroupURLFromURL(const QString& url) const;
    QString customGroupURLFromURL(const QString& url) const;
    QString builtinGroupURLForSavingForGroup(const TavPresetGroup& group) const;
    QString builtinGroupURLForSaving();
    QString currentGroupURLInCustomDirectory();
    QString currentGroupName();

    // ---- The current group and the fixed groups ----
    std::shared_ptr<TavPresetGroup> currentGroup();
    // The item added into the current group named by its kind and a number the group has not
    // used ("Gradient 3") when it still has the name of an item never named; the item itself.
    std::shared_ptr<TavPresetItem> namedForCurrentGroup(std::shared_ptr<TavPresetItem> item);
    bool isCurrentGroupLoaded() const { return m_currentGroup != nullptr; }
    void loadCurrentGroup() { currentGroup(); }
    void invalidateCurrentGroup();
    std::shared_ptr<TavPresetGroup> currentAppGroup();
    std::shared_ptr<TavPresetGroup> defaultAppGroup();
    void invalidateCurrentAppGroup();
    QString currentAppGroupURL();
    QString createAppGroup();
    // Empty when the copy failed.
    QString createCurrentAppGroupFromURL(const QString& url);
    QString createEmptyCurrentAppGroup();
    bool appGroupFileExists() const;
    void deleteAppGroupURLIfExists();
    std::shared_ptr<TavPresetGroup> favouriteGroup();
    QString currentFavouriteGroupURL();
    QString createFavouriteGroup();
    bool favouriteGroupFileExists() const;
    std::shared_ptr<TavPresetGroup> recentGroup();
    QString currentRecentGroupURL();
    QString createRecentGroup();
    bool recentGroupFileExists() const;
    // Saves the outgoing group first; when that fails the outgoing group stays current and the
    // error is answered.
    std::optional<TavError> changeGroupWithURL(const QString& url);
    QString storedBuiltinGroupURL() const;
    void updateStoredIdentWithURL(const QString& url);

    // ---- Saving ----
    // An unchanged group saves only its item selection. A built-in group of a library goes to its
    // custom copy (the next free custom name when that is taken), of a colour-profile list to its
    // custom group; an option list's built-in group is never written.
    std::optional<TavError> saveGroup(const std::shared_ptr<TavPresetGroup>& group);
    // Never the recent group.
    virtual std::optional<TavError> saveCurrentGroup();
    std::optional<TavError> saveRecentGroup();
    std::optional<TavError> saveCurrentGroupIfBuiltNecessary();

    // ---- Group management ----
    std::optional<TavError> createEmptyGroup();
    std::optional<TavError> addGroupWithItems(const Items& items);
    // A failed copy leaves the current group current and the error is answered.
    std::optional<TavError> duplicateCurrentGroup();
    // A name that is not one file name inside the custom folder is refused with an error.
    std::optional<TavError> renameCurrentGroupTo(const QString& name);
    std::optional<TavError> deleteSelectedGroup();
    std::optional<TavError> resetSelectedGroup() { return deleteSelectedGroup(); }
    bool canDeleteSelectedGroup();
    bool canResetSelectedGroup();
    bool canRenameCurrentGroup();
    // A free location in the custom folder for a copy of the group at the URL.
    QString currentGroupURLForSavingWithURLAllowOverwriteInCustomDirectory(const QString& url, bool allowOverwrite) const;

    // ---- The sorting list (stored, not applied to the displayed list) ----
    QStringList sortedGroupFilenames() const;
    void updateDisplayedGroupSorting(const QStringList& filenames);
    void addSortingFilenameAfterFilename(const QString& filename, const QString& anchor);
    void moveDisplayedGroupFromIndexToIndex(qint32 from, qint32 to);
    void renameSortingGroupFromTo(const QString& from, const QString& to);

    // ---- Caches ----
    void storeCurrentGroupInCacheWithKey(const QString& key);
    bool isGroupCachedWithKey(const QString& key) const { return m_cachedToolGroups.contains(key); }
    bool canChangeToCachedGroupWithGroupDict(const QVariantMap& groupDict) const;
    bool changeToCachedGroupWithKey(const QString& key);
    bool changeToCachedGroupWithGroupDict(const QVariantMap& groupDict);
    void updateAllGroupsCacheUpdateCurrentGroup(bool force, bool updateCurrent);
    void updateCurrentGroupWhenUsingAllGroupsCache();
    std::shared_ptr<TavPresetGroup> groupFromAllGroupsCacheWithURL(const QString& url);
    // The first failure is answered; every group is tried.
    std::optional<TavError> saveChangesInAllGroupsCache();
    void invalidateAllGroupsCache(bool updateCurrent);
    std::optional<QList<std::shared_ptr<TavPresetGroup>>> displayedGroups();

    // ---- Clipboard and default item ----
    void copyToClipboard(const Items& items);
    void copySelectedItemToClipboard();
    const Items& itemsInClipboard() const { return m_clipboardItems; }
    bool clipboardContainsItems() const { return !m_clipboardItems.isEmpty(); }
    void pasteItemsFromClipboard();
    void useAsDefault(const TavPresetItem& item);
    std::shared_ptr<TavPresetItem> itemDefault() const { return m_defaultItem; }
    bool isDefaultItemSet() const { return m_defaultItem != nullptr; }

    // ---- Item commands and their validation ----
    void deleteSelectedItem();
    void deleteChoosenItems(const Items& items);
    void duplicateSelectedItem();
    void moveItemsAtIndexesToIndex(const QList<qsizetype>& indexes, qsizetype index);
    void overwriteSelectedWithItem(const std::shared_ptr<TavPresetItem>& item);
    virtual void resetSelectedItem();
    virtual void addCurrent() {}
    virtual void addCurrentAfterSelectedItem() {}
    virtual void addDefaultAfterSelectedItem() { saveCurrentGroupIfBuiltNecessary(); }
    virtual bool canAddCurrent() { return false; }
    virtual void overwriteSelected() {}
    bool canDeleteSelectedItem();
    bool canDeleteItem(const TavPresetItem& item);
    bool canResetSelectedItem();
    bool canResetItemIgnoreQuickChanges(const TavPresetItem& item, bool ignoreQuickChanges);
    bool canOverwriteSelected();

    // ---- Import ----
    bool canImportFileNamed(const QString& fileName) const;
    QStringList importDocumentTypes() const;
    // The completion runs before an appending import returns, and on the main thread once the
    // copy of a new group has finished.
    void importTavloraFileWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion);
    std::optional<TavError> prepareToImportWithURLAppend(const QString& url, bool append);
    std::optional<TavError> finishImportWithAppend(bool append);
    bool preparingToImport() const { return m_preparingToImport; }
    quint64 itemsCountBeforeImport() const { return m_itemsCountBeforeImport; }
    const QString& importURL() const { return m_importURL; }

protected:
    TavPresetContainer() = default;
    [[noreturn]] void unimplemented(const char* operation) const;

private:
    QString userFolder(const QStringList& components) const;
    QString applicationSupportFolder(const QStringList& components) const;
    void loadCurrentGroupByType();
    QString generateBuiltInGroup();
    // The user's modified copy of the built-in group at the URL when there is one, else the URL.
    QString modifiedCopyOrURL(const QString& url) const;
    QString createGroupFileAtURL(const QString& url);
    void postGroupChanged();
    // The selected item when the current group holds it; else null.
    std::shared_ptr<TavPresetItem> selectedItemInCurrentGroup();
    std::optional<TavError> copyBuiltinGroupToCustomFolder(const std::shared_ptr<TavPresetGroup>& group);
    std::optional<TavError> saveChangesBeforeNewGroup(bool updateCurrent);
    QString nextGroupURLAfterDeleting(const QString& name);
    static QVariantMap settingsDictionary(const QString& key);
    void storeSettingsEntry(const QString& key, const QVariant& value);

    std::shared_ptr<TavPresetGroup> m_currentGroup;
    std::shared_ptr<TavPresetGroup> m_currentAppGroup;
    std::shared_ptr<TavPresetGroup> m_favouriteGroup;
    std::shared_ptr<TavPresetGroup> m_recentGroup;
    Items m_clipboardItems;
    std::shared_ptr<TavPresetItem> m_defaultItem;
    bool m_preparingToImport = false;
    quint64 m_itemsCountBeforeImport = 0;
    QString m_importURL;
    QMap<QString, std::shared_ptr<TavPresetGroup>> m_cachedToolGroups;
    std::optional<QList<std::shared_ptr<TavPresetGroup>>> m_cachedAllGroups;
};
