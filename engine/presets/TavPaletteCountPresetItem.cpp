/*
 * Registers the option item class that its header declares for `paletteCount`.
 */
#include "engine/presets/TavPaletteCountPresetItem.h"

TAV_REGISTER_OPTION_PRESET_ITEM(TavPaletteCountPresetItem)
