#pragma once
// An option whose number the engine reads as `stylizeDirection`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavStylizeDirectionPresetItem, stylizeDirection, qint64)
