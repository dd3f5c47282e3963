/*
 * Registers the burn tool's class; its overrides are inline in the header.
 */
#include "engine/tools/TavBurnTool.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavBurnTool, false)
