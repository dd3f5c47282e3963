/*
 * Registers the item class whose number is read as `spongeMode`.
 */
#include "engine/presets/TavSpongeModePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavSpongeModePresetItem)
