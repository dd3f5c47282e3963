#pragma once
// An option whose number the engine reads as `filtering`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavPatternFilteringPresetItem, filtering, qint64)
