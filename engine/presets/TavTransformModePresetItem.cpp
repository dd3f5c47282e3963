/*
 * Registers the option item that its header sets up for `transformMode`.
 */
#include "engine/presets/TavTransformModePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavTransformModePresetItem)
