#pragma once
// An option whose number the engine reads as `textAlignment`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavTextAlignmentPresetItem, textAlignment, qint64)
