/*
 * Keeps a brush group's selection in the settings, resets the quick changes of its brushes and
 * announces changes of the group. The stored selection is one dictionary entry per group name:
 * saving writes that entry from the current items, clearing takes it out, and the entries of other
 * groups stay as they were.
 */
#include "engine/presets/TavBrushesPresetGroup.h"

#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"

std::shared_ptr<TavPresetTool> TavBrushesPresetGroup::fixedActiveTool() const
{
    const std::shared_ptr<TavToolsPresetContainer> tools = TavPresetManager::sharedInstance().toolsContainer();
    std::shared_ptr<TavPresetTool> tool = tools->activeTool();
    // The condition groups as (tool && !tool->needsBrush()), so without an active tool the null
    // pointer is returned as it is, and the paint tool stands in only for an existing tool that
    // needs no brush.
    return tool && !tool->needsBrush() ? tools->toolByType(kPaintToolType) : tool;
}

void TavBrushesPresetGroup::saveItemsSelection()
{
    std::optional<QVariantMap> selection = TLSettings::mutableDictionaryForKey(TLSettingSelectedBrushesKey);
    if (!selection) return;
    QStringList identifiers;
    for (const auto& item : items())
        if (isItemSelected(*item) && !item->storedIdentifier().isEmpty()) identifiers.append(item->storedIdentifier());
    // With no brush selected this stores an empty list, which replaces the former entry;
    // clearItemsSelection() removes the key itself.
    selection->insert(name(), identifiers);
    TLSettings::setDictionaryForKey(selection, TLSettingSelectedBrushesKey);
}

void TavBrushesPresetGroup::clearItemsSelection()
{
    std::optional<QVariantMap> selection = TLSettings::mutableDictionaryForKey(TLSettingSelectedBrushesKey);
    if (!selection) return;
    selection->remove(name());
    TLSettings::setDictionaryForKey(selection, TLSettingSelectedBrushesKey);
}

void TavBrushesPresetGroup::clearQuickChanges()
{
    TavPresetGroup::clearQuickChanges();
    const auto& services = TavBrushesPresetContainer::services();
    // The base class has already done its own clearing at this point; without services only the
    // brush-specific reset is left out.
    if (!services) return;
    for (const auto& item : items())
        if (services->isBrush(*item)) services->resetQuickChangesForBrush(*item);
}

void TavBrushesPresetGroup::groupChanged()
{
    TavPresetGroup::groupChanged();
    // The object sent is the brushes library and not this group, so observers registered for the
    // library receive it.
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupChangedNotification,
                                                                       TavPresetManager::sharedInstance().brushesContainer());
}
