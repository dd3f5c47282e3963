/*
 * Registers the option item whose number is read as `combineMode`.
 */
#include "engine/presets/TavCombinePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavCombinePresetItem)
