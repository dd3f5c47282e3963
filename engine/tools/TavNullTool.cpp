/*
 * Registers the placeholder tool as a preset item class; its answers are fixed in the header.
 */
#include "engine/tools/TavNullTool.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavNullTool, false)
