/*
 * Registers the option item whose number is read as `imageSize`.
 */
#include "engine/presets/TavImageSizePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavImageSizePresetItem)
