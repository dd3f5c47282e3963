/*
 * Registers the pencil as a preset item class, so the type stays known.
 */
#include "engine/tools/TavPencilTool.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavPencilTool, false)
