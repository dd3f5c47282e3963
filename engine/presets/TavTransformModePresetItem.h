#pragma once
// An option whose number the engine reads as `transformMode`.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavTransformModePresetItem, transformMode, qint64)
