/*
 * Registers the blending option item type with the preset item framework.
 */
#include "engine/presets/TavBlendingPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavBlendingPresetItem)
