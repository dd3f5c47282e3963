/*
 * Registers the option item whose number is read as `dynamic`.
 */
#include "engine/presets/TavDynamicPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavDynamicPresetItem)
