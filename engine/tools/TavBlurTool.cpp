/*
 * Adds the strength option to the freehand tool's properties, and gives each stroke drawable the
 * blurOrSharpen value before the base class sets its other parameters.
 */
#include "engine/tools/TavBlurTool.h"

#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavPaintingToolOptions.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavBlurTool, false)

void TavBlurTool::buildProperties()
{
    TavFreehandTool::buildProperties();
    paintingToolOptions::addStrength(*properties(), 0, 0.5f, false);
}

void TavBlurTool::updateParametersOfDrawable(TavStrokeDrawing& drawable)
{
    drawable.setBlurOrSharpen(blurOrSharpen());
    TavFreehandTool::updateParametersOfDrawable(drawable);
}
