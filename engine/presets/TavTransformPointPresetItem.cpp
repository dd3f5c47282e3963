/*
 * Registers the option item that its header sets up for `transformPoint`.
 */
#include "engine/presets/TavTransformPointPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavTransformPointPresetItem)
