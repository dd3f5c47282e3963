/*
 * Registers the option item class that its header declares for `preferredTool`.
 */
#include "engine/presets/TavPreferredToolPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavPreferredToolPresetItem)
