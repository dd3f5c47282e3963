#pragma once
// An option whose number the engine reads as `gradientToolMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavSimpleGradientTypePresetItem, gradientToolMode, qint64)
