/*
 * Shows an ellipse inside its bounding box during a drag and selects that ellipse at the end. Both
 * outlines and the final selection take their size from shapeDocumentBounds, so what is selected
 * matches what was shown. Finishing and cancelling both end in removeHelpersIfExist.
 */
#include "engine/tools/TavSelectEllipseTool.h"

#include "engine/canvas/TavEllipseHelper.h"
#include "engine/canvas/TavRectangleHelper.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavSelectEllipseTool, false)

namespace {

const QString kEllipseHardEdgesKey = QStringLiteral("hardEdges");

}  // namespace

void TavSelectEllipseTool::buildProperties()
{
    TavSelectShapeTool::buildProperties();
    properties()->addRangedPropertyWithKey(kEllipseHardEdgesKey, QStringLiteral("Hard Edges"), 0, 1, 0, 1);
}

void TavSelectEllipseTool::updateShapeHelpers()
{
    // The helpers are created on the first update of a shape; later updates find them and just
    // move their bounds.
    if (!m_rectangleHelper) m_rectangleHelper = shownOutline(TavRectangleHelper::create());
    if (!m_ellipseHelper) m_ellipseHelper = shownOutline(TavEllipseHelper::create());
    m_rectangleHelper->setRectangleBounds(shapeDocumentBounds());
    m_ellipseHelper->setEllipseBounds(shapeDocumentBounds());
}

void TavSelectEllipseTool::finalizeShape()
{
    // Without a mask nothing is selected, but the outlines are removed all the same, which is why
    // the removal stands outside the condition.
    if (const auto mask = prepareShapeCommit())
        mask->selectEllipseHardEdgesBlur(shapeDocumentBounds(), properties()->boolForKey(kEllipseHardEdgesKey), blurRadius());
    removeHelpersIfExist();
}

void TavSelectEllipseTool::removeHelpersIfExist()
{
    dropOutline(m_ellipseHelper);
    dropOutline(m_rectangleHelper);
}
