#include "engine/presets/TavToolsPresetContainer.h"

#include "engine/presets/TavPresetTool.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"

TavToolsPresetContainer::TavToolsPresetContainer() : TavPresetContainer(QStringLiteral("Tools")) {}

std::shared_ptr<TavToolsPresetContainer> TavToolsPresetContainer::create()
{
    return std::shared_ptr<TavToolsPresetContainer>(new TavToolsPresetContainer());
}

std::shared_ptr<TavPresetTool> TavToolsPresetContainer::toolByType(qint64 type) const
{
    for (const auto& tool : m_tools)
        if (tool->type() == type) return tool;
    return nullptr;
}

void TavToolsPresetContainer::setActiveTool(const std::shared_ptr<TavPresetTool>& tool)
{
    const auto old = activeTool();
    if (old == tool) return;
    if (old) {
        old->deactivate();
        m_previousTool = old;
    }
    m_activeTool = tool;
    if (tool) tool->activate();
    TavNotificationCenter::defaultCenter()->postNotificationName(TavActiveToolDidChange);
}

void TavToolsPresetContainer::deactivateAnyTool()
{
    const auto active = activeTool();
    if (!active || active->type() == kNullType || active->iconName().isEmpty()) return;
    TLSettings::setObjectForKey(active->className(), TLSettingDefaultToolClassNameKey);
    setActiveTool(toolByType(kNullType));
}

void TavToolsPresetContainer::setActiveToolToPrevious()
{
    const auto previous = previousTool();
    if (previous && previous != activeTool() && !previous->iconName().isEmpty()) {
        setActiveTool(previous);
        return;
    }
    const bool paintWasPrevious = previous && previous->type() == kPaintType;
    setActiveTool(toolByType(paintWasPrevious ? kMoveType : kPaintType));
}
