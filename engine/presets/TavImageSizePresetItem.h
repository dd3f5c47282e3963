#pragma once
// An option of the image-size list: its number picks a size preset of the new-image model.

#include "engine/presets/TavPresetKeyNumberItem.h"

TAV_OPTION_PRESET_ITEM(TavImageSizePresetItem, imageSize, qint64)
