/*
 * Registers the direction option, whose number is read as `bevelPosition`, not under a name of its
 * own.
 */
#include "engine/presets/TavDirectionPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavDirectionPresetItem)
