/*
 * Registers the option item whose number is read as `gradientShape`.
 */
#include "engine/presets/TavGradientShapePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavGradientShapePresetItem)
