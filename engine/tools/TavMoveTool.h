#pragma once
// The move tool (type 1, V): drags the selected layers and groups, or nudges them with the arrow
// keys; pressed on a selected pixel of a single raster layer it lifts the selected part out and
// moves it as a floating part across gestures until it is applied as one step "Move" (Undo puts
// it back instead). It picks the layer or top-level group under the pointer first in modes 3 and
// 4, only shows the layer picker in mode 1, snaps the moved bounds to the guides through nine
// reference points, drags existing guides (dropped off the canvas they are deleted), shows the
// selected layers' bounds while Command is held, and hosts align and distribute.

#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"
#include "platform/TavGeometry.h"

#include <array>

class TavGuideline;
class TavGuidelines;
class TavImage3;
class TavImageLayers;

class TavMoveTool : public TavToolKind<TavMoveTool, TavTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 1;
    // Move modes: what a press does.
    enum Mode { kPick = 1, kMove = 2, kPickLayerAndMove = 3, kPickMainGroupAndMove = 4 };

    static constexpr TavToolAnswers kAnswers{.type = kType, .iconName = "ToolMove",
                                             .cursorName = "ToolMoveCursor",
                                             .controllerName = "TLMoveToolController", .toolpack = 2,
                                             .drawableClass = "", .drawableMode = 1,
                                             .requiredLayerMode = kAnyLayer, .needsBrush = false,
                                             .needsColor = false, .receiveBeginEventWithoutMoving = false,
                                             .snapToDynamicGuides = true};
    bool usesLongTap() const override;
    bool forceShowingDynamicGuidelines() const override { return m_showingLayerBounds; }
    QString descriptionAttributedString() const override;
    bool doubleTapAction() override;

    int mode() const;
    // The "duplicate" option, or the Option key held.
    bool duplicate() const;

    void activate() override;
    void deactivate() override;

    // --- Gestures ----------------------------------------------------------------------------------
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void rightMouseEvent(const std::shared_ptr<TavEvent>& event) override { showLayersPickerWithEvent(event); }
    void longTapBeginWithEvent(const std::shared_ptr<TavEvent>& event) override { showLayersPickerWithEvent(event); }
    void keyCommandFlagChanged() override;

    // --- Nudges ------------------------------------------------------------------------------------
    bool keyDown(int keyCode) override;
    void moveUp() { moveWithDelta({0, -1}); }
    void moveDown() { moveWithDelta({0, 1}); }
    void moveLeft() { moveWithDelta({-1, 0}); }
    void moveRight() { moveWithDelta({1, 0}); }
    void moveUpMore() { moveWithDelta({0, -10}); }
    void moveDownMore() { moveWithDelta({0, 10}); }
    void moveLeftMore() { moveWithDelta({-10, 0}); }
    void moveRightMore() { moveWithDelta({10, 0}); }
    // One keyboard nudge by d document pixels, scaled up at low zoom; nudges do not snap.
    void moveWithDelta(TavPoint d);

    // --- Floating part -----------------------------------------------------------------------------
    bool movingLayerPart() const { return m_movingLayerPart; }
    // Commits a floating part as the step "Move".
    void applyMovingLayerPartIfNecessary();
    // Puts a floating part back where it started; the undo action of the floating part.
    void resetMovingLayerPart();

    // --- Layer check -------------------------------------------------------------------------------
    // In mode 2 once the pointer moved in a gesture: refuses, with the alert that says why,
    // position-locked layers and a selection with nothing to move.
    bool isCorrectLayerSelectedForTool() const override;
    int isCorrectLayerSelected() const override;

    // --- Snapping ----------------------------------------------------------------------------------
    // snappedDelta from delta: the reference point that snaps best decides, then Shift keeps the
    // dominant axis and each component is rounded half away from zero.
    void updateSnappedDelta();
    void updateSnappingDistanceForHelperWithDelta(const std::shared_ptr<TavImageHelper>& helper, TavPoint delta);
    static void moveHelperWithDelta(const std::shared_ptr<TavImageHelper>& helper, TavPoint delta);
    // The reference points in the order of the tie-breaks: four corners (top-left, top-right,
    // bottom-left, bottom-right), four edge midpoints (left, right, top, bottom), the centre.
    QList<std::shared_ptr<TavImageHelper>> allHelpers() const;
    void createHelpersIfNotExist();
    // movingInitialBounds offset by snappedDelta.
    TavRect movingBounds() const;

    // --- Guides ------------------------------------------------------------------------------------
    // Whether the pointer is inside the canvas view across the dragged guide.
    bool mouseOnCanvas(const std::shared_ptr<TavEvent>& event) const;
    const std::shared_ptr<TavGuideline>& guidelineBelowMouse() const { return m_guidelineBelowMouse; }

    // --- Align and distribute ----------------------------------------------------------------------
    // Whether the active image can align its selected layers; else an alert says why.
    static bool checkAlignAndShowAlert();
    void alignLeft();
    void alignCenter();
    void alignRight();
    void alignTop();
    void alignMiddle();
    void alignBottom();
    void distributeSpacingX();
    void distributeSpacingY();

    // --- Info bar ----------------------------------------------------------------------------------
    void updateInfoWithTavEventAutohide(const std::shared_ptr<TavEvent>& event, bool autohide);

    TavPoint delta() const { return m_delta; }
    TavPoint snappedDelta() const { return m_snappedDelta; }
    TavPoint prevDelta() const { return m_prevDelta; }
    // Sets the raw offset of the running move (the drag computes it from the pointer).
    void setDelta(TavPoint delta) { m_delta = delta; }
    const TavRect& movingInitialBounds() const { return m_movingInitialBounds; }
    void setMovingInitialBounds(const TavRect& bounds) { m_movingInitialBounds = bounds; }

