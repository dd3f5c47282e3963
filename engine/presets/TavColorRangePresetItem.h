#pragma once
// An option whose number the engine reads as `colorRange`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavColorRangePresetItem, colorRange, qint64)
