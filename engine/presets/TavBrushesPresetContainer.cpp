/*
 * Keeps the current brush group, the active tool and the Recent group in step, and turns foreign
 * brush files into groups. A chosen brush passes through
 * setBrushInCurrentToolActivatePreferredSelect, which may switch tools, copies the brush and marks
 * it in the group by stored identifier. What a tool remembers lies partly in TLSettings and partly
 * in the keyed group cache; loadGroupForTool tries the cache, then the settings, then a built-in
 * name. m_toolActivating must be set around a tool switch made here, or saving and loading for
 * tools would act in the middle of it. An import makes its brushes before it touches a group.
 */
#include "engine/presets/TavBrushesPresetContainer.h"

#include "engine/presets/TavBrushKeys.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavErrorAdditions.h"
#include "util/TavStringAdditions.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kUrlKey = QStringLiteral("url");

std::shared_ptr<TavToolsPresetContainer> toolsLibrary() { return TavPresetManager::sharedInstance().toolsContainer(); }

std::shared_ptr<TavPresetTool> activeTool()
{
    const auto tools = toolsLibrary();
    return tools ? tools->activeTool() : nullptr;
}

bool takesBrush(const std::shared_ptr<TavPresetTool>& tool) { return tool && tool->needsBrush(); }

QVariantMap groupIdentsForTools() { return TLSettings::dictionaryForKey(TLSettingBrushGroupIdentForToolKey).value_or(QVariantMap()); }

// The holder is a function-local static, so it is built on first use and an installation made
// during another file's static initialisation still finds it alive. The reference lets setServices
// assign through it.
std::shared_ptr<TavBrushesPresetContainer::Services>& installedServices()
{
    static std::shared_ptr<TavBrushesPresetContainer::Services> services;
    return services;
}

std::shared_ptr<TavBrushesPresetContainer::ForeignBrushFormats>& installedForeignFormats()
{
    static std::shared_ptr<TavBrushesPresetContainer::ForeignBrushFormats> formats;
    return formats;
}

// A retired list of recent brushes that the Recent group replaced.
const QString kRetiredRecentBrushesKey = QStringLiteral("TavSettingRecentBrushesKey");

// Asked of the storage manager before every brush made from a foreign file.
constexpr quint64 kFreeBytesPerABRBrush = 104'857'600;

void freeStorageMemory(quint64 bytes) { TavStorageManager::sharedInstance().freeMemory(bytes); }

TavError unsupportedBrushFile() { return tlerror::unsupportedFileError(259); }

}  // namespace

void TavBrushesPresetContainer::setServices(std::shared_ptr<Services> services) { installedServices() = std::move(services); }

const std::shared_ptr<TavBrushesPresetContainer::Services>& TavBrushesPresetContainer::services() { return installedServices(); }

void TavBrushesPresetContainer::setForeignBrushFormats(std::shared_ptr<ForeignBrushFormats> formats)
{
    installedForeignFormats() = std::move(formats);
}

const std::shared_ptr<TavBrushesPresetContainer::ForeignBrushFormats>& TavBrushesPresetContainer::foreignBrushFormats()
{
    return installedForeignFormats();
}

// The definition is dereferenced at once, so one named Brushes must be known before the library is
// created.
TavBrushesPresetContainer::TavBrushesPresetContainer() : TavLibraryPresetContainer(*definitionNamed(QStringLiteral("Brushes"))) {}

// The constructor is private, out of reach of std::make_shared, hence the plain new. The object
// has to be owned by a shared_ptr because updateSelection calls shared_from_this.
std::shared_ptr<TavBrushesPresetContainer> TavBrushesPresetContainer::create()
{
    return std::shared_ptr<TavBrushesPresetContainer>(new TavBrushesPresetContainer());
}

QString TavBrushesPresetContainer::localizedGroupNameFromName(const QString& name) const { return TavLocalization::tr("BrushGroups", name); }

