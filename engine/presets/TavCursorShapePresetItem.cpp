/*
 * Expands the registration macro of the cursor shape option in one source file.
 */
#include "engine/presets/TavCursorShapePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavCursorShapePresetItem)
