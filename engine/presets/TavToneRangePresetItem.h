#pragma once
// An option whose number the engine reads as `toneRange`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavToneRangePresetItem, toneRange, qint64)
