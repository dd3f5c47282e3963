#pragma once
// An option whose number the engine reads as `printSize`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavPrintSizePresetItem, printSize, qint64)
