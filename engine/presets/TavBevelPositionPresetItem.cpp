/*
 * Registers the option item class for bevel positions by its name.
 */
#include "engine/presets/TavBevelPositionPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavBevelPositionPresetItem)
