#pragma once
// An option whose number the engine reads as `spongeMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavSpongeModePresetItem, spongeMode, qint64)
