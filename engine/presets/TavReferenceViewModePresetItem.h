#pragma once
// An option whose number the engine reads as `type`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavReferenceViewModePresetItem, type, qint64)
