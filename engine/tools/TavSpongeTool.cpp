/*
 * Adds a strength and a mode to the options of the freehand tool, and copies the chosen mode into
 * the stroke drawing when the parameters are updated.
 */
#include "engine/tools/TavSpongeTool.h"

#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavPaintingToolOptions.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavSpongeTool, false)

namespace {
constexpr int kSpongeModeCount = 4;
constexpr int kDevibrance = 3;
}  // namespace

void TavSpongeTool::buildProperties()
{
    TavFreehandTool::buildProperties();
    auto& props = *properties();
    paintingToolOptions::addStrength(props, 0.01f, 0.2f, true);
    paintingToolOptions::addChoice(props, QStringLiteral("mode"), QStringLiteral("Mode"), kSpongeModeCount, kDevibrance,
                                   TavPresetManager::sharedInstance().spongeModesContainer());
}

void TavSpongeTool::updateParametersOfDrawable(TavStrokeDrawing& drawable)
{
    // The key has to be the one buildProperties adds; options other than the mode are left to the
    // base call.
    drawable.setSpongeMode(properties()->integerForKey(QStringLiteral("mode")));
    TavFreehandTool::updateParametersOfDrawable(drawable);
}
