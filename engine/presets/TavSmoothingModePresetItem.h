#pragma once
// An option whose number the engine reads as `smoothingMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavSmoothingModePresetItem, smoothingMode, qint32)