std::optional<QStringList> TavBrushesPresetContainer::defaultSortedGroupFilenames() const
{
    return QStringList{
        QStringLiteral("Basic"),          QStringLiteral("Pens"),           QStringLiteral("Pencils"),        QStringLiteral("Pigments"),
        QStringLiteral("Lettering"),      QStringLiteral("Charcoals"),      QStringLiteral("Erasers"),        QStringLiteral("Inking"),
        QStringLiteral("Ink Rakes"),      QStringLiteral("Airbrushes"),     QStringLiteral("Painting"),       QStringLiteral("Digital Painting"),
        QStringLiteral("Oil Paint"),      QStringLiteral("Watercolor"),     QStringLiteral("Mixers"),         QStringLiteral("Smudging"),
        QStringLiteral("Impressionism"),  QStringLiteral("Markers"),        QStringLiteral("Glow"),           QStringLiteral("Flicks"),
        QStringLiteral("Hair & Fur"),     QStringLiteral("Textures"),       QStringLiteral("Abstract"),       QStringLiteral("Texturizers"),
        QStringLiteral("_old Basic"),     QStringLiteral("_old Sketching"), QStringLiteral("_old Inking"),    QStringLiteral("_old Markers"),
        QStringLiteral("_old Painting"),  QStringLiteral("_old Wet Painting"), QStringLiteral("_old Smudge"), QStringLiteral("_old Grunge"),
        QStringLiteral("_old Dots & Specks"), QStringLiteral("_old Assorted")};
}

// ---------------------------------------------------------------------------------------------
// Groups and the group cache

std::shared_ptr<TavPresetGroup> TavBrushesPresetContainer::groupWithURL(const QString& url)
{
    // A hit counts as a use: touch() makes the group a later candidate for trimGroupCache, which
    // compares touch counters.
    for (const auto& cached : m_groupCache) {
        if (cached->url() != url) continue;
        cached->touch();
        return cached;
    }
    const auto group = TavLibraryPresetContainer::groupWithURL(url);
    // The local pointer is a second owner while trimGroupCache runs, so the group just loaded has
    // a use count above 1 and is not dropped by its own arrival, even when it alone exceeds the
    // bound.
    m_groupCache.append(group);
    trimGroupCache();
    return group;
}

void TavBrushesPresetContainer::removeURLFromCache(const QString& url)
{
    m_groupCache.removeIf([&](const std::shared_ptr<TavPresetGroup>& group) { return group->url() == url; });
}

bool TavBrushesPresetContainer::isURLCached(const QString& url) const
{
    return std::any_of(m_groupCache.begin(), m_groupCache.end(), [&](const std::shared_ptr<TavPresetGroup>& group) { return group->url() == url; });
}

quint64 TavBrushesPresetContainer::groupCacheSize() const
{
    quint64 bytes = 0;
    for (const auto& group : m_groupCache) bytes += group->sizeInBytes();
    return bytes;
}

// Least recently touched first. A group that anything besides the cache holds (the current
// group, a tool's keyed group, the Recent group, a caller) stays: dropping it would let the next
// load of its file make a second live object whose save overwrites the first one's edits.
void TavBrushesPresetContainer::trimGroupCache()
{
    // With unheld groups of 100, 40 and 30 million bytes the sum is 170 million, above the bound
    // of 150 million. If the one of 40 million was touched longest ago it goes, 130 million remain
    // and the loop ends.
    quint64 bytes = groupCacheSize();
    while (bytes > kGroupCacheBound) {
        auto oldest = m_groupCache.end();
        for (auto it = m_groupCache.begin(); it != m_groupCache.end(); ++it) {
            if (it->use_count() > 1) continue;
            if (oldest == m_groupCache.end() || (*it)->touchCounter() < (*oldest)->touchCounter()) oldest = it;
        }
        // Every group left has another owner, so the cache stays above its bound until a later
        // load trims again. Without this return the loop would erase end().
        if (oldest == m_groupCache.end()) return;
        bytes -= (*oldest)->sizeInBytes();
        m_groupCache.erase(oldest);
    }
}

