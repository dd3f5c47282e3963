#pragma once
// An option whose number the engine reads as `canvasAnchor`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavCanvasAnchorPresetItem, canvasAnchor, qint64)
