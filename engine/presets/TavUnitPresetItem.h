#pragma once
// An option whose number the engine reads as `unit`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavUnitPresetItem, unit, qint64)
