/*
 * Registers the option item whose number is read as `fillMode`.
 */
#include "engine/presets/TavFillModePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavFillModePresetItem)
