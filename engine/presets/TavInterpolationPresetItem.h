#pragma once
// An option whose number the engine reads as `interpolation`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavInterpolationPresetItem, interpolation, qint64)
