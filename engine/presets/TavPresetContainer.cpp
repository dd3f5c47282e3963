// The container's locations, group lists, current and fixed groups, switching and saving. Group
// management and the caches are in TavPresetContainerGroups.cpp; item editing, the clipboard and
// import in TavPresetContainerItems.cpp.

#include "engine/presets/TavPresetContainer.h"

#include "engine/presets/TavPresetContainerFiles.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavException.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavTypeName.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavResources.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

using namespace presetfiles;

namespace {
// Of these prefixes, groupsDictsInURL() compares against the custom one alone, to set kCustomKey.
// The prefixes of unique ids are written separately in groupUniqIdFromURL().
const QString kBuiltinPrefix = QStringLiteral("builtin");
const QString kAppBuiltinPrefix = QStringLiteral("appbuiltin");
const QString kCustomPrefix = QStringLiteral("custom");

// No dictionary becomes an empty string, which the callers here treat as "no such group".
QString urlOf(const std::optional<QVariantMap>& dict) { return dict ? dict->value(TavPresetContainer::kURLKey).toString() : QString(); }
}  // namespace

TavPresetContainer::~TavPresetContainer() = default;

QString TavPresetContainer::description() const { return QStringLiteral("TavPresetContainer %1").arg(name()); }

void TavPresetContainer::unimplemented(const char* operation) const
{
    // typeid of the dereferenced object gives the dynamic type, so the message names the concrete
    // kind that lacks the override and not this base class.
    throw TavUnimplemented(QStringLiteral("%1: in %2").arg(QLatin1String(operation), demangledTypeName(typeid(*this))).toStdString());
}

// ---- What a kind answers ----

const TavPresetItemClass& TavPresetContainer::itemClass() const { unimplemented("itemClass"); }

void TavPresetContainer::importWithURLAppendCompletion(const QString&, bool, ErrorCompletion)
{
    unimplemented("importWithURL:append:completion");
}

void TavPresetContainer::createDefaultGroupAtURL(const QString&) { unimplemented("createDefaultGroupAtURL"); }

// Groups are created through this object, so a kind that overrides it changes the type of the
// groups made by groupWithURL() and createGroupFileAtURL() alike.
const TavPresetGroupClass& TavPresetContainer::groupClass() const { return TavPresetGroupClass::of<TavPresetGroup>(); }

QString TavPresetContainer::name() const { unimplemented("name"); }

QString TavPresetContainer::importLabel() const { return TavLocalization::tr("Tools", "Import"); }

QString TavPresetContainer::folderName() const { unimplemented("folderName"); }

int TavPresetContainer::type() const { unimplemented("type"); }

// ---- Locations ----

QString TavPresetContainer::createDirectoryAtURL(const QString& url)
{
    // mkpath() also succeeds when the folder already exists, so asking for the same location
    // repeatedly is fine.
    if (url.isEmpty() || !QDir().mkpath(url)) return {};
    return url;
}

qint64 TavPresetContainer::fileSizeAtURL(const QString& url) { return TavPresetGroup::fileSizeAtURL(url); }

QString TavPresetContainer::userFolder(const QStringList& components) const
{
    const QString root = TavDirectoryUtility::userResourcesDirectory();
    if (root.isEmpty()) return {};
    // Though const, this touches the disk: {"Presets", "Color Profiles"} makes
    // <root>/Presets/Color Profiles, with the folders in between.
    return createDirectoryAtURL(root + QLatin1Char('/') + components.join(QLatin1Char('/')));
}

QString TavPresetContainer::applicationSupportFolder(const QStringList& components) const
{
    const QString root = TavDirectoryUtility::applicationSupportDirectory();
    if (root.isEmpty()) return {};
    return createDirectoryAtURL(root + QLatin1Char('/') + components.join(QLatin1Char('/')));
}

QString TavPresetContainer::builtinContainersURL() const { return TavResources::presetsFolder(folderName()); }

QString TavPresetContainer::appBuiltinContainersURL() const { return TavResources::appPresetsFolder(folderName()); }

QString TavPresetContainer::customContainersURL() const { return userFolder({kRootContainersPath, folderName()}); }

QString TavPresetContainer::favouriteGroupFolderURL() const { return userFolder({kRootContainersPath, kFavouriteFolderName}); }

