/*
 * Registers the class as a preset item; its behaviour is inherited.
 */
#include "engine/tools/TavSharpenTool.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavSharpenTool, false)
