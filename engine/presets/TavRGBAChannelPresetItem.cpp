/*
 * Registers the item class whose number is read as `rgbaChannel`.
 */
#include "engine/presets/TavRGBAChannelPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavRGBAChannelPresetItem)
