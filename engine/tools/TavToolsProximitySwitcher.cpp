#include "engine/tools/TavToolsProximitySwitcher.h"

#include "app/canvas/TavEvent.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "platform/TLSettings.h"

namespace {
// Switches from the active tool of one type to the library's tool of another, between gestures.
void switchActiveTool(qint64 fromType, qint64 toType)
{
    if (TavProcessingManager::sharedInstance().hasToolGestureStarted()) return;
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto active = tools->activeTool();
    if (!active || active->type() != fromType) return;
    if (const auto target = tools->toolByType(toType)) tools->setActiveTool(target);
}

const bool installed = [] {
    TavEvent::setToolsContainer(std::make_shared<TavToolsProximitySwitcher>());
    return true;
}();
}  // namespace

void TavToolsProximitySwitcher::activateRecentPaintToolWhenEraser()
{
    if (!TLSettings::boolForKey(TLSettingColorPickActivatesPaintToolKey)) return;
    switchActiveTool(TavTool::kEraserType, TavTool::kPaintType);
}

void TavToolsProximitySwitcher::activateEraserToolWhenAnyPaint() { switchActiveTool(TavTool::kPaintType, TavTool::kEraserType); }
