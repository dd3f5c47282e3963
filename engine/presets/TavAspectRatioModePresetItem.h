#pragma once
// An option whose number the engine reads as `aspectRatio`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavAspectRatioModePresetItem, aspectRatio, qint64)