QString TavPresetContainer::favouriteGroupFileURL() const
{
    // All kinds share the one Favourites folder and the file takes the kind's folderName(), so two
    // kinds with equal folder names and extensions would use the same file. The recent groups work
    // the same way.
    return fileInFolder(favouriteGroupFolderURL(), favouriteGroupFileName(), fileExtension());
}

QString TavPresetContainer::recentGroupFolderURL() const { return userFolder({kRootContainersPath, kRecentFolderName}); }

QString TavPresetContainer::recentGroupFileURL() const
{
    return fileInFolder(recentGroupFolderURL(), recentGroupFileName(), fileExtension());
}

QString TavPresetContainer::currentAppGroupFolderURL() const
{
    return applicationSupportFolder({kAppCurrentContainersPath, folderName()});
}

QString TavPresetContainer::appGroupFileURL() const
{
    return fileInFolder(currentAppGroupFolderURL(), kAppGroupFileName, fileExtension());
}

QString TavPresetContainer::groupUniqIdFromURL(const QString& url)
{
    // These words end up in the settings through updateStoredIdentWithURL() and are compared again
    // by groupDictByUniqId(). Changing a spelling, "builtint" included, would make stored choices
    // unfindable.
    const QString kind = TavPresetGroup::isURLRecent(url)    ? QStringLiteral("recent")
                         : TavPresetGroup::isURLBuiltin(url) ? QStringLiteral("builtint")
                                                             : QStringLiteral("custom");
    // The leading word keeps a built-in group apart from its modified copy: "builtint/Basic" and
    // "custom/Basic" share a file name.
    return QStringLiteral("%1/%2").arg(kind, groupFileName(url));
}

// ---- Group lists ----

