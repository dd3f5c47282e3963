/*
 * Registers the preview tool's class and takes its stamp-size limit from the active tool.
 */
#include "engine/tools/TavBrushPreviewTool.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavBrushPreviewTool, false)

float TavBrushPreviewTool::maxStampSize() const
{
    const auto active = std::dynamic_pointer_cast<TavTool>(TavPresetManager::sharedInstance().toolsContainer()->activeTool());
    // If this tool is itself active, asking it would recurse endlessly, so the base class answers.
    return active && active.get() != this ? active->maxStampSize() : TavFreehandTool::maxStampSize();
}
