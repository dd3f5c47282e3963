#pragma once
// An option whose number the engine reads as `fillMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavFillModePresetItem, fillMode, qint64)
