/*
 * Registers the item class whose number is read as `stampType`.
 */
#include "engine/presets/TavStampTypePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavStampTypePresetItem)
