/*
 * Registers the item class whose number is read as `textAlignment`.
 */
#include "engine/presets/TavTextAlignmentPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavTextAlignmentPresetItem)
