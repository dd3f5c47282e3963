#pragma once
// An option whose number the engine reads as `embossSource`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavEmbossSourcePresetItem, embossSource, qint64)
