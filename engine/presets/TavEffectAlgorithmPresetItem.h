#pragma once
// An option whose number the engine reads as `effectAlgorithm`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavEffectAlgorithmPresetItem, effectAlgorithm, qint64)