std::optional<TavError> TavBrushesPresetContainer::saveCurrentGroup()
{
    std::optional<TavError> error = TavLibraryPresetContainer::saveCurrentGroup();
    // The base class saves first, and the record is made even when that save returned an error. It
    // is not forced: it is written only if the group's selected item is the active tool's brush,
    // so looking through another group does not reassign the tool.
    if (isCurrentGroupLoaded())
        if (const auto tool = activeTool()) saveBrushGroupIdentForToolForce(*tool, false);
    return error;
}

bool TavBrushesPresetContainer::hasQuickChangesForItem(const TavPresetItem& item) const
{
    return services() && services()->hasQuickChangesForItem(item);
}

std::shared_ptr<TavPresetItem> TavBrushesPresetContainer::activeToolsBrush() const
{
    // This asks activeToolWithBrush, while choosing a brush and updateSelection ask activeTool.
    // The two are separate questions to the tools library and must not be swapped.
    const auto tool = toolsLibrary()->activeToolWithBrush();
    return takesBrush(tool) ? tool->brushItem() : nullptr;
}

bool TavBrushesPresetContainer::canAddCurrent() { return activeToolsBrush() != nullptr; }

void TavBrushesPresetContainer::addCurrentAfterSelectedItem()
{
    // The group receives a copy, so that the tool's brush and the group's item are separate
    // objects and later edits to one do not reach the other.
    if (const auto brush = activeToolsBrush()) currentGroup()->addItemAfterSelectedItem(namedForCurrentGroup(brush->copy()));
}

void TavBrushesPresetContainer::overwriteSelected()
{
    if (const auto brush = activeToolsBrush()) overwriteSelectedWithItem(brush->copy());
}

void TavBrushesPresetContainer::addDefaultAfterSelectedItem()
{
    if (services()) currentGroup()->addItemAfterSelectedItem(services()->defaultBrush());
    TavLibraryPresetContainer::addDefaultAfterSelectedItem();
}

void TavBrushesPresetContainer::resetSelectedItem()
{
    TavLibraryPresetContainer::resetSelectedItem();
    // The selection is read after the base class has reset the item, so the quick changes are
    // cleared for whatever item is selected then, and not for an object the reset may have
    // replaced.
    const auto selected = currentGroup()->selectedItemForActiveTool();
    if (selected && services() && services()->isBrush(*selected)) services()->resetQuickChangesForBrush(*selected);
}

// ---------------------------------------------------------------------------------------------
// Per-tool brush groups

bool TavBrushesPresetContainer::currentGroupContainSelectedBrushForTool(const TavPresetTool& tool)
{
    const auto brush = tool.brushItem();
    if (!brush) return false;
    const auto selected = currentGroup()->selectedItemForActiveTool();
    return selected && selected->storedIdentifier() == brush->storedIdentifier();
}

void TavBrushesPresetContainer::saveBrushGroupIdentForToolForce(const TavPresetTool& tool, bool force)
{
    if (!tool.needsBrush() || !(force || currentGroupContainSelectedBrushForTool(tool))) return;
    QVariantMap idents = groupIdentsForTools();
    // The settings hold one source identifier per library under the library's name; this library's
    // is copied to the tool's type name. When there is none, an invalid value is stored, which
    // loadGroupForTool reads back as an empty string and answers with the built-in group.
    idents.insert(tool.typeName(), TLSettings::dictionaryForKey(TLSettingPresetGroupSourceIdentsKey).value_or(QVariantMap()).value(name()));
    TLSettings::setDictionaryForKey(idents, TLSettingBrushGroupIdentForToolKey);
}

void TavBrushesPresetContainer::saveGroupForToolForce(const TavPresetTool& tool, bool force)
{
    // During a switch made for a chosen brush the current group is already recorded for the target
    // tool. Saving here as well would let the outgoing tool act on a group that is changing hands.
    if (!tool.needsBrush() || m_toolActivating) return;
    saveBrushGroupIdentForToolForce(tool, force);
    saveGroup(currentGroup());
    // The group is written in any case, but the loaded object is kept for the tool only under the
    // condition that also governs the record, so the settings and the keyed cache are updated
    // together.
    if (force || currentGroupContainSelectedBrushForTool(tool)) storeCurrentGroupInCacheWithKey(tool.typeName());
}

