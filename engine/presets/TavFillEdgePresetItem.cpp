/*
 * Registers the option item whose number is read as `fillEdge`.
 */
#include "engine/presets/TavFillEdgePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavFillEdgePresetItem)