TavPresetContainer::GroupDicts TavPresetContainer::groupsDictsInURL(const QString& url, const QString& prefix) const
{
    if (url.isEmpty()) return {};
    GroupDicts dicts;
    const QString extension = fileExtension();
    // Hidden files are left out; the extension compares exactly.
    for (const QFileInfo& info : QDir(url).entryInfoList(QDir::Files, QDir::NoSort)) {
        if (info.suffix() != extension) continue;
        const QString path = info.absoluteFilePath();
        const QString filename = groupFileName(path);
        // The title may be localized while the file name stays as on disk, so matching a group
        // with its custom copy goes by kFilenameKey.
        dicts.append({{kURLKey, path},
                      {kUniqIdKey, groupUniqIdFromURL(path)},
                      {kTitleKey, localizedGroupNameFromName(filename)},
                      {kFilenameKey, filename},
                      {kCustomKey, prefix == kCustomPrefix}});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The order matters beyond display, since defaultBuiltinGroupURL() can fall back to the first
    // entry. Titles differing only in case compare equal and keep the order in which the folder
    // listed them.
    std::stable_sort(dicts.begin(), dicts.end(), [&](const QVariantMap& a, const QVariantMap& b) {
        return collator.compare(a.value(kTitleKey).toString(), b.value(kTitleKey).toString()) < 0;
    });
    return dicts;
}

TavPresetContainer::GroupDicts TavPresetContainer::builtinGroupsDicts() const
{
    return groupsDictsInURL(builtinContainersURL(), kBuiltinPrefix);
}

TavPresetContainer::GroupDicts TavPresetContainer::appBuiltinGroupsDicts() const
{
    return groupsDictsInURL(appBuiltinContainersURL(), kAppBuiltinPrefix);
}

TavPresetContainer::GroupDicts TavPresetContainer::customGroupsDicts() const
{
    return groupsDictsInURL(customContainersURL(), kCustomPrefix);
}

// The two lists are joined without sorting again, and a modified built-in group appears twice,
// once under each id.
TavPresetContainer::GroupDicts TavPresetContainer::allGroupsDicts() const { return builtinGroupsDicts() + customGroupsDicts(); }

std::optional<QVariantMap> TavPresetContainer::recentGroupDict() const
{
    if (!supportsRecentGroup()) return std::nullopt;
    const QString url = recentGroupFileURL();
    // The dictionary is answered whether or not the file exists yet; recentGroup() creates the
    // file when the group is first needed.
    return QVariantMap{{kURLKey, url},
                       {kUniqIdKey, groupUniqIdFromURL(url)},
                       {kTitleKey, TavLocalization::tr("BrushGroups", "Recent")},
                       {kFilenameKey, groupFileName(url)},
                       {kCustomKey, false},
                       {kRecentKey, true}};
}

TavPresetContainer::GroupDicts TavPresetContainer::displayedGroupsDicts() const
{
    GroupDicts displayed;
    if (const auto recent = recentGroupDict()) displayed.append(*recent);
    const GroupDicts builtin = builtinGroupsDicts();
    const GroupDicts custom = customGroupsDicts();
    for (const QVariantMap& dict : builtin) {
        // With built-in A and B and custom B and C the result is A, the custom B marked
        // kCustomFromBuiltinKey, then C. The mark goes on a copy, so the entry in the custom list
        // stays unmarked.
        std::optional<QVariantMap> modified = groupDictByFilename(dict.value(kFilenameKey).toString(), custom);
        if (!modified) {
            displayed.append(dict);
            continue;
        }
        modified->insert(kCustomFromBuiltinKey, true);
        displayed.append(*modified);
    }
    // Custom groups named as a built-in one were placed by the loop above, and adding them here
    // would list them twice.
    for (const QVariantMap& dict : custom)
        if (!groupNameExistsInGroupsDicts(dict.value(kFilenameKey).toString(), builtin)) displayed.append(dict);
    return displayed;
}

std::optional<QVariantMap> TavPresetContainer::groupDictByUniqId(const QString& uniqId) const
{
    // The recent group is not among the searched dictionaries, so its id finds nothing and
    // storedBuiltinGroupURL() then answers the default group.
    for (const QVariantMap& dict : allGroupsDicts())
        if (dict.value(kUniqIdKey).toString() == uniqId) return dict;
    return std::nullopt;
}

std::optional<QVariantMap> TavPresetContainer::buildintGroupDictByName(const QString& name) const
{
    return groupDictByFilename(name, builtinGroupsDicts());
}

std::optional<QVariantMap> TavPresetContainer::customGroupDictByName(const QString& name) const
{
    return groupDictByFilename(name, customGroupsDicts());
}

bool TavPresetContainer::groupNameExistsInGroupsDicts(const QString& name, const GroupDicts& dicts)
{
    return groupDictByFilename(name, dicts).has_value();
}

bool TavPresetContainer::groupNameExistsInBuiltinGroups(const QString& name) const
{
    return groupNameExistsInGroupsDicts(name, builtinGroupsDicts());
}

bool TavPresetContainer::groupNameExistsInCustomGroups(const QString& name) const
{
    return groupNameExistsInGroupsDicts(name, customGroupsDicts());
}

bool TavPresetContainer::currentGroupNameExistsInUsersGroups() { return groupNameExistsInCustomGroups(currentGroupName()); }

// Compares titles, unlike the lookups by file name above, so it depends on what
// localizedGroupNameFromName() answers.
std::optional<QVariantMap> TavPresetContainer::groupDictByNameWithArray(const QString& name, const GroupDicts& dicts)
{
    for (const QVariantMap& dict : dicts)
        if (dict.value(kTitleKey).toString() == name) return dict;
    return std::nullopt;
}

QString TavPresetContainer::defaultBuiltinGroupURL() const
{
    // The group with the default name wins; otherwise the first by title is taken, and with no
    // built-in group at all the result is empty.
    const GroupDicts builtin = builtinGroupsDicts();
    if (const auto dict = groupDictByFilename(defaultBuiltintGroupName(), builtin)) return urlOf(dict);
    return builtin.isEmpty() ? QString() : builtin.first().value(kURLKey).toString();
}

bool TavPresetContainer::defaultBuiltinGroupExists() const { return !builtinGroupsDicts().isEmpty(); }

QString TavPresetContainer::appBuiltinGroupURL() const
{
    // The search goes by title, so a kind's localizedGroupNameFromName() has to leave
    // kAppGroupFileName unchanged for the file to be found.
    return urlOf(groupDictByNameWithArray(kAppGroupFileName, appBuiltinGroupsDicts()));
}

bool TavPresetContainer::appBuiltinGroupExists() const { return !appBuiltinGroupURL().isEmpty(); }

bool TavPresetContainer::customSingleGroupExists() const { return customGroupsDicts().size() == 1; }

QString TavPresetContainer::customSingleGroupFileURL() const
{
    const GroupDicts custom = customGroupsDicts();
    // With no custom file, or with several, the answer is a custom location named as the built-in
    // group, which need not exist yet. The first save of a changed list creates it there, and from
    // then on it is the single group that loading merges in.
    if (custom.size() == 1) return custom.first().value(kURLKey).toString();
    const QString builtin = defaultBuiltinGroupURL();
    if (builtin.isEmpty()) return {};
    return fileInFolder(customContainersURL(), QFileInfo(builtin).fileName());
}

bool TavPresetContainer::isURLModifiedBuiltin(const QString& url) const
{
    if (TavPresetGroup::isURLBuiltin(url)) return false;
    const QString name = groupFileName(url);
    // Both names must exist: a group the user made has no built-in counterpart, and so
    // groupWithURL() adds no built-in items to it.
    return groupNameExistsInCustomGroups(name) && groupNameExistsInBuiltinGroups(name);
}

QString TavPresetContainer::builtinGroupURLFromURL(const QString& url) const
{
    // Just the file name is carried over to the other folder; whether a file exists there is not
    // checked.
    return fileInFolder(builtinContainersURL(), QFileInfo(url).fileName());
}

QString TavPresetContainer::customGroupURLFromURL(const QString& url) const
{
    return fileInFolder(customContainersURL(), QFileInfo(url).fileName());
}

QString TavPresetContainer::builtinGroupURLForSavingForGroup(const TavPresetGroup& group) const
{
    return customGroupURLFromURL(group.url());
}

QString TavPresetContainer::builtinGroupURLForSaving() { return builtinGroupURLForSavingForGroup(*currentGroup()); }

QString TavPresetContainer::currentGroupURLInCustomDirectory() { return urlOf(customGroupDictByName(currentGroupName())); }

QString TavPresetContainer::currentGroupName() { return groupFileName(currentGroup()->url()); }

// ---- The current group ----

std::shared_ptr<TavPresetItem> TavPresetContainer::namedForCurrentGroup(std::shared_ptr<TavPresetItem> item)
{
    // A null item and an item that already has a name of its own pass through unchanged.
    if (!item || item->name() != TavPresetItem::kDefaultName) return item;
    // The kind's name is escaped because it may contain pattern characters, and the anchors keep
    // names such as "Gradient 3 copy" from counting.
    const QRegularExpression numbered(QStringLiteral("^%1 (\\d+)$").arg(QRegularExpression::escape(itemName())));
    int last = 0;
    // Takes the highest number and does not fill gaps: "Gradient 1" and "Gradient 7" lead to
    // "Gradient 8". A number too large for int converts to 0 and so has no influence.
    for (const auto& held : currentGroup()->items())
        if (const auto match = numbered.match(held->name()); match.hasMatch()) last = std::max(last, match.captured(1).toInt());
    item->setNameQuiet(QStringLiteral("%1 %2").arg(itemName()).arg(last + 1));
    return item;
}

std::shared_ptr<TavPresetGroup> TavPresetContainer::currentGroup()
{
    // Loading waits for the first request, so even asking for the group's name through
    // currentGroupName() can read files and post a change.
    if (!m_currentGroup) loadCurrentGroupByType();
    m_currentGroup->touch();
    return m_currentGroup;
}

void TavPresetContainer::loadCurrentGroupByType()
{
    switch (type()) {
    case OptionList: {
        // A kind without built-in resources gets its list written to a temporary file first and
        // then reads it like any other group.
        const QString url = builtinGroupsDicts().isEmpty() ? generateBuiltInGroup() : defaultBuiltinGroupURL();
        m_currentGroup = groupWithURL(url);
        m_currentGroup->setSupportsItemsSelection(false);
        return;
    }
    case ColorProfileList: {
        m_currentGroup = groupWithURL(defaultBuiltinGroupURL());
        if (customSingleGroupExists()) {
            // The custom group serves just as a source for the merge. The object read from the
            // built-in file stays current, so the custom one is cleaned up at once.
            const std::shared_ptr<TavPresetGroup> custom = groupWithURL(customSingleGroupFileURL());
            m_currentGroup->mergeWithGroup(*custom);
            custom->cleanup();
        }
        m_currentGroup->setSupportsItemsSelection(true);
        return;
    }
    default: {
        QString url = storedBuiltinGroupURL();
        // A kind with no built-in group at all starts with a custom group of the default name.
        if (url.isEmpty()) url = fileInFolder(customContainersURL(), defaultBuiltintGroupName(), fileExtension());
        m_currentGroup = groupWithURL(url);
        // A group that reads as empty (a damaged file) gives way to the default group.
        if (const QString fallback = modifiedCopyOrURL(defaultBuiltinGroupURL()); m_currentGroup->count() == 0 && !fallback.isEmpty() && url != fallback) {
            m_currentGroup->cleanup();
            url = fallback;
            m_currentGroup = groupWithURL(url);
        }
        // Runs after the fallback so that the id stored for the next start is that of the group
        // really in use.
        updateStoredIdentWithURL(url);
        m_currentGroup->setSupportsItemsSelection(true);
        // Posted last, with m_currentGroup already set, so an observer that calls currentGroup()
        // gets this group and does not start a second load.
        postGroupChanged();
    }
    }
}

QString TavPresetContainer::generateBuiltInGroup()
{
    // The file is named after the kind's folder, which keeps kinds apart in the shared temporary
    // folder, and it is written anew on each call.
    const QString url = fileInFolder(TavDirectoryUtility::temporaryDirectory(), folderName(), QStringLiteral("json"));
    createDefaultGroupAtURL(url);
    return url;
}

void TavPresetContainer::invalidateCurrentGroup()
{
    // There is no call to saveCurrentGroup() here, so a caller that wants to keep changes saves
    // first. The next currentGroup() loads from disk again.
    if (m_currentGroup) m_currentGroup->cleanup();
    m_currentGroup.reset();
}

std::shared_ptr<TavPresetGroup> TavPresetContainer::groupWithURL(const QString& url)
{
    std::shared_ptr<TavPresetGroup> group = groupClass().createWithURLWithItemClass(url, itemClass());
    if (isURLModifiedBuiltin(url)) group->addNotExistingItemsFromURLItemClass(builtinGroupURLFromURL(url), itemClass());
    return group;
}

QString TavPresetContainer::storedBuiltinGroupURL() const
{
    const QString stored = settingsDictionary(TLSettingPresetGroupSourceIdentsKey).value(name()).toString();
    const std::optional<QVariantMap> dict = stored.isEmpty() ? std::nullopt : groupDictByUniqId(stored);
    const QString url = urlOf(dict);
    // Covers a first start without a stored id, an id whose group is gone and a file that no
    // longer exists.
    if (url.isEmpty() || !QFileInfo::exists(url)) return defaultBuiltinGroupURL();
    // The id "builtint/Basic" leads to the custom Basic file once the user has a modified copy, so
    // the changes are not hidden behind the original.
    return modifiedCopyOrURL(url);
}

QString TavPresetContainer::modifiedCopyOrURL(const QString& url) const
{
    if (TavPresetGroup::isURLBuiltin(url)) {
        const QString custom = customGroupURLFromURL(url);
        if (!custom.isEmpty() && QFileInfo::exists(custom)) return custom;
    }
    return url;
}

void TavPresetContainer::updateStoredIdentWithURL(const QString& url)
{
    storeSettingsEntry(TLSettingPresetGroupSourceIdentsKey, groupUniqIdFromURL(url));
}

QVariantMap TavPresetContainer::settingsDictionary(const QString& key)
{
    return TLSettings::dictionaryForKey(key).value_or(QVariantMap());
}

void TavPresetContainer::storeSettingsEntry(const QString& key, const QVariant& value)
{
    // The containers share one dictionary per settings key, each under its own name(). It is read,
    // changed in one entry and written back whole so that the entries of the other kinds survive.
    QVariantMap dictionary = settingsDictionary(key);
    dictionary.insert(name(), value);
    TLSettings::setDictionaryForKey(dictionary, key);
}

void TavPresetContainer::postGroupChanged()
{
    // shared_from_this() throws std::bad_weak_ptr when no shared_ptr owns the container, so it
    // must not be posted from a constructor or for an object on the stack.
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupChangedNotification, shared_from_this());
}

