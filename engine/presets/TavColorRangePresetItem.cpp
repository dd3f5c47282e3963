/*
 * Registers the option item whose number is read as `colorRange`.
 */
#include "engine/presets/TavColorRangePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavColorRangePresetItem)
