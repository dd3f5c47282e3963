/*
 * Registers the option item class that its header declares for `backgroundType`.
 */
#include "engine/presets/TavBackgroundTypePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavBackgroundTypePresetItem)
