#pragma once
// An option whose number the engine reads as `edgeMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavEdgeModePresetItem, edgeMode, qint64)
