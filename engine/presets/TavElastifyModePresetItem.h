#pragma once
// An option whose number the engine reads as `elastifyMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavElastifyModePresetItem, elastifyMode, qint64)
