// Warp mode of the free transform tool: a bicubic surface over the content rectangle instead of a
// matrix. The first drag in mode 8 starts the warp from the current perspective shape; dragging
// anywhere pulls the nearest point of the surface, a corner handle moves the surface's corner.
// Once warping, the other modes lay a perspective over the warped surface, and numeric edits
// made in mode 8 go through such a perspective for their duration.

#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/tools/TavFreeTransformTool.h"
#include "engine/tools/TavFreeTransformGeometry.h"

#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/canvas/TavLinesHelper.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/properties/TavProperties.h"
#include "util/TavBezier.h"
#include "util/TavPerspectiveTransform.h"

namespace {

// The press grabs the nearest of (n + 1) x (n + 1) samples of the surface.
constexpr int kWarpPressGrid = 50;
// The grid overlay: four rows and four columns, each of this many straight segments.
constexpr int kWarpGridSegments = 49;
constexpr double kWarpGridParameters[4] = {0, 1.0 / 3, 2.0 / 3, 1};

}  // namespace

// ---- Starting -----------------------------------------------------------------------------------

void TavFreeTransformTool::startWarpingIfNecessary()
{
    if (mode() == kWarp) startWarping();
}

void TavFreeTransformTool::startWarping()
{
    if (m_warping) return;
    m_warping = true;
    m_warpPerspectiveTransform = currentPerspectiveTransform();
    updateBezierSurfaceFromCornerHelpers();
}

void TavFreeTransformTool::updateBezierSurfaceFromCornerHelpers()
{
    m_bezierSurface = TavBezierSurfaceApplyPerspectiveTransform(TavBezierSurfaceMakeWithRect(m_contentRect), currentPerspectiveTransform());
}

// ---- Surface and corners ------------------------------------------------------------------------

TavPerspectiveTransform TavFreeTransformTool::warpCurrentPerspectiveTransform() const
{
    const auto c = corners();
    return TavPerspectiveTransformMakeRectToQuad(c[kTopLeft], c[kTopRight], c[kBottomLeft], c[kBottomRight], m_warpPerspectiveInitialBounds);
}

void TavFreeTransformTool::updateWarpBezierSurfaceIfNecessary()
{
    if (!m_warping) return;
    if (mode() == kWarp) {
        // Only the surface's corners follow the handles; the inner controls stay.
        const auto c = corners();
        m_bezierSurface.c0.p0 = c[kTopLeft];
        m_bezierSurface.c0.p3 = c[kTopRight];
        m_bezierSurface.c3.p0 = c[kBottomLeft];
        m_bezierSurface.c3.p3 = c[kBottomRight];
    } else {
        m_bezierSurface = TavBezierSurfaceApplyPerspectiveTransform(m_warpPerspectiveInitialSurface, warpCurrentPerspectiveTransform());
    }
}

void TavFreeTransformTool::warpUpdateCornerHelpers()
{
    m_cornerHelpers[kTopLeft]->setLocationInDocumentSpace(m_bezierSurface.c0.p0);
    m_cornerHelpers[kTopRight]->setLocationInDocumentSpace(m_bezierSurface.c0.p3);
    m_cornerHelpers[kBottomLeft]->setLocationInDocumentSpace(m_bezierSurface.c3.p0);
    m_cornerHelpers[kBottomRight]->setLocationInDocumentSpace(m_bezierSurface.c3.p3);
}

void TavFreeTransformTool::updateWarpGrid()
{
    updateWarpBezierSurfaceIfNecessary();
    if (!m_warpLinesHelper) return;
    QList<TavLinesHelper::Segment> segments;
    const auto addCurve = [&segments](const TavBezierCurve& curve) {
        for (int i = 1; i <= kWarpGridSegments; ++i)
            segments.append({TavBezierCurvePointAtT(double(i - 1) / kWarpGridSegments, curve), TavBezierCurvePointAtT(double(i) / kWarpGridSegments, curve)});
    };
    for (double v : kWarpGridParameters) addCurve(TavBezierSurfaceCurveAtV(v, m_bezierSurface));
    for (double u : kWarpGridParameters) addCurve(TavBezierSurfaceCurveAtU(u, m_bezierSurface));
    m_warpLinesHelper->setLinePoints(segments);
    m_warpLinesHelper->redraw();
}

