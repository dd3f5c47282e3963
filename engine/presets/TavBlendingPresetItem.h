#pragma once
// An option whose number the engine reads as `blending`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavBlendingPresetItem, blending, qint64)
