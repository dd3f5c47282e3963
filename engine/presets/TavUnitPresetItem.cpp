/*
 * Registers the option item that its header sets up for `unit`.
 */
#include "engine/presets/TavUnitPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavUnitPresetItem)
