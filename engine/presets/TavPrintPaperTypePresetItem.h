#pragma once
// An option whose number the engine reads as `orientationType`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavPrintPaperTypePresetItem, orientationType, qint64)
