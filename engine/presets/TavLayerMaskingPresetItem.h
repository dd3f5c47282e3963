#pragma once
// An option whose number the engine reads as `layerMasking`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavLayerMaskingPresetItem, layerMasking, qint64)
