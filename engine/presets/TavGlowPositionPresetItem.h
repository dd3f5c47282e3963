#pragma once
// An option whose number the engine reads as `glowPosition`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavGlowPositionPresetItem, glowPosition, qint64)
