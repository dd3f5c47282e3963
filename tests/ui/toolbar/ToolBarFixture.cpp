/*
 * Runs the preset item registration macro for both tool classes of the fixture header.
 */
#include "tests/ui/toolbar/ToolBarFixture.h"

TAV_REGISTER_PRESET_ITEM_CLASS(BarTool, false)
TAV_REGISTER_PRESET_ITEM_CLASS(BarEraserTool, false)
