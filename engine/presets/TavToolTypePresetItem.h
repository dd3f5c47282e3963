#pragma once
// An option whose number the engine reads as `toolType`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavToolTypePresetItem, toolType, qint64)