std::optional<TavError> TavPresetContainer::changeGroupWithURL(const QString& url)
{
    // Saving comes before m_currentGroup is replaced, since saveCurrentGroup() works on that
    // member and a failure must leave it as it was.
    if (std::optional<TavError> error = saveCurrentGroup()) return error;
    // A cached object is preferred to a fresh read, so edits it holds that are not yet on disk
    // stay visible and the file is not represented by two objects.
    std::shared_ptr<TavPresetGroup> group = groupFromAllGroupsCacheWithURL(url);
    m_currentGroup = group ? group : groupWithURL(url);
    updateStoredIdentWithURL(url);
    m_currentGroup->setSupportsItemsSelection(true);
    postGroupChanged();
    // Called once the new group is in place and announced, so an override sees it through
    // currentGroup().
    updateSelection();
    return std::nullopt;
}

// ---- The application, favourite and recent groups ----

std::shared_ptr<TavPresetGroup> TavPresetContainer::currentAppGroup()
{
    if (!m_currentAppGroup) {
        // A library works on its own copy in the application support folder, created when missing;
        // the other types read the built-in resource directly.
        const QString url = type() == Library ? currentAppGroupURL() : appBuiltinGroupURL();
        m_currentAppGroup = groupWithURL(url);
        // The member is set before this hook runs, so an override may call currentAppGroup()
        // without loading the group again.
        addMissingItemsToCurrentAppGroupIfNecessary();
    }
    return m_currentAppGroup;
}

