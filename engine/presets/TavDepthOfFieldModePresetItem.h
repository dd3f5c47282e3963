#pragma once
// An option whose number the engine reads as `depthOfFieldMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavDepthOfFieldModePresetItem, depthOfFieldMode, qint64)
