/*
 * Registers the item class whose number is read as `toneRange`.
 */
#include "engine/presets/TavToneRangePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavToneRangePresetItem)