// Nothing is kept here: each call goes through groupWithURL() again, apart from the working group
// in m_currentAppGroup.
std::shared_ptr<TavPresetGroup> TavPresetContainer::defaultAppGroup() { return groupWithURL(appBuiltinGroupURL()); }

void TavPresetContainer::invalidateCurrentAppGroup()
{
    if (m_currentAppGroup) m_currentAppGroup->cleanup();
    m_currentAppGroup.reset();
}

QString TavPresetContainer::currentAppGroupURL() { return appGroupFileExists() ? appGroupFileURL() : createAppGroup(); }

QString TavPresetContainer::createAppGroup()
{
    return appBuiltinGroupExists() ? createCurrentAppGroupFromURL(appBuiltinGroupURL()) : createEmptyCurrentAppGroup();
}

QString TavPresetContainer::createCurrentAppGroupFromURL(const QString& url)
{
    const QString destination = currentAppGroupFileURL();
    // copyGroupFile() answers an error when it fails, so a set result means there is no copy and
    // the caller gets an empty location.
    if (destination.isEmpty() || copyGroupFile(url, destination)) return {};
    // Drops a group loaded from the earlier file, so that the next currentAppGroup() reads the new
    // copy. When called from currentAppGroup() itself there is nothing to drop yet.
    invalidateCurrentAppGroup();
    return destination;
}

