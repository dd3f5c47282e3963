/*
 * Registers the option item whose number is read as `glowPosition`.
 */
#include "engine/presets/TavGlowPositionPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavGlowPositionPresetItem)
