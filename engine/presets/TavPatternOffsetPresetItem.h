#pragma once
// An option whose number the engine reads as `patternOffset`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavPatternOffsetPresetItem, patternOffset, qint64)
