#pragma once
// An option whose number the engine reads as `moveMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavMoveModePresetItem, moveMode, qint64)
