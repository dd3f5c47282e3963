#pragma once
// An option whose number the engine reads as `combineMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavCombinePresetItem, combineMode, qint64)
