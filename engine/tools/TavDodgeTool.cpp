/*
 * Offers the options of a dodge stroke and copies the chosen tone range and colour protection into
 * the stroke's drawable before the base class adds its own parameters. Two virtual hooks, the
 * default strength and the mode offset, let a subclass reuse both steps.
 */
#include "engine/tools/TavDodgeTool.h"

#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavPaintingToolOptions.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavDodgeTool, false)

namespace {
constexpr int kToneRangeCount = 4;
constexpr int kMidtones = 2;
}  // namespace

void TavDodgeTool::buildProperties()
{
    TavFreehandTool::buildProperties();
    auto& props = *properties();
    paintingToolOptions::addStrength(props, 0.01f, defaultStrength(), true);
    paintingToolOptions::addChoice(props, QStringLiteral("mode"), QStringLiteral("Range"), kToneRangeCount, kMidtones,
                                   TavPresetManager::sharedInstance().toneRangesContainer());
    paintingToolOptions::addSwitch(props, QStringLiteral("protectColors"), QStringLiteral("Protect Colors"), true);
}

void TavDodgeTool::updateParametersOfDrawable(TavStrokeDrawing& drawable)
{
    const auto& props = properties();
    const auto range = props->integerForKey(QStringLiteral("mode"));
    // The offset moves the range into the drawable's own mode numbers: an override returning 4
    // would turn range 2 into mode 6.
    if (range >= 1 && range <= kToneRangeCount) drawable.setAdjustMode(range + adjustModeOffset());
    drawable.setProtectColors(props->boolForKey(QStringLiteral("protectColors")));
    TavFreehandTool::updateParametersOfDrawable(drawable);
}