QString TavPresetContainer::createEmptyCurrentAppGroup()
{
    const QString url = currentAppGroupFileURL();
    // The base version of this method throws TavUnimplemented, so a library without a built-in
    // application group has to override it.
    if (!url.isEmpty()) createDefaultGroupAtURL(url);
    return url;
}

bool TavPresetContainer::appGroupFileExists() const
{
    const QString url = appGroupFileURL();
    return !url.isEmpty() && QFileInfo::exists(url);
}

void TavPresetContainer::deleteAppGroupURLIfExists()
{
    // Removes the file alone. A group already loaded stays in m_currentAppGroup until
    // invalidateCurrentAppGroup() is called.
    if (appGroupFileExists()) QFile::remove(appGroupFileURL());
}

std::shared_ptr<TavPresetGroup> TavPresetContainer::favouriteGroup()
{
    if (!m_favouriteGroup) m_favouriteGroup = groupWithURL(currentFavouriteGroupURL());
    return m_favouriteGroup;
}

QString TavPresetContainer::currentFavouriteGroupURL() { return favouriteGroupFileExists() ? favouriteGroupFileURL() : createFavouriteGroup(); }

QString TavPresetContainer::createFavouriteGroup() { return createGroupFileAtURL(favouriteGroupFileURL()); }

bool TavPresetContainer::favouriteGroupFileExists() const
{
    const QString url = favouriteGroupFileURL();
    return !url.isEmpty() && QFileInfo::exists(url);
}

std::shared_ptr<TavPresetGroup> TavPresetContainer::recentGroup()
{
    if (!m_recentGroup) m_recentGroup = groupWithURL(currentRecentGroupURL());
    return m_recentGroup;
}

QString TavPresetContainer::currentRecentGroupURL() { return recentGroupFileExists() ? recentGroupFileURL() : createRecentGroup(); }

