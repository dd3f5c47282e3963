/*
 * Builds a polygon from clicks in a line helper and commits its points to the mask when it closes.
 * The last point of the helper may be the loose rubber-band end or a fixed vertex, and
 * m_addNewPoint tells which: false means a loose end is there, true means every point is fixed and
 * the next movement appends a new end. Movement, release, undo and closing all keep that flag in
 * step with the points. Closing, cancelling and deactivating all end in removeHelpersIfExist,
 * which also ends the temporary undo manager.
 */
#include "engine/tools/TavSelectPolyLassoTool.h"

#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/canvas/TavLineHelper.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavInputMapping.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"

#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavSelectPolyLassoTool, false)

namespace {

const QString kSelectPolyHardEdgesKey = QStringLiteral("hardEdges");

bool activeImageHasSelection()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image && image->select() && image->select()->hasSelection();
}

}  // namespace

void TavSelectPolyLassoTool::buildProperties()
{
    TavSelectTool::buildProperties();
    properties()->addRangedPropertyWithKey(kSelectPolyHardEdgesKey, QStringLiteral("Hard Edges"), 0, 1, 0, 1);
    addBlurRadiusOption();
}

bool TavSelectPolyLassoTool::saveAllowed() const { return !selectingInProgress() && TavSelectTool::saveAllowed(); }

QString TavSelectPolyLassoTool::descriptionAttributedString() const
{
    return addAttributesToDescription(QStringLiteral(" Delete to remove last segment. ↵ to close selection. ⇧ to Angle snapping. "
                                                     "⌃ to disable snapping. Esc to cancel.  ⇧⌥ to change combine mode."),
                                      {QStringLiteral("Delete"), QStringLiteral("⌃"), QStringLiteral("⇧"), QStringLiteral("↵"),
                                       QStringLiteral("Esc"), QStringLiteral("⌥")});
}

// ---------------------------------------------------------------------------------------------
// Managed edit

bool TavSelectPolyLassoTool::canCancel() const { return m_lineHelper || activeImageHasSelection(); }

bool TavSelectPolyLassoTool::canDone() const
{
    if (!m_lineHelper) return false;
    const int count = m_lineHelper->numberOfPoints();
    // Three fixed vertices are needed. With a loose end that means four points, and without one,
    // right after a release, three are enough.
    return count > 3 || (m_addNewPoint && count > 2);
}

void TavSelectPolyLassoTool::done()
{
    if (!m_lineHelper) return;
    // Fewer than three fixed vertices enclose nothing: the polygon only goes, as on its dot.
    const bool encloses = canDone();
    // The loose end goes only after canDone has answered. With three vertices and a loose end the
    // count is 4 and passes; after the removal it would be 3 with m_addNewPoint still false, and
    // the same test would fail.
    if (!m_addNewPoint) m_lineHelper->removeLastPoint();
    if (encloses) renderPolygon();
    removeHelpersIfExist();
    updateControls();
}

void TavSelectPolyLassoTool::cancel()
{
    // An open polygon is dropped first and the document's selection stays. Only a further cancel,
    // with no polygon left, deselects.
    if (m_lineHelper) {
        removeHelpersIfExist();
        updateControls();
    } else if (activeImageHasSelection()) {
        activeImage()->select()->deselect();
    }
}

// ---------------------------------------------------------------------------------------------
// Gestures

void TavSelectPolyLassoTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!m_lineHelper) storeCombineMode();
    if (!canSelectWithBeginEvent(event)) {
        TavSelectTool::beginWithEvent(event);
        return;
    }
    // An empty optional marks a press that starts a new polygon, and revokeWithEvent then removes
    // the polygon altogether.
    m_beginPoints = m_lineHelper ? std::optional(m_lineHelper->points()) : std::nullopt;
    m_lastLocation = event->snappedLocation();
    if (!m_lineHelper) createPolygonAt(event->snappedLocation(), event->stylus());
    updateControls();
}

void TavSelectPolyLassoTool::createPolygonAt(const TavPoint& location, bool stylus)
{
    m_lineHelper = TavLineHelper::create();
    m_lineHelper->setCanvas(TavDocumentControllerInterface::currentActiveCanvas());
    m_lineHelper->show();
    m_lineHelper->addPoint(location);
    // Makes the start vertex alone the baseline, so the first recorded undo step leads back to a
    // single point.
    m_lineHelper->updateInitialPoints();
    startTempUndoManager();
    m_dotHelper = addDotHelper();
    m_dotHelper->setLocationInDocumentSpace(location);
    m_addNewPoint = true;
    // Closing stays blocked until the pointer has left the start dot or the first release has
    // passed. Without this the opening click, which ends on the dot, would close the polygon at
    // once.
    m_canCloseOrCancel = false;
    setSelectingInProgress(true);
    m_startedWithStylus = stylus;
}

void TavSelectPolyLassoTool::mouseMoveOrDragWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const TavPoint p = event->snappedLocation();
    // Only the first movement after a release appends a point; later ones move that same point.
    // From [A] the first movement gives [A, P], and the next just shifts P.
    if (m_addNewPoint) m_lineHelper->addPoint(p);
    m_lineHelper->moveLastPointTo(p);
    // Kept so that updateLineAngleSnap can place the end again when Shift changes without a
    // pointer movement.
    m_rawLocation = p;
    updateLineAngleSnap();
    m_addNewPoint = false;
    if (!startDotTouchedAtScreenLocation(event->snappedScreenLocation())) m_canCloseOrCancel = true;
}

void TavSelectPolyLassoTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!canSelectWithBeginEvent(nullptr)) {
        TavSelectTool::moveWithEvent(event);
        return;
    }
    m_lastLocation = event->snappedLocation();
    if (m_lineHelper) mouseMoveOrDragWithEvent(event);
    updateControls();
}

void TavSelectPolyLassoTool::mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (movingSelection() || !selectingInProgress()) {
        TavSelectTool::mouseMovedWithEvent(event);
        return;
    }
    m_lastLocation = event->snappedLocation();
    if (!m_lineHelper) {
        setToolCursorLabel({});
        return;
    }
    mouseMoveOrDragWithEvent(event);
    const bool closes = startDotTouchedAtScreenLocation(event->snappedScreenLocation());
    setToolCursorLabel(closes ? TavLocalization::tr("Tools", "Close") : QString());
    updateControls();
}

void TavSelectPolyLassoTool::updateLineAngleSnap()
{
    // With the start vertex alone there is no fixed neighbour to measure an angle from.
    if (!m_lineHelper || m_lineHelper->numberOfPoints() < 2) return;
    const TavPoint p = m_lineHelper->penultimatePoint();
    TavPoint end = m_rawLocation;
    if (isShiftKeyDown()) {
        // Single precision throughout, so that a snapped end lands where it always has.
        const float dx = float(m_rawLocation.x - p.x);
        const float dy = float(m_rawLocation.y - p.y);
        // From a vertex at (0, 0) a pointer at (100, 20) lies at about 11.3 degrees, 0.75 of a
        // step, which rounds to one step or 15 degrees. The length of about 102 is kept, so the
        // end lands near (98.5, 26.4).
        const float angle = float(std::atan2(double(dy), double(dx)));
        const float snapped = std::round(angle / kAngleSnapStep) * kAngleSnapStep;
        const float length = std::sqrt(dx * dx + dy * dy);
        end = {p.x + length * std::cos(snapped), p.y + length * std::sin(snapped)};
    }
    m_lineHelper->moveLastPointTo(end);
}

void TavSelectPolyLassoTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    m_lastLocation = event->snappedLocation();
    TavSelectTool::endWithEvent(event);
    if (!canSelectWithBeginEvent(nullptr) || !m_lineHelper) return;
    // Without a movement since the last release there is no rubber-band point: a click elsewhere
    // fixes a vertex of its own.
    if (m_addNewPoint && event->snappedLocation() != m_lineHelper->lastPoint()) m_lineHelper->addPoint(event->snappedLocation());
    // The released point now counts as a vertex, so the next movement appends a new end instead of
    // dragging this one away.
    m_addNewPoint = true;
    updateControls();
    if (!m_canCloseOrCancel) {
        // The release of the very first press never closes the polygon.
        m_canCloseOrCancel = true;
        return;
    }
    // Only the start vertex exists, so there is no segment to record or close.
    if (m_lineHelper->numberOfPoints() == 1) return;
    addUndoStep();
    if (!startDotTouchedAtScreenLocation(event->snappedScreenLocation())) return;
    // The point on the dot is counted here. A, B, C and the dot make four, and the triangle A, B,
    // C is committed; A, B and the dot make three, and the polygon goes without selecting.
    if (m_lineHelper->numberOfPoints() > 3) {
        m_lineHelper->removeLastPoint();  // the point on the dot closes onto the first
        renderPolygon();
    }
    removeHelpersIfExist();
    updateControls();
}

