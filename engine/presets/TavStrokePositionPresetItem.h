#pragma once
// An option whose number the engine reads as `strokePosition`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavStrokePositionPresetItem, strokePosition, qint64)
