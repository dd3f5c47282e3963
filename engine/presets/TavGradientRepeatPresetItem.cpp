/*
 * Registers the option item whose number is read as `gradientRepeat`.
 */
#include "engine/presets/TavGradientRepeatPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavGradientRepeatPresetItem)
