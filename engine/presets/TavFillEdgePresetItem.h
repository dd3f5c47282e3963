#pragma once
// An option whose number the engine reads as `fillEdge`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavFillEdgePresetItem, fillEdge, qint64)
