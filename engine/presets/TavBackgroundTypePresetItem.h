#pragma once
// An option whose number the engine reads as `backgroundType`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavBackgroundTypePresetItem, backgroundType, qint64)