void TavBrushesPresetContainer::loadGroupForTool(const TavPresetTool& tool)
{
    // The flag is set just before a group is opened below and cleared just after. Finding it set
    // here means an opening did not reach its end, so the records are dropped to keep the same
    // group from being opened again on each start.
    if (TLSettings::boolForKey(TLSettingBrushesBeingOpenedKey)) {
        TLSettings::setDictionaryForKey({}, TLSettingBrushGroupIdentForToolKey);
        TLSettings::setDictionaryForKey({}, TLSettingPresetGroupSourceIdentsKey);
        TLSettings::setBoolForKey(false, TLSettingBrushesBeingOpenedKey);
    }
    if (m_toolActivating) return;
    const bool switched = changeToCachedGroupWithKey(tool.typeName());
    // The marks are refreshed even when no cached group was found, because the steps below may
    // return and leave the present group in place.
    updateSelection();
    if (switched) return;

    const QString ident = groupIdentsForTools().value(tool.typeName()).toString();
    std::optional<QVariantMap> groupDict = ident.isEmpty() ? std::nullopt : groupDictByUniqId(ident);
    // A record can be absent, or name a group that is no longer found. Both cases end here: first
    // the group the tool names, then the library's own default, Pencils, when the tool names none.
    if (!groupDict) {
        const QString toolsGroup = tool.defaultBuiltinBrushGroupName();
        groupDict = buildintGroupDictByName(toolsGroup.isEmpty() ? defaultBuiltintGroupName() : toolsGroup);
    }
    if (!groupDict || changeToCachedGroupWithGroupDict(*groupDict)) return;

    // From here to the matching reset, each path must run through to the end. An early return in
    // between would leave the flag set, and the next call would forget the groups of all tools.
    TLSettings::setBoolForKey(true, TLSettingBrushesBeingOpenedKey);
    QString url = groupDict->value(kUrlKey).toString();
    // A built-in group that the user has changed lives on as a custom file. That file is preferred
    // when it exists, since opening the built-in one would hide the user's changes.
    if (TavPresetGroup::isURLBuiltin(url)) {
        const QString custom = customGroupURLFromURL(url);
        if (!custom.isEmpty() && QFileInfo::exists(custom)) url = custom;
    }
    changeGroupWithURL(url);
    // Forced, because the group just opened need not have the tool's brush selected, and an
    // unforced call would then record nothing.
    saveGroupForToolForce(tool, true);
    TLSettings::setBoolForKey(false, TLSettingBrushesBeingOpenedKey);
}

void TavBrushesPresetContainer::updateSelection()
{
    const auto tool = activeTool();
    const auto brush = tool && tool->needsBrush() ? tool->brushItem() : nullptr;
    // Without a brush the existing marks stay as they are and no notification is posted.
    if (!brush) return;
    bool marked = false;
    for (const auto& item : currentGroup()->items()) {
        // Only the first item with the tool's identifier is marked, even if several carry it; all
        // others are unmarked. When the group does not hold the brush, nothing stays selected.
        const bool isToolsBrush = !marked && item->storedIdentifier() == brush->storedIdentifier();
        item->setSelected(isToolsBrush);
        marked |= isToolsBrush;
    }
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupSelectionNotification, shared_from_this());
}

// ---------------------------------------------------------------------------------------------
// Recent brushes

