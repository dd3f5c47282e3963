#pragma once
// An option whose number the engine reads as `rgbaChannel`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavRGBAChannelPresetItem, rgbaChannel, qint64)
