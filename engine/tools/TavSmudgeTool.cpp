/*
 * Registers the tool and reads its spacing rule from the current brush's properties; without a
 * brush the answer is false.
 */
#include "engine/tools/TavSmudgeTool.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/properties/TavProperties.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavSmudgeTool, false)

bool TavSmudgeTool::forceSinglePixelSpacing() const
{
    return brush() && brush()->properties()->boolForKey(TavBrushKeys::kSmudgeWithoutSpacing);
}
