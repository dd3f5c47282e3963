/*
 * Expands the registration macro of the dynamic control option in one source file.
 */
#include "engine/presets/TavDynamicControlPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavDynamicControlPresetItem)
