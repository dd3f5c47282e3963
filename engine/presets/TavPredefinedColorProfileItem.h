#pragma once
// An option of the colour-profile list: its number is what colour-profile parameters hold, its
// name the profile name a document stores ("None" for no profile), its key the title shown.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavPredefinedColorProfileItem, colorProfile, qint64)
