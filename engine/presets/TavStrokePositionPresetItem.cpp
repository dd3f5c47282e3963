/*
 * Registers the item class whose number is read as `strokePosition`.
 */
#include "engine/presets/TavStrokePositionPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavStrokePositionPresetItem)
