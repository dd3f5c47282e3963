/*
 * Collects the points of a freehand outline and turns them into a selection. With auto close on,
 * the release ends the outline. With it off, the outline stays open over several presses, each
 * adding a stretch, until it is closed on the start dot, with Return or through done. Each stretch
 * is one step in a temporary undo manager, stored as the list of points before it. The line helper
 * holds the points and the dot helper marks the start; dropOutline clears both.
 */
#include "engine/tools/TavSelectLassoTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavClosedLineHelper.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/canvas/TavLineHelper.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/image/TavImageSelect.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TavInputMapping.h"
#include "platform/TavLocalization.h"

#include <algorithm>

TAV_REGISTER_PRESET_ITEM_CLASS(TavSelectLassoTool, false)

namespace {

const QString kSelectLassoAutocloseKey = QStringLiteral("autoclose");
const QString kSelectLassoHardEdgesKey = QStringLiteral("hardEdges");
const QString kSelectLassoSmoothingKey = QStringLiteral("smoothing");
// A press released within this many screen points of where it went down is a click.
constexpr float kSelectLassoClickDistance = 10;

}  // namespace

void TavSelectLassoTool::buildProperties()
{
    TavSelectTool::buildProperties();
    const auto& props = properties();
    props->addRangedPropertyWithKey(kSelectLassoAutocloseKey, QStringLiteral("Auto Close"), 0, 1, 1, 1);
    props->addRangedPropertyWithKey(kSelectLassoHardEdgesKey, QStringLiteral("Hard Edges"), 0, 1, 0, 1);
    addBlurRadiusOption();
    // At 0 smoothing is off, and renderLasso uses the points as they were drawn.
    const auto smoothing = props->addRangedPropertyWithKey(kSelectLassoSmoothingKey, QStringLiteral("Lasso Smoothing"), 0, 50, 10, 1);
    smoothing->setIncrementStep(1);
    smoothing->setDefaultUnit(TavUnitNone);
    smoothing->setDisplayUnit(TavUnitNone);
    smoothing->setDisabledString(TavLocalization::tr("Tools", "Disabled"));
}

bool TavSelectLassoTool::saveAllowed() const { return !selectingInProgress() && TavSelectTool::saveAllowed(); }

QString TavSelectLassoTool::descriptionAttributedString() const
{
    return addAttributesToDescription(QStringLiteral(" ↵ to close selection.  Esc to cancel.  ⇧⌥ to change combine mode."),
                                      {QStringLiteral("Delete"), QStringLiteral("↵"), QStringLiteral("Esc"), QStringLiteral("⇧"),
                                       QStringLiteral("⌥")});
}

int TavSelectLassoTool::smoothing() const { return int(properties()->integerForKey(kSelectLassoSmoothingKey)); }

// ---------------------------------------------------------------------------------------------
// Managed edit

bool TavSelectLassoTool::canDone() const { return m_lineHelper && m_lineHelper->numberOfPoints() > 3; }

void TavSelectLassoTool::done()
{
    // As at a release on the start dot, an outline of two points or fewer encloses nothing.
    if (m_lineHelper && m_lineHelper->numberOfPoints() > 2) renderLasso();
    // The outline goes even when it was too short to render, and the controls are updated after
    // that, once no lasso is open.
    removeHelpersIfExist();
    updateControls();
}

void TavSelectLassoTool::undo()
{
    // Just the lasso's temporary manager is asked, so this takes back stretches of the outline and
    // not edits of the document.
    if (const auto& manager = tempUndoManager(); manager && manager->canUndo()) manager->undo();
}

void TavSelectLassoTool::redo()
{
    if (const auto& manager = tempUndoManager(); manager && manager->canRedo()) manager->redo();
}

// ---------------------------------------------------------------------------------------------
// Gestures

void TavSelectLassoTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Stored before the branch, so the mode is also set for a press that the base handles.
    storeCombineMode();
    if (!canSelectWithBeginEvent(event)) {
        TavSelectTool::beginWithEvent(event);
        return;
    }
    // Keeps the points from before this press for revokeWithEvent. A new lasso has none, and that
    // is how a revoke knows to remove it whole.
    m_beginPoints = m_lineHelper ? std::optional(m_lineHelper->points()) : std::nullopt;
    if (m_lineHelper) return;  // a continued lasso: the drag or the release adds to it
    // The manager is still there when an earlier outline was undone away, and is then used again.
    if (!tempUndoManager()) startTempUndoManager();
    // Fixed when the outline is created, because it picks the helper's class and decides how a
    // release is read; switching the option halfway doesn't change an open lasso.
    m_autocloseCurrent = properties()->boolForKey(kSelectLassoAutocloseKey);
    createLineHelper();
    m_lineHelper->addPoint(event->snappedLocation());
    // The dot is the target for closing an open outline, and endWithEvent needs it before it will
    // leave an outline open.
    if (!m_autocloseCurrent) placeStartDot(event->snappedLocation());
    setSelectingInProgress(true);
}

void TavSelectLassoTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!canSelectWithBeginEvent(nullptr)) {
        TavSelectTool::moveWithEvent(event);
        return;
    }
    if (!m_lineHelper) return;
    m_lineHelper->addPoint(event->snappedLocation());
    // An auto-closing lasso ends wherever it is released, so it needs no Close label.
    if (m_autocloseCurrent) return;
    // A new drag starts on the dot itself; waiting for a fourth point keeps the label from showing
    // at once.
    showCloseLabel(m_lineHelper->numberOfPoints() > 3 && startDotTouchedAtScreenLocation(event->snappedScreenLocation()));
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->redrawCursor();
}

void TavSelectLassoTool::mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (movingSelection() || !selectingInProgress()) {
        TavSelectTool::mouseMovedWithEvent(event);
        return;
    }
    // The pointer is hovering between presses here, so the label follows it but no point is added.
    showCloseLabel(m_lineHelper && startDotTouchedAtScreenLocation(event->snappedScreenLocation()));
}

void TavSelectLassoTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    TavSelectTool::endWithEvent(event);
    if (!canSelectWithBeginEvent(nullptr) || !m_lineHelper) return;
    // The press that starts a lasso lies on the dot. Asking for more than one point keeps a plain
    // first click from closing the outline it has just begun.
    const bool closesOnDot = m_lineHelper->numberOfPoints() > 1 && startDotTouchedAtScreenLocation(event->snappedScreenLocation());
    if (!m_autocloseCurrent && !closesOnDot) {
        if (!m_dotHelper) return;
        const TavPoint vertex = event->snappedLocation();
        // A drag has added its points in moveWithEvent, while a click on an open outline has not
        // added its vertex yet. The repeats that follow number 2 * smoothing - 1: 19 at the
        // default of 10, one at 1 and none at 0.
        if (!moved()) m_lineHelper->addPoint(vertex);
        // Repeating the vertex makes the smoothed outline pass through it.
        if (smoothing() >= 1)
            for (int i = 0; i < std::max(1, 2 * smoothing() - 1); ++i) m_lineHelper->addPoint(vertex);
        // Comes after the vertex and its repeats, so that a single undo takes back the whole
        // stretch.
        addUndoStep();
        return;
    }
    // Three points or more are rendered. With fewer, a click that stayed in place clears the
    // selection instead, while a tiny drag does neither.
    if (m_lineHelper->numberOfPoints() > 2) {
        renderLasso();
    } else if (!moved() && dragScreenDistanceWithEvent(event) < kSelectLassoClickDistance) {
        if (const auto image = activeImage()) {
            image->sessions().updateActiveLayerSizeIfNecessary();
            if (image->select()) image->select()->deselect();
        }
    }
    // Must follow renderLasso, which reads the points from the helper that is dropped here.
    removeHelpersIfExist();
}

bool TavSelectLassoTool::revokeWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (movingSelection()) return TavSelectTool::revokeWithEvent(event);
    // A continued lasso returns to its points from before the press. Its undo steps need no
    // repair, since a step is added just at the release. A lasso begun by this press is removed
    // altogether.
    if (m_beginPoints && m_lineHelper)
        m_lineHelper->setPointsFromArray(*m_beginPoints);
    else
        removeHelpersIfExist();
    m_beginPoints.reset();
    return true;
}

bool TavSelectLassoTool::keyDown(int keyCode)
{
    // While the lasso is open, keys other than Return and Escape are reported as not handled and
    // don't reach the base.
    if (!lassoOpen()) return TavSelectTool::keyDown(keyCode);
    if (keyCode == TavInputMapping::kKeyReturn) {
        done();
        return true;
    }
    if (keyCode == TavInputMapping::kKeyEscape) {
        cancel();
        return true;
    }
    return false;
}

void TavSelectLassoTool::keyShiftFlagChanged()
{
    // A key change brings up the combine info just while idle; during a gesture or with an outline
    // open it shows nothing.
    if (!gestureStarted() && !m_lineHelper) showCombineInfo();
}

void TavSelectLassoTool::keyOptionFlagChanged()
{
    if (!gestureStarted() && !m_lineHelper) showCombineInfo();
}

// ---------------------------------------------------------------------------------------------
// The outline

void TavSelectLassoTool::createLineHelper()
{
    // m_autocloseCurrent must be set before this call. The cast gives both branches the same
    // pointer type.
    m_lineHelper = m_autocloseCurrent ? std::static_pointer_cast<TavLineHelper>(TavClosedLineHelper::create()) : TavLineHelper::create();
    m_lineHelper->setSmoothing(smoothing());
    m_lineHelper->setCanvas(TavDocumentControllerInterface::currentActiveCanvas());
    m_lineHelper->show();
    // Taken while the outline is still empty, as callers add points afterwards. The first undo
    // step therefore holds an empty list, which undoSetLinePoints reads as no lasso.
    m_lineHelper->updateInitialPoints();
}

void TavSelectLassoTool::placeStartDot(const TavPoint& location)
{
    // A dot that is already there is moved, so there is never a second one.
    if (!m_dotHelper) m_dotHelper = addDotHelper();
    m_dotHelper->setLocationInDocumentSpace(location);
}

bool TavSelectLassoTool::startDotTouchedAtScreenLocation(const TavPoint& location) const
{
    // Without a dot this is false, so such an outline can't be closed by touching its start.
    return m_dotHelper && m_dotHelper->isTouchedAtScreenLocation(location);
}

void TavSelectLassoTool::showCloseLabel(bool closes)
{
    setToolCursorLabel(closes ? TavLocalization::tr("Tools", "Close") : QString());
}

void TavSelectLassoTool::renderLasso()
{
    // Without an outline the commit is not even prepared, and without a mask the method ends
    // before selecting anything.
    const auto mask = m_lineHelper ? prepareOutlineCommit() : nullptr;
    if (!mask) return;
    const QList<TavPoint> points = smoothing() != 0 ? m_lineHelper->smoothPointsToRender() : m_lineHelper->points();
    // Any smoothing has already been applied to the points, so the last argument is 0.
    mask->selectLassoHardEdgesBlurSmooth(points, properties()->boolForKey(kSelectLassoHardEdgesKey), blurRadius(), 0);
    refreshActiveCanvas();
}

void TavSelectLassoTool::addUndoStep()
{
    if (!m_lineHelper) return;
    // Registers the points as they were at the previous step, then makes the present ones the
    // start of the next. After a first stretch to 20 points and a second to 35, the steps hold the
    // empty list and the 20 points.
    registerLinePointsUndo<TavSelectLassoTool>(m_lineHelper->initialPoints());
    m_lineHelper->updateInitialPoints();
}

void TavSelectLassoTool::undoSetLinePoints(const QList<TavPoint>& points)
{
    // Registering the present points before changing them lets the same method serve undo and
    // redo. An empty list stands for no outline.
    registerLinePointsUndo<TavSelectLassoTool>(m_lineHelper ? m_lineHelper->points() : QList<TavPoint>());
    if (points.isEmpty()) {
        // Undone past the first stretch: the lasso is gone, the temporary manager stays for redo.
        dropOutline();
        return;
    }
    // A redo can arrive after the outline was undone away, so it is built again as in
    // beginWithEvent, with the auto close option as it is now.
    if (!m_lineHelper) {
        m_autocloseCurrent = properties()->boolForKey(kSelectLassoAutocloseKey);
        createLineHelper();
        setSelectingInProgress(true);
    }
    // The empty list was dealt with above, so there is a first point to place the dot on.
    if (!m_dotHelper) placeStartDot(points.first());
    m_lineHelper->setPointsFromArray(points);
    // Without this the next step would register the points from before the undo or redo.
    m_lineHelper->updateInitialPoints();
}

// Leaves the temporary undo manager alone, because undoSetLinePoints calls this while undoing and
// the redo step must survive. removeHelpersIfExist is the one that ends the manager as well.
void TavSelectLassoTool::dropOutline()
{
    m_beginPoints.reset();
    if (m_lineHelper) m_lineHelper->cleanup();
    m_lineHelper.reset();
    if (m_dotHelper) removeHelper(m_dotHelper);
    m_dotHelper.reset();
    setSelectingInProgress(false);
    setToolCursorLabel({});
}

void TavSelectLassoTool::removeHelpersIfExist()
{
    dropOutline();
    // Once the manager has ended, the stretches of this lasso can no longer be undone or redone.
    endTempUndoManagerIfNeeded();
}

void TavSelectLassoTool::deactivate()
{
    // Runs before the base deactivates, so no outline, dot or temporary undo manager is left
    // behind when another tool takes over.
    removeHelpersIfExist();
    TavSelectTool::deactivate();
}
