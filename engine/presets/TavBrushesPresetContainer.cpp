#include "engine/presets/TavBrushesPresetContainer.h"

#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"

#include <QFileInfo>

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

}  // namespace

TavBrushesPresetContainer::TavBrushesPresetContainer() : TavLibraryPresetContainer(*definitionNamed(QStringLiteral("Brushes"))) {}

std::shared_ptr<TavBrushesPresetContainer> TavBrushesPresetContainer::create()
{
    return std::shared_ptr<TavBrushesPresetContainer>(new TavBrushesPresetContainer());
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
    idents.insert(tool.typeName(), TLSettings::dictionaryForKey(TLSettingPresetGroupSourceIdentsKey).value_or(QVariantMap()).value(name()));
    TLSettings::setDictionaryForKey(idents, TLSettingBrushGroupIdentForToolKey);
}

void TavBrushesPresetContainer::saveGroupForToolForce(const TavPresetTool& tool, bool force)
{
    if (!tool.needsBrush() || m_toolActivating) return;
    saveBrushGroupIdentForToolForce(tool, force);
    saveGroup(currentGroup());
    if (force || currentGroupContainSelectedBrushForTool(tool)) storeCurrentGroupInCacheWithKey(tool.typeName());
}

void TavBrushesPresetContainer::loadGroupForTool(const TavPresetTool& tool)
{
    if (TLSettings::boolForKey(TLSettingBrushesBeingOpenedKey)) {
        TLSettings::setDictionaryForKey({}, TLSettingBrushGroupIdentForToolKey);
        TLSettings::setDictionaryForKey({}, TLSettingPresetGroupSourceIdentsKey);
        TLSettings::setBoolForKey(false, TLSettingBrushesBeingOpenedKey);
    }
    if (m_toolActivating) return;
    const bool switched = changeToCachedGroupWithKey(tool.typeName());
    updateSelection();
    if (switched) return;

    const QString ident = groupIdentsForTools().value(tool.typeName()).toString();
    std::optional<QVariantMap> groupDict = ident.isEmpty() ? std::nullopt : groupDictByUniqId(ident);
    if (!groupDict) {
        const QString toolsGroup = tool.defaultBuiltinBrushGroupName();
        groupDict = buildintGroupDictByName(toolsGroup.isEmpty() ? defaultBuiltintGroupName() : toolsGroup);
    }
    if (!groupDict || changeToCachedGroupWithGroupDict(*groupDict)) return;

    TLSettings::setBoolForKey(true, TLSettingBrushesBeingOpenedKey);
    QString url = groupDict->value(kUrlKey).toString();
    if (TavPresetGroup::isURLBuiltin(url)) {
        const QString custom = customGroupURLFromURL(url);
        if (!custom.isEmpty() && QFileInfo::exists(custom)) url = custom;
    }
    changeGroupWithURL(url);
    saveGroupForToolForce(tool, true);
    TLSettings::setBoolForKey(false, TLSettingBrushesBeingOpenedKey);
}

void TavBrushesPresetContainer::updateSelection()
{
    const auto tool = activeTool();
    const auto brush = tool && tool->needsBrush() ? tool->brushItem() : nullptr;
    if (!brush) return;
    bool marked = false;
    for (const auto& item : currentGroup()->items()) {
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
    const auto tool = activeTool();
    const auto brush = tool && tool->needsBrush() ? tool->brushItem() : nullptr;
    if (!brush) return;
    const auto recent = recentGroup();
    if (recent->count() > 0 && recent->itemAtIndex(0)->name() == brush->name()) {
        m_recentNameToUpdate = brush->name();
        return;
    }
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
    if (recent->count() > kMaxRecentBrushes) recent->deleteItemAtIndex(recent->count() - 1);
}

// ---------------------------------------------------------------------------------------------
// Brushes and the active tool

std::shared_ptr<TavPresetItem> TavBrushesPresetContainer::currentBrush() const
{
    const auto active = activeTool();
    const auto tool = takesBrush(active) ? active : toolsLibrary()->toolByType(TavToolsPresetContainer::kPaintType);
    return takesBrush(tool) ? tool->brushItem() : nullptr;
}

std::shared_ptr<TavPresetItem> TavBrushesPresetContainer::previousBrush()
{
    const auto group = currentGroup();
    const auto selected = group->selectedItemForActiveTool();
    const qsizetype index = selected ? group->indexOfItem(*selected) : TavPresetGroup::kNotFound;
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
    const qint64 preferred = brush.properties()->integerForKey(QStringLiteral("preferredTool"));
    if (preferred == kAnyTool) return takesBrush(active) ? nullptr : tools->toolByType(TavToolsPresetContainer::kPaintType);
    if (TLSettings::boolForKey(TLSettingActivateBrushPreferredToolKey) || !takesBrush(active)) return tools->toolByType(preferred);
    return nullptr;
}

std::shared_ptr<TavPresetItem> TavBrushesPresetContainer::setBrushInCurrentToolActivatePreferredSelect(const std::shared_ptr<TavPresetItem>& brush,
                                                                                                       bool activatePreferred, bool select)
{
    auto tool = activeTool();
    if (!brush || (!activatePreferred && !takesBrush(tool))) return nullptr;
    if (tool && tool->brushItem() == brush) return nullptr;
    if (activatePreferred) {
        // A target without an icon is not offered to the user: the active tool stays.
        const auto target = preferredToolForBrush(*brush, tool);
        if (target && !target->iconName().isEmpty()) {
            // The current group becomes the target's group.
            saveGroupForToolForce(*target, true);
            saveBrushGroupIdentForToolForce(*target, true);
            if (target != tool) {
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
    if (select) currentGroup()->selectItem(brush);
    const auto copy = brush->copy();
    copy->setStoredIdentifier(brush->storedIdentifier());
    tool->setBrushItem(copy);
    updateSelection();
    return tool->brushItem();
}
