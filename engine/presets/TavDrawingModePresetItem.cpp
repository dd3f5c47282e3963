/*
 * Registers the option item whose number is read as `drawingMode`.
 */
#include "engine/presets/TavDrawingModePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavDrawingModePresetItem)
