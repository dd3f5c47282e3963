#pragma once
// An option whose number the engine reads as `edgeDetectColorMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavEdgeDetectColorModePresetItem, edgeDetectColorMode, qint64)
