/*
 * Registers the option item class that its header declares for `patternOffset`.
 */
#include "engine/presets/TavPatternOffsetPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavPatternOffsetPresetItem)
