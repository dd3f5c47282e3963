#include "engine/tools/TavBrushPreviewTool.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavBrushPreviewTool, false)
