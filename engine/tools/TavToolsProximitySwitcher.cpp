/*
 * Passes the eraser and paint tool switches asked for by input events on to the tools library. One
 * instance is handed to TavEvent during static initialisation, while the library is looked up at
 * each call.
 */
#include "engine/tools/TavToolsProximitySwitcher.h"

#include "engine/canvas/TavEvent.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"

namespace {
std::shared_ptr<TavToolsPresetContainer> proximityToolsLibrary() { return TavPresetManager::sharedInstance().toolsContainer(); }

const bool installed = [] {
    TavEvent::setToolsContainer(std::make_shared<TavToolsProximitySwitcher>());
    return true;
}();
}  // namespace

void TavToolsProximitySwitcher::activateRecentPaintToolWhenEraser() { proximityToolsLibrary()->activateRecentPaintToolWhenEraser(); }

void TavToolsProximitySwitcher::activateEraserToolWhenAnyPaint() { proximityToolsLibrary()->activateEraserToolWhenAnyPaint(); }
