#pragma once
// An option whose number the engine reads as `lightType`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavLightTypePresetItem, lightType, qint64)
