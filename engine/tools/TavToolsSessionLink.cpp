#include "engine/tools/TavToolsSessionLink.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavElastifyTool.h"
#include "engine/tools/TavFilterTool.h"
#include "engine/tools/TavFreeTransformTool.h"

namespace {

std::shared_ptr<TavToolsPresetContainer> toolsContainer() { return TavPresetManager::sharedInstance().toolsContainer(); }

[[maybe_unused]] const bool sessionLinkInstalled = (TavImageSessionTools::setShared(std::make_shared<TavToolsSessionLink>()), true);

}  // namespace

void TavToolsSessionLink::setActiveToolWithClass(const QString& className)
{
    if (const auto container = toolsContainer()) container->setActiveToolWithClass(className);
}

void TavToolsSessionLink::setActiveToolToPrevious()
{
    if (const auto container = toolsContainer()) container->setActiveToolToPrevious();
}

QString TavToolsSessionLink::activeToolClassName() const
{
    const auto container = toolsContainer();
    const auto tool = container ? container->activeTool() : nullptr;
    return tool ? tool->className() : QString();
}

std::shared_ptr<TavImageFilterTool> TavToolsSessionLink::filterTool() const
{
    const auto container = toolsContainer();
    return container ? std::dynamic_pointer_cast<TavFilterTool>(container->toolByType(TavFilterTool::kType)) : nullptr;
}

std::shared_ptr<TavImageElastifyTool> TavToolsSessionLink::elastifyTool() const
{
    const auto container = toolsContainer();
    return container ? std::dynamic_pointer_cast<TavElastifyTool>(container->toolByType(TavElastifyTool::kType)) : nullptr;
}

std::shared_ptr<TavImageFreeTransformTool> TavToolsSessionLink::freeTransformTool() const
{
    const auto container = toolsContainer();
    return container ? std::dynamic_pointer_cast<TavFreeTransformTool>(container->toolByType(TavFreeTransformTool::kType)) : nullptr;
}
