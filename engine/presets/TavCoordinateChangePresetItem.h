#pragma once
// An option whose number the engine reads as `coordinateChange`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavCoordinateChangePresetItem, coordinateChange, qint64)