protected:
    TavMoveTool() = default;
    void buildProperties() override;

private:
    static std::shared_ptr<TavImage3> activeImage();
    static std::shared_ptr<TavGuidelines> activeGuides();
    // Nothing to move in the active image.
    static bool hasNothingToMove(const TavImage3& image);
    // Shows the alert that refuses the selected layers, if any; YES when they are refused.
    static bool showLayerRefusal();
    // Lifts the selected part out of the first layer, with Undo putting it back unless the part
    // is a copy (which is committed at the end of its gesture instead).
    void startFloatingPart(TavImage3& image);
    // Commits a floating part started with duplicate at once as "Duplicate And Move".
    void commitDuplicatedPart(TavImage3& image);
    // The union of the content bounds of the layers to move (the selection only for a part),
    // each layer first recording its position unless copies are moved; the dynamic guides and
    // the reference points follow.
    void prepareMoveOfLayers(TavImage3& image);
    void configureDynamicGuides(TavImage3& image, const QList<std::shared_ptr<TavMerger>>& moving);
    void endMovingOfLayers(TavImage3& image);
    static void setMarchingAntsDelta(TavImage3& image, TavPoint delta);
    // A synchronous full redraw while a dynamic guide is or was visible, else a layer redraw.
    static void refreshAfterMove();
    void beginGuideDrag(TavImage3& image);
    void moveGuideWithEvent(const std::shared_ptr<TavEvent>& event);
    void endGuideDrag(const std::shared_ptr<TavEvent>& event);
    void cancelGuideDrag(const std::shared_ptr<TavEvent>& event);
    void showPickedLayerInfo(const TavImage3& image);
    void selectionWillChange();
    void align(void (TavImageLayers::*operation)());
    void dropHelpers();

    std::shared_ptr<TavGuideline> m_guidelineBelowMouse;
    std::shared_ptr<TavGuideline> m_draggedGuideline;
    // Where the gesture's press was: drags measure the pointer's travel from it.
    TavPoint m_beginLocation;
    TavPoint m_delta;
    TavPoint m_snappedDelta;
    TavPoint m_prevDelta;
    TavRect m_movingInitialBounds = TavRect::null();
    double m_startGuidelineLocation = 0;
    std::array<std::shared_ptr<TavImageHelper>, 4> m_cornerHelpers;
    std::array<std::shared_ptr<TavImageHelper>, 4> m_edgeHelpers;
    std::shared_ptr<TavImageHelper> m_centerHelper;
    bool m_movingLayerPart = false;
    bool m_showingLayerBounds = false;
    bool m_duplicateOnBegin = false;
    // Keeps the "TavSelectionWillChange" observer registered while the tool is active.
    std::shared_ptr<int> m_selectionObserver;
    bool m_movingGuidelineBlocked = false;
    // The layer check refused the running gesture: the rest of it does nothing.
    bool m_gestureRefused = false;
};
