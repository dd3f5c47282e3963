#pragma once
// An option whose number the engine reads as `stampType`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavStampTypePresetItem, stampType, qint64)
