/*
 * Registers the item class whose number is read as `orientationType`.
 */
#include "engine/presets/TavPrintPaperTypePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavPrintPaperTypePresetItem)
