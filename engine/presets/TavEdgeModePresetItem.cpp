/*
 * Registers the option item whose number is read as `edgeMode`.
 */
#include "engine/presets/TavEdgeModePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavEdgeModePresetItem)
