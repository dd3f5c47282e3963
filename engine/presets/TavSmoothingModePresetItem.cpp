/*
 * Registers the item class whose number is read as `smoothingMode`.
 */
#include "engine/presets/TavSmoothingModePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavSmoothingModePresetItem)
