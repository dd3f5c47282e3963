#pragma once
// An option whose number the engine reads as `auxMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavAuxModePresetItem, auxMode, qint64)