void TavBrushesPresetContainer::addRecentBrushToList()
{
    // A settings write after every stroke would cost a file rewrite: the retired key goes once.
    if (TLSettings::objectForKey(kRetiredRecentBrushesKey).isValid()) TLSettings::removeObjectForKey(kRetiredRecentBrushesKey);
    if (!takesBrush(activeTool())) return;
    const auto brush = toolsLibrary()->currentToolBrushItem();
    if (!brush) return;
    const auto recent = recentGroup();
    // Suppose A is painted with while B is first: A is inserted and the remembered name is
    // cleared. After the next stroke A is first already, so only its name is remembered, and
    // updateRecentBrush refreshes the entry when the tool hands A over.
    if (recent->count() > 0 && recent->itemAtIndex(0)->name() == brush->name()) {
        m_recentNameToUpdate = brush->name();
        return;
    }
    // QString::clear leaves a null string, which is what updateRecentBrush tests for; assigning an
    // empty literal would not do the same.
    m_recentNameToUpdate.clear();
    addBrushToRecentGroup(*brush);
}

void TavBrushesPresetContainer::updateRecentBrush(const std::shared_ptr<TavPresetItem>& brush)
{
    if (brush && !m_recentNameToUpdate.isNull() && brush->name() == m_recentNameToUpdate) addBrushToRecentGroup(*brush);
}

void TavBrushesPresetContainer::addBrushToRecentGroup(const TavPresetItem& brush)
{
    const auto recent = recentGroup();
    // Earlier entries of the same name go without announcement; the insertion announces the change.
    recent->removeItemsWithNameQuiet(brush.name());
    recent->insertItemAtIndex(brush.copy(), 0);
    // One deletion is enough because each call adds one entry at most: a full list of 20 grows to
    // 21 and loses index 20, the oldest.
    if (recent->count() > kMaxRecentBrushes) recent->deleteItemAtIndex(recent->count() - 1);
}

// ---------------------------------------------------------------------------------------------
// Brushes and the active tool

std::shared_ptr<TavPresetItem> TavBrushesPresetContainer::currentBrush()
{
    const auto brush = activeToolsBrush();
    return brush ? brush : recentBrush();
}

std::shared_ptr<TavPresetItem> TavBrushesPresetContainer::recentBrush()
{
    const auto recent = recentGroup();
    if (recent->count() > 0) return recent->itemAtIndex(0);
    return services() ? services()->defaultBrush() : nullptr;
}

std::shared_ptr<TavPresetItem> TavBrushesPresetContainer::previousBrush()
{
    const auto group = currentGroup();
    const auto selected = group->selectedItemForActiveTool();
    const qsizetype index = selected ? group->indexOfItem(*selected) : TavPresetGroup::kNotFound;
    // In a group of five, index 3 gives item 2, while index 0 has nothing before it and gives the
    // current brush. nextBrush mirrors this: index 4 fails because 4 + 1 reaches the count.
    if (index == TavPresetGroup::kNotFound || index < 1) return currentBrush();
    return group->itemAtIndex(index - 1);
}

std::shared_ptr<TavPresetItem> TavBrushesPresetContainer::nextBrush()
{
    const auto group = currentGroup();
    const auto selected = group->selectedItemForActiveTool();
    const qsizetype index = selected ? group->indexOfItem(*selected) : TavPresetGroup::kNotFound;
    if (index == TavPresetGroup::kNotFound || index + 1 >= group->count()) return currentBrush();
    return group->itemAtIndex(index + 1);
}

void TavBrushesPresetContainer::activatePreviousBrush() { setBrushInCurrentToolActivatePreferredSelect(previousBrush(), true, true); }

void TavBrushesPresetContainer::activateNextBrush() { setBrushInCurrentToolActivatePreferredSelect(nextBrush(), true, true); }

// With p the brush's "preferredTool" and s the setting "TLSettingActivateBrushPreferredToolKey":
// a brush for any tool (p = 1002) keeps a tool that takes a brush and otherwise goes to the paint
// tool; any other p goes to the tool of type p when s is on or when the active tool takes no
// brush, and otherwise keeps the active tool.
std::shared_ptr<TavPresetTool> TavBrushesPresetContainer::preferredToolForBrush(const TavPresetItem& brush,
                                                                                const std::shared_ptr<TavPresetTool>& active) const
{
    const auto tools = toolsLibrary();
    const qint64 preferred = brush.properties()->integerForKey(TavBrushKeys::kPreferredTool);
    if (preferred == kAnyTool) return takesBrush(active) ? nullptr : tools->toolByType(TavToolsPresetContainer::kPaintType);
    if (TLSettings::boolForKey(TLSettingActivateBrushPreferredToolKey) || !takesBrush(active)) return tools->toolByType(preferred);
    return nullptr;
}

