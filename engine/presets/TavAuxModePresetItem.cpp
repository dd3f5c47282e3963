/*
 * Registers the option item class that its header declares for `auxMode`.
 */
#include "engine/presets/TavAuxModePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavAuxModePresetItem)
