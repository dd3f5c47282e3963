#pragma once
// An option whose number the engine reads as `preferredTool`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavPreferredToolPresetItem, preferredTool, qint64)
