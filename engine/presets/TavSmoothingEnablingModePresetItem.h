#pragma once
// An option whose number the engine reads as `smoothingEnablingMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavSmoothingEnablingModePresetItem, smoothingEnablingMode, qint32)