bool TavSelectPolyLassoTool::revokeWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (movingSelection()) return TavSelectTool::revokeWithEvent(event);
    if (m_beginPoints && m_lineHelper)
        m_lineHelper->setPointsFromArray(*m_beginPoints);
    else
        removeHelpersIfExist();
    m_addNewPoint = true;
    m_beginPoints.reset();
    return true;
}

bool TavSelectPolyLassoTool::keyDown(int keyCode)
{
    // Keys go to the base tool only when no polygon is open. While one is open, keys not handled
    // below report false and do not nudge the selection.
    if (!m_lineHelper && !m_dotHelper) return TavSelectTool::keyDown(keyCode);
    switch (keyCode) {
    case TavInputMapping::kKeyReturn: done(); return true;
    case TavInputMapping::kKeyEscape: cancel(); return true;
    case TavInputMapping::kKeyDelete:
        // What the hint promises: the document's Undo of the last fixed vertex.
        if (const auto& manager = tempUndoManager(); manager && manager->canUndo()) manager->undo();
        return true;
    default: return false;
    }
}

void TavSelectPolyLassoTool::keyShiftFlagChanged()
{
    if (!gestureStarted()) {
        if (!m_lineHelper) showCombineInfo();
    } else {
        // Places the end again at once from m_rawLocation. When the gesture is dragging a
        // selection there is no line helper, and the call returns without effect.
        updateLineAngleSnap();
    }
}

void TavSelectPolyLassoTool::keyOptionFlagChanged()
{
    if (!gestureStarted() && !m_lineHelper) showCombineInfo();
}

// ---------------------------------------------------------------------------------------------
// The polygon

bool TavSelectPolyLassoTool::startDotTouchedAtScreenLocation(const TavPoint& location) const
{
    return m_dotHelper && m_dotHelper->isTouchedAtScreenLocation(location);
}

void TavSelectPolyLassoTool::renderPolygon()
{
    const auto mask = m_lineHelper ? prepareOutlineCommit() : nullptr;
    if (!mask) return;
    // The points are passed exactly as they stand, so a caller has to remove the loose end or the
    // point on the dot first, as done and endWithEvent do.
    mask->selectPolyLassoHardEdgesBlur(m_lineHelper->points(), properties()->boolForKey(kSelectPolyHardEdgesKey), blurRadius());
    refreshActiveCanvas();
}

void TavSelectPolyLassoTool::addUndoStep()
{
    if (!m_lineHelper) return;
    // The initial points are still those of the previous step. After C is added to [A, B], [A, B]
    // is registered for undo and [A, B, C] then becomes the baseline of the next step.
    registerLinePointsUndo<TavSelectPolyLassoTool>(m_lineHelper->initialPoints());
    m_lineHelper->updateInitialPoints();
}

void TavSelectPolyLassoTool::undoSetLinePoints(const QList<TavPoint>& points)
{
    if (points.isEmpty() || !m_lineHelper) return;
    QList<TavPoint> current = m_lineHelper->points();
    if (!m_addNewPoint && !current.isEmpty()) current.removeLast();  // the rubber-band end is no vertex
    // Registers the present vertices before replacing them, so the step can be taken back in turn.
    registerLinePointsUndo<TavSelectPolyLassoTool>(current);
    m_lineHelper->setPointsFromArray(points);
    m_lineHelper->updateInitialPoints();
    // The restored list holds fixed vertices only, so the next movement must append its own end.
    m_addNewPoint = true;
    updateControls();
}

void TavSelectPolyLassoTool::removeHelpersIfExist()
{
    // Copes with there being no polygon, since deactivate calls it in any state. Clearing the
    // selecting flag also lifts the block that saveAllowed puts on saving.
    m_beginPoints.reset();
    if (m_lineHelper) m_lineHelper->cleanup();
    m_lineHelper.reset();
    if (m_dotHelper) removeHelper(m_dotHelper);
    m_dotHelper.reset();
    setSelectingInProgress(false);
    m_startedWithStylus = false;
    setToolCursorLabel({});
    endTempUndoManagerIfNeeded();
}

void TavSelectPolyLassoTool::deactivate()
{
    // An unfinished polygon is dropped, not committed, when the tool is put away.
    removeHelpersIfExist();
    TavSelectTool::deactivate();
}
