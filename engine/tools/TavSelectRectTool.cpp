/*
 * Adds a corner radius to the box marquee. While the box is dragged a rectangle helper shows its
 * outline; at the end the box goes to the mask with its feather and radius, and the outline is
 * dropped.
 */
#include "engine/tools/TavSelectRectTool.h"

#include "engine/canvas/TavRectangleHelper.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <algorithm>

TAV_REGISTER_PRESET_ITEM_CLASS(TavSelectRectTool, false)

namespace {

const QString kRectCornerRadiusKey = QStringLiteral("cornerRadius");

}  // namespace

void TavSelectRectTool::buildProperties()
{
    TavSelectShapeTool::buildProperties();
    const auto radius = properties()->addRangedPropertyWithKey(kRectCornerRadiusKey, QStringLiteral("Corner Radius"), 0, 200, 0, 1);
    radius->setIncrementStep(1);
    radius->setUnitProcessor(TavUnitProcessor::createWithType(1));
    radius->setDefaultUnit(TavUnitPixels);
    radius->setDisplayUnit(TavUnitPixels);
}

void TavSelectRectTool::updateShapeHelpers()
{
    // Created on the first update of a drag and reused until removeHelpersIfExist drops it.
    if (!m_rectangleHelper) m_rectangleHelper = shownOutline(TavRectangleHelper::create());
    m_rectangleHelper->setRectangleBounds(shapeDocumentBounds());
}

void TavSelectRectTool::finalizeShape()
{
    if (const auto mask = prepareShapeCommit()) {
        const TavRect& box = shapeDocumentBounds();
        // The shorter side is cut to a whole number before halving: a box of 50 by 31.8 gives 15,
        // so a requested radius of 40 is committed as 15.
        const int shorterHalf = int(std::min(box.width(), box.height())) / 2;
        mask->selectRectangleBlurCorners(box, blurRadius(), std::min(properties()->integerForKey(kRectCornerRadiusKey), shorterHalf));
    }
    // Runs without a mask too, so an empty box still loses its outline.
    removeHelpersIfExist();
}

void TavSelectRectTool::removeHelpersIfExist() { dropOutline(m_rectangleHelper); }
