/*
 * Registers the option item whose number is read as `canvasAnchor`.
 */
#include "engine/presets/TavCanvasAnchorPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavCanvasAnchorPresetItem)
