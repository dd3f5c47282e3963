#pragma once
// An option whose number the engine reads as `drawingMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavDrawingModePresetItem, drawingMode, qint64)
