#pragma once
// An option whose number the engine reads as `gradientShape`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavGradientShapePresetItem, gradientShape, qint64)
