#pragma once
// An option whose number the engine reads as `paletteCount`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavPaletteCountPresetItem, paletteCount, qint64)