QString TavPresetContainer::createRecentGroup() { return createGroupFileAtURL(recentGroupFileURL()); }

bool TavPresetContainer::recentGroupFileExists() const
{
    const QString url = recentGroupFileURL();
    return !url.isEmpty() && QFileInfo::exists(url);
}

QString TavPresetContainer::createGroupFileAtURL(const QString& url)
{
    if (url.isEmpty()) return {};
    const std::shared_ptr<TavPresetGroup> group = groupClass().createEmptyWithURLWithItemClass(url, itemClass());
    // A failed write leaves a breadcrumb and the location is answered all the same, so a caller
    // cannot tell from the result that the file is missing.
    if (const std::optional<TavError> error = group->saveJSON())
        TavBreadcrumbs::leave(QStringLiteral("Preset group not created at %1: %2").arg(url, error->failureReason));
    group->cleanup();
    return url;
}

// ---- Saving ----

std::optional<TavError> TavPresetContainer::saveGroup(const std::shared_ptr<TavPresetGroup>& group)
{
    // No group counts as nothing to save, which is success.
    if (!group) return std::nullopt;
    if (!group->canSave()) {
        group->saveItemsSelection();
        return std::nullopt;
    }
    if (!group->isBuiltin()) return group->saveJSON();
    // Built-in groups are read-only resources: a change goes to the user's folder, or nowhere.
    switch (type()) {
    // Reported as success although nothing is written, so changes to an option list last no longer
    // than the loaded group.
    case OptionList: return std::nullopt;
    case ColorProfileList: {
        const QString url = customSingleGroupFileURL();
        if (url.isEmpty()) return saveError(group->url(), QStringLiteral("There is no folder for the changed list."));
        return group->saveJSONToURL(url);
    }
    default: return copyBuiltinGroupToCustomFolder(group);
    }
}

std::optional<TavError> TavPresetContainer::copyBuiltinGroupToCustomFolder(const std::shared_ptr<TavPresetGroup>& group)
{
    // Kept from before the move, because changeURLTo() gives the group another location and the
    // messages below name the original.
    const QString builtinURL = group->url();
    QString url = builtinGroupURLForSavingForGroup(*group);
    // The group takes over its new location before anything is written, so saveJSON() below writes
    // to the custom file and not to the built-in one.
    bool moved = !url.isEmpty() && group->changeURLTo(url);
    if (!moved && !url.isEmpty()) {
        // Another object read from the built-in file got there first: keep both changes.
        url = currentGroupURLForSavingWithURLAllowOverwriteInCustomDirectory(builtinURL, false);
        moved = group->changeURLTo(url);
        if (moved) TavBreadcrumbs::leave(QStringLiteral("Changed preset group %1 saved as %2: its custom copy exists").arg(builtinURL, url));
    }
    // Reached with an empty location when there is no custom folder, or when the second move was
    // refused too.
    if (!moved) return saveError(builtinURL, QStringLiteral("The changed group has no place in the user's folder."));
    group->clearCache();
    // On failure the stored id still names the earlier group and no change is posted, so the
    // settings do not point to a file that was not written.
    if (std::optional<TavError> error = group->saveJSON()) return error;
    updateStoredIdentWithURL(url);
    postGroupChanged();
    return std::nullopt;
}

std::optional<TavError> TavPresetContainer::saveCurrentGroup()
{
    if (!m_currentGroup) return std::nullopt;
    // supportsRecentGroup() is tested first because recentGroup() creates and loads the file on
    // demand, which a kind without recent items must not trigger. The comparison is by object, not
    // by location.
    if (supportsRecentGroup() && m_currentGroup == recentGroup()) return std::nullopt;
    return saveGroup(m_currentGroup);
}

// saveCurrentGroup() skips the recent group even while it is current, so its changes reach the
// disk through this call.
std::optional<TavError> TavPresetContainer::saveRecentGroup() { return saveGroup(recentGroup()); }

std::optional<TavError> TavPresetContainer::saveCurrentGroupIfBuiltNecessary()
{
    // A group not yet loaded is not loaded just for this check. For a changed built-in group of a
    // library the save moves it to its custom copy, so later edits work on the user's file.
    if (!m_currentGroup || !m_currentGroup->canSave() || !m_currentGroup->isBuiltin()) return std::nullopt;
    return saveCurrentGroup();
}
