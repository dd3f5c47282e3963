#pragma once
// An option whose number the engine reads as `dynamic`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavDynamicPresetItem, dynamic, qint64)
