#pragma once
// The base of the selection tools. It settles what they share: the combine mode of a gesture
// (New, Add, Subtract, Intersect) from Shift and Alt or the "combineMode" option; whether a drag
// makes a selection or moves the existing one (a drag that starts on a selected pixel in New mode
// with the moving setting on drags the outline); the outline's drag itself, snapped to the guides
// through nine invisible reference handles, kept on the canvas and committed to the mask once at
// the release; the arrow-key nudges; and the info-bar texts.
//
// What a selecting gesture does is the kinds' business: they call beginWithEvent and
// moveWithEvent of this class only while canSelectWithBeginEvent answers NO, and this class's
// endWithEvent first in their own. Main thread only.

#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"
#include "platform/TavGeometry.h"
#include "platform/TavUndoManager.h"

#include <QList>

class TavImage3;
class TavImageGuides;
class TavImageHelper;
class TavSelectable;

class TavSelectTool : public TavToolKind<TavSelectTool, TavTool> {
public:
    static constexpr double kBothAxesSnappingBonus = 0.51;

    // --- Fixed answers ---------------------------------------------------------------------------
    static constexpr TavToolAnswers kAnswers{.iconName = "ToolSelection", .cursorName = "ToolSelectionIcon",
                                             .controllerName = "TLSelectToolController", .drawableClass = "",
                                             .drawableMode = 1, .requiredLayerMode = kAnyLayer,
                                             .needsBrush = false, .needsColor = false,
                                             .receiveBeginEventWithoutMoving = false,
                                             .snapToDynamicGuides = true};
    // A double click on the tool's button deselects.
    bool doubleTapAction() override;

    // --- Combine mode -------------------------------------------------------------------------------
    // Shift and Alt give Intersect (4), Shift Add (2), Alt Subtract (3); otherwise the option.
    qint64 combineMode() const;
    void storeCombineMode() { m_combineModeOnBegin = combineMode(); }
    // The mode captured when the last gesture began (the option until the first capture).
    qint64 currentCombineMode();
    // The mode that Shift and Alt give now, in the info bar.
    void showCombineInfo() const;

    // --- Selecting or moving -----------------------------------------------------------------------
    // With the press: YES when the gesture makes a selection, NO when it drags the selected outline.
    // Without one (later in the gesture): the answer the press got.
    bool canSelectWithBeginEvent(const std::shared_ptr<TavEvent>& event);
    bool movingSelection() const { return m_movingSelection; }
    bool selectingInProgress() const { return m_selectingInProgress; }
    void setSelectingInProgress(bool inProgress) { m_selectingInProgress = inProgress; }

    // The outline's drag; endWithEvent also hands the combine mode to the mask for every gesture.
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    // The pending offset of a dragged outline is dropped: nothing moves.
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;
    // "Move" beside the cursor over a selected pixel that a drag would move.
    void mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event) override;

    // --- Nudges ------------------------------------------------------------------------------------
    // The arrow keys move the selection one pixel, ten with Shift.
    bool keyDown(int keyCode) override;
    void moveUp() { moveWithDelta({0, -1}); }
    void moveUpMore() { moveWithDelta({0, -10}); }
    void moveDown() { moveWithDelta({0, 1}); }
    void moveDownMore() { moveWithDelta({0, 10}); }
    void moveRight() { moveWithDelta({1, 0}); }
    void moveRightMore() { moveWithDelta({10, 0}); }
    void moveLeft() { moveWithDelta({-1, 0}); }
    void moveLeftMore() { moveWithDelta({-10, 0}); }
    // A screen step: flipped on a mirrored canvas, grown at small zooms so that it stays visible,
    // and committed at once as its own step "Move".
    void moveWithDelta(TavPoint delta);

    // --- The dragged outline -----------------------------------------------------------------------
    // Called with the shown offset whenever it changes.
    virtual void selectionWasMovedWithDelta(TavPoint) {}
    TavPoint marchingAntsDeltaInDocumentSpace() const { return m_movingSelection ? m_movingSnappedDelta : TavPoint(); }
    // The shown offset as a whole screen vector of the active canvas.
    TavPoint marchingAntsDeltaInScreenSpace() const;
    TavRect movingBounds() const { return m_movingInitialBounds.offsetBy(m_movingSnappedDelta.x, m_movingSnappedDelta.y); }
    const TavPoint& movingDelta() const { return m_movingDelta; }
    const TavPoint& movingSnappedDelta() const { return m_movingSnappedDelta; }
    // The ants are drawn shifted by the offset, without being traced again.
    void applyMovingDelta();
    // Commits a pending offset to the mask; nothing while there is none.
    void applyDeltaIfNecessary();
    // "DX:%d DY:%d" while an outline is dragged away from its place, else no info bar.
    void updateInfoWithTavEvent(const std::shared_ptr<TavEvent>& event) const;
    // The four corner handles, then the left, right, top, bottom and centre handles.
    QList<std::shared_ptr<TavImageHelper>> allMovingHelpers() const { return m_movingCornerHelpers + m_movingEdgeHelpers; }

    // --- Activation ----------------------------------------------------------------------------------
    void activate() override;
    // A pending move is committed; an empty selection layer stays in place.
    void deactivate() override;

protected:
    TavSelectTool() = default;
    void buildProperties() override;
    // The mask an outline is committed into, made when the image has none yet, with the active
    // layer fitted to the canvas first; null without an image.
    static std::shared_ptr<TavSelectable> prepareOutlineCommit();
    // The outline kinds' undo of an open outline: puts `points` back through the kind's
    // undoSetLinePoints, on the temporary undo manager (nothing without one).
    template<class Kind>
    void registerLinePointsUndo(const QList<TavPoint>& points)
    {
        if (const auto& manager = tempUndoManager())
            manager->registerUndoWithTargetHandler(std::static_pointer_cast<Kind>(shared_from_this()),
                                                   [points](const std::shared_ptr<Kind>& tool) { tool->undoSetLinePoints(points); });
    }
    // The kinds' feather: "blurRadius", 0 to 250 pixels on the blur-radius curve.
    void addBlurRadiusOption();
    float blurRadius() const;

    // The active document's image, its selection mask and canvas; null without them.
    static std::shared_ptr<TavImage3> activeImage();
    static std::shared_ptr<TavSelectable> activeMask();
    static std::shared_ptr<TavImageGuides> activeGuides();
    static void refreshActiveCanvas();

private:
    void createMovingHelpersIfNotExist();
    void removeMovingHelpersIfExist();
    void placeMovingHelpersAtInitialBounds();
    // The offset after snapping, the Shift constraint, rounding and confinement to the canvas.
    void updateSnappedDelta();
    // The reference handle whose guide snap wins, or null when none snapped.
    std::shared_ptr<TavImageHelper> bestSnappingMovingHelper();
    // Places the handle at its initial location plus the delta with guide snapping on, for its
    // per-axis snapping distance; its own snapping switch is kept.
    void updateSnappingDistanceForHelperWithDelta(TavImageHelper& helper, TavPoint delta);
    void setDeltas(TavPoint delta);

    bool m_movingSelection = false;
    TavPoint m_movingDelta;
    TavPoint m_movingSnappedDelta;
    TavRect m_movingInitialBounds;
    QList<std::shared_ptr<TavImageHelper>> m_movingCornerHelpers;
    QList<std::shared_ptr<TavImageHelper>> m_movingEdgeHelpers;
    qint64 m_combineModeOnBegin = 0;
    bool m_selectingInProgress = false;
};
