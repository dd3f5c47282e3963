#pragma once
// An option whose number the engine reads as `gradientRepeat`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavGradientRepeatPresetItem, gradientRepeat, qint64)