std::shared_ptr<TavPresetItem> TavBrushesPresetContainer::setBrushInCurrentToolActivatePreferredSelect(const std::shared_ptr<TavPresetItem>& brush,
                                                                                                       bool activatePreferred, bool select)
{
    auto tool = activeTool();
    if (!brush || (!activatePreferred && !takesBrush(tool))) return nullptr;
    // This compares objects, not identifiers. Choosing the group's own item again therefore goes
    // through and gives the tool a fresh copy, while handing the tool the very object it holds
    // changes nothing.
    if (tool && tool->brushItem() == brush) return nullptr;
    if (activatePreferred) {
        // A target without an icon is not offered to the user: the active tool stays.
        const auto target = preferredToolForBrush(*brush, tool);
        if (target && !target->iconName().isEmpty()) {
            // The current group becomes the target's group.
            saveGroupForToolForce(*target, true);
            // Recorded once more after the group has been written, so the tool's entry holds the
            // source identifier that the settings contain after the save.
            saveBrushGroupIdentForToolForce(*target, true);
            if (target != tool) {
                // setActiveTool may call back into this library. With the flag set,
                // saveGroupForToolForce and loadGroupForTool return early, so the group the brush
                // was chosen from stays current. Both flags have to be lowered again before the
                // brush is set.
                m_toolActivating = true;
                target->setBrushWillBeSet(true);
                toolsLibrary()->setActiveTool(target);
                target->setBrushWillBeSet(false);
                m_toolActivating = false;
                tool = target;
            }
        }
    }
    if (!tool) return nullptr;
    // The original is selected, not the copy, since the original is the object that can belong to
    // the group.
    if (select) currentGroup()->selectItem(brush);
    const auto copy = brush->copy();
    // The identifier is set explicitly, as it is the only link between the tool's copy and the
    // group's item: updateSelection finds the item by it.
    copy->setStoredIdentifier(brush->storedIdentifier());
    // The remembered values go in before the tool receives the brush, so the tool starts with
    // them.
    if (services()) services()->updateQuickChangesForBrush(copy);
    tool->setBrushItem(copy);
    updateSelection();
    return tool->brushItem();
}

// ---------------------------------------------------------------------------------------------
// Import

void TavBrushesPresetContainer::importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion)
{
    const QString extension = replace::pathExtension(url).toLower();
    if (extension == fileExtension()) {
        importTavloraFileWithURLAppendCompletion(url, append, std::move(completion));
        return;
    }
    // A negative size would turn into a huge number in the unsigned conversion below, so it is
    // raised to 0. Three times the size is requested: 30 MB for a file of 10 MB.
    const qint64 fileSize = std::max<qint64>(0, QFileInfo(url).size());
    freeStorageMemory(quint64(fileSize) * 3);
    const QVariantMap crumb{{QStringLiteral("FileName"), QFileInfo(url).fileName()}, {QStringLiteral("FileSize"), QString::number(fileSize)}};
    TavBreadcrumbs::leave(QStringLiteral("Brush import: %1")
                              .arg(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(crumb)).toJson(QJsonDocument::Compact))));

    auto& storage = TavStorageManager::sharedInstance();
    // Paired with endTemp below. Failures in between are carried in error instead of returning, so
    // that the pair stays balanced.
    storage.startTemp();
    std::variant<Items, TavError> brushes = readForeignBrushes(url, extension);
    std::optional<TavError> error;
    if (auto* failure = std::get_if<TavError>(&brushes)) {
        // Nothing was recognised: no group is made.
        error = *failure;
    } else if (std::get<Items>(brushes).isEmpty()) {
        // A file that gives no brush is refused rather than becoming an empty group.
        error = unsupportedBrushFile();
    } else if (!(error = prepareToImportWithURLAppend(url, append))) {
        const auto group = currentGroup();
        // Each brush is added quietly and groupChanged announces them together, so listeners
        // refresh once rather than once per brush. Notifications must be enabled again before that
        // call.
        group->disableNotifications();
        for (const auto& brush : std::get<Items>(brushes)) group->addItemQuiet(brush);
        group->enableNotifications();
        group->groupChanged();
        error = finishImportWithAppend(append);
    }
    storage.endTemp();
    // Called last, after endTemp, so a completion that starts another import does not nest inside
    // this one's temporary section.
    if (completion) completion(error);
}

