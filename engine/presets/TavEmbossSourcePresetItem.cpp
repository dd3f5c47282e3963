/*
 * Registers the option item whose number is read as `embossSource`.
 */
#include "engine/presets/TavEmbossSourcePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavEmbossSourcePresetItem)
