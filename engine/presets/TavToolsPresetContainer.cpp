#include "engine/presets/TavToolsPresetContainer.h"

#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetTool.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"

TavToolsPresetContainer::TavToolsPresetContainer() : TavLibraryPresetContainer(*definitionNamed(QStringLiteral("Tools"))) {}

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

void TavToolsPresetContainer::setActiveToolWithClass(const QString& className)
{
    const auto active = activeTool();
    if (active && active->className() == className) return;
    auto tool = toolWithClassName(className);
    if (!tool && !m_tools.isEmpty()) tool = m_tools.first();
    if (tool && tool->canActivate()) setActiveTool(tool);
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

void TavToolsPresetContainer::loadToolsIfNecessary()
{
    if (!m_tools.isEmpty()) return;
    for (const auto& item : currentAppGroup()->items())
        if (auto tool = std::dynamic_pointer_cast<TavPresetTool>(item)) m_tools.append(std::move(tool));
}

std::shared_ptr<TavPresetTool> TavToolsPresetContainer::toolWithClassName(const QString& className) const
{
    for (const auto& tool : m_tools)
        if (tool->className() == className) return tool;
    return nullptr;
}

void TavToolsPresetContainer::setDefaultActiveTool()
{
    loadToolsIfNecessary();
    const QString className = TLSettings::objectForKey(TLSettingDefaultToolClassNameKey).toString();
    std::shared_ptr<TavPresetTool> tool;
    if (!className.isEmpty() && className != QLatin1String("TavPencilTool")) tool = toolWithClassName(className);
    if (!tool || tool->iconName().isEmpty()) tool = toolByType(kPaintType);
    setActiveTool(tool);
}

void TavToolsPresetContainer::fixColorInAllTools()
{
    const auto active = activeTool();
    std::shared_ptr<TavPresetItem> color = active ? active->colorItem() : nullptr;
    if (!color) {
        const auto paint = toolByType(kPaintType);
        color = paint ? paint->colorItem() : nullptr;
    }
    if (!color) return;
    for (const auto& tool : m_tools) tool->setColorItem(color);
}
