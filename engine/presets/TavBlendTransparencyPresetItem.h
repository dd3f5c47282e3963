#pragma once
// An option whose number the engine reads as `blendTransparencyMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavBlendTransparencyPresetItem, blendTransparencyMode, qint32)
