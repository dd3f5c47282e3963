#pragma once
// An option whose number the engine reads as `grayscaleMethod`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavGrayscaleMethodPresetItem, grayscaleMethod, qint64)
