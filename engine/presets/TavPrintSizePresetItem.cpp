/*
 * Registers the item class whose number is read as `printSize`.
 */
#include "engine/presets/TavPrintSizePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavPrintSizePresetItem)
