/*
 * Registers the item class whose number is read as `sampleSource`.
 */
#include "engine/presets/TavSampleSourcePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavSampleSourcePresetItem)
