/*
 * Registers the option item class that the header's macro declares.
 */
#include "engine/presets/TavToolTypePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavToolTypePresetItem)
