#pragma once
// An option whose number the engine reads as `transformPoint`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavTransformPointPresetItem, transformPoint, qint64)