std::variant<TavPresetContainer::Items, TavError> TavBrushesPresetContainer::readForeignBrushes(const QString& url, const QString& extension)
{
    // A copy of the pointer, so the formats stay alive through the whole read even if others are
    // installed meanwhile. The extension must already be in lower case, as the comparisons are
    // exact.
    const auto formats = installedForeignFormats();
    if (!formats || (extension != QLatin1String("abr") && extension != QLatin1String("tpl"))) return unsupportedBrushFile();
    // Each reader's dictionary is all that is kept of it when the brushes are made.
    std::variant<QVariantMap, TavError> read = extension == QLatin1String("tpl") ? formats->readTPL(url) : formats->readABR(url);
    if (auto* failure = std::get_if<TavError>(&read)) return *failure;
    const QVariantMap dictionary = std::get<QVariantMap>(std::move(read));
    if (extension == QLatin1String("tpl")) return brushesFromDictionaryTPL(dictionary, *formats);
    return brushesFromDictionaryABR(dictionary, *formats);
}

std::variant<TavPresetContainer::Items, TavError> TavBrushesPresetContainer::brushesFromDictionaryABR(const QVariantMap& dictionary,
                                                                                                      ForeignBrushFormats& formats)
{
    const QVariantList samples = dictionary.value(QStringLiteral("samples")).toList();
    Items brushes;
    const auto keep = [&](const std::shared_ptr<TavPresetItem>& brush) {
        // The brush is an argument and so is already made when this runs: the request makes room
        // for the next one. The call ahead of the loops serves the first.
        freeStorageMemory(kFreeBytesPerABRBrush);
        if (brush) brushes.append(brush);
    };
    freeStorageMemory(kFreeBytesPerABRBrush);
    if (dictionary.contains(QStringLiteral("description"))) {
        const QVariantMap description = dictionary.value(QStringLiteral("description")).toMap();
        // A missing list is an error, but an empty one gives an empty result, which the import
        // then refuses with the same error.
        if (!description.contains(QStringLiteral("Brushes"))) return unsupportedBrushFile();
        for (const QVariant& entry : description.value(QStringLiteral("Brushes")).toList()) keep(formats.brushFromDictABR(entry.toMap(), samples));
    } else {
        // Old files hold only sampled tips.
        for (const QVariant& sample : samples) keep(formats.brushFromSampleDictABR(sample.toMap()));
    }
    return brushes;
}

TavPresetContainer::Items TavBrushesPresetContainer::brushesFromDictionaryTPL(const QVariantMap& dictionary, ForeignBrushFormats& formats)
{
    const QVariantList resources = dictionary.value(QStringLiteral("resources")).toList();
    quint64 channelBytes = 0;
    // All channel data is summed because each maker call receives the complete resource list. Two
    // resources of 4 and 6 MB lead to a request for 10 MB before the first brush and again after
    // each one.
    for (const QVariant& resource : resources) channelBytes += quint64(resource.toMap().value(QStringLiteral("channels")).toByteArray().size());
    freeStorageMemory(channelBytes);
    Items brushes;
    // Here the description is itself the list of entries, whereas in an ABR dictionary it is a map
    // with the list inside. A missing description gives an empty result.
    for (const QVariant& entry : dictionary.value(QStringLiteral("description")).toList()) {
        const auto brush = formats.brushFromDictTPL(entry.toMap(), resources);
        freeStorageMemory(channelBytes);
        if (brush) brushes.append(brush);
    }
    return brushes;
}
