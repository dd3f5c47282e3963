#pragma once
// An option whose number the engine reads as `sampleSource`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavSampleSourcePresetItem, sampleSource, qint64)
