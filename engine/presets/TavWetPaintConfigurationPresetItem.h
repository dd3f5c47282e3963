#pragma once
// An option whose number the engine reads as `wetPaintConfiguration`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavWetPaintConfigurationPresetItem, wetPaintConfiguration, qint64)
