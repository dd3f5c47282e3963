/*
 * Registers the option item whose number is read as `elastifyMode`.
 */
#include "engine/presets/TavElastifyModePresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavElastifyModePresetItem)
