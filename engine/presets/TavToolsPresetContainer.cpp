#include "engine/presets/TavToolsPresetContainer.h"

#include "engine/presets/TavPresetTool.h"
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
    if (activeTool() == tool) return;
    m_activeTool = tool;
    TavNotificationCenter::defaultCenter()->postNotificationName(TavActiveToolDidChange);
}
