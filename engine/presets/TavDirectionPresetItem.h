#pragma once
// An option whose number the engine reads as `bevelPosition`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavDirectionPresetItem, bevelPosition, qint64)