// ---- Dragging the surface -----------------------------------------------------------------------

void TavFreeTransformTool::warpBeginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    startWarpingIfNecessary();
    m_initialBezierSurface = m_bezierSurface;
    m_eventBeginHelperLocations = undoCurrentHelpersLocations();
    m_warpDraggedST = TavBezierSurfaceNearestParameters(kWarpPressGrid, event->location(), m_bezierSurface);
    m_warpIsDragging = true;
    // A bent surface has no whole-pixel corners; rounding them would distort the warp when a
    // perspective is laid over it.
    disableSnappingToPixels();
    if (const auto image = activeImage(); image && image->helpers().guides()) image->helpers().guides()->resetDynamic();
}

void TavFreeTransformTool::warpMoveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!m_warpIsDragging) return;
    const TavPoint start = initialEvent() ? initialEvent()->location() : event->location();
    const TavPoint drag = freetransform::ftMinus(event->location(), start);
    m_bezierSurface = TavBezierSurfaceDragPoint(drag, m_warpDraggedST.x, m_warpDraggedST.y, m_initialBezierSurface);
    warpUpdateCornerHelpers();
    updateAll();
}

void TavFreeTransformTool::warpEndWithEvent()
{
    // Every surface drag is a step, even a click.
    registerUndoSnapshot(m_eventBeginHelperLocations);
    m_warpIsDragging = false;
    configureDynamicGuidelines();
}

// ---- Perspective over a warp --------------------------------------------------------------------

void TavFreeTransformTool::warpPrepareForPerspective()
{
    m_warpIsPerspective = true;
    bool invertible = false;
    const TavPerspectiveTransform inverse = TavPerspectiveTransformInvert(m_warpPerspectiveTransform, &invertible);
    // The warp with its perspective part taken out; a degenerate perspective has none to take.
    m_warpPerspectiveInitialSurface = invertible && freetransform::ftIsFinite(inverse)
                                          ? TavBezierSurfaceApplyPerspectiveTransform(m_bezierSurface, inverse)
                                          : m_bezierSurface;
    if (!(invertible && freetransform::ftIsFinite(inverse))) m_warpPerspectiveTransform = freetransform::kFtIdentity;
    m_warpPerspectiveInitialBounds = TavBezierSurfaceControlBounds(m_warpPerspectiveInitialSurface);
    const TavRect& b = m_warpPerspectiveInitialBounds;
    const TavPoint points[4] = {{b.minX(), b.minY()}, {b.maxX(), b.minY()}, {b.minX(), b.maxY()}, {b.maxX(), b.maxY()}};
    for (int i = 0; i < 4; ++i) {
        m_cornerHelpers[i]->setLocationInDocumentSpace(TavPerspectiveTransformApplyToPoint(points[i], m_warpPerspectiveTransform));
        m_cornerHelpers[i]->setInitialLocationInDocumentSpace(m_cornerHelpers[i]->locationInDocumentSpace());
    }
    updateEdgeHelpersLocationsBasedOnCornerHelpers();
    updateLineHelpers();
}

void TavFreeTransformTool::warpEndPerspective()
{
    m_warpPerspectiveTransform = currentPerspectiveTransform();
    warpUpdateCornerHelpers();
    m_warpIsPerspective = false;
}

// ---- Numeric edits in Warp mode -----------------------------------------------------------------

void TavFreeTransformTool::startTempWarpPerspectiveIfNecessary()
{
    if (!m_warping || m_warpIsPerspective || mode() != kWarp) return;
    m_warpTempPerspective = true;
    m_initialBezierSurface = m_bezierSurface;
    properties()->setIntegerForKey(kScale, QStringLiteral("mode"));
}

void TavFreeTransformTool::endTempWarpPerspectiveIfNecessary()
{
    if (!m_warpTempPerspective) return;
    properties()->setIntegerForKey(kWarp, QStringLiteral("mode"));
    m_warpTempPerspective = false;
}
