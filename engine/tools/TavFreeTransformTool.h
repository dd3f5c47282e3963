#pragma once
// The free transform tool (type 12). While it is active the user edits a quadrilateral of four
// corner handles over the content being transformed (the selected layers, the selected part of
// them, or the selection mask; the base class chooses the target); every change turns the
// quadrilateral into the projective matrix from the content rectangle R onto it and hands that to
// the image (or to its selection) for the live preview. Edge handles sit on the midpoints of the
// sides, a pivot marks the centre of rotation and of pivot-based scaling, and an outline runs
// through the corners. The modes decide what a handle drag does (scale, rotate, move, skew,
// perspective, free); a drag inside the quadrilateral moves it, outside rotates it about the
// pivot. Warp mode bends a bicubic surface over R instead, which the other modes then carry by a
// perspective. The options bar and the arrow keys edit the same handles by value, and an info
// text tells the move, scale and angle so far. Every edit is one step on the tool's own undo
// manager, which the document uses while the tool is active. Applying and cancelling belong to
// the base class. Main thread only.

#include "engine/image/TavImageSessionTools.h"
#include "engine/tools/TavTransformTool.h"
#include "engine/tools/TavToolKind.h"
#include "platform/TavClock.h"
#include "util/TavGeomTypes.h"

#include <QVariantList>

#include <array>
#include <memory>

class TavClosedLineHelper;
class TavLinesHelper;

class TavFreeTransformTool : public TavToolKind<TavFreeTransformTool, TavTransformTool>, public TavImageFreeTransformTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 12;
    static inline const QString kClassName = QStringLiteral("TavFreeTransformTool");

    // Modes of the option "mode".
    enum Mode : int { kMultitouch = 1, kScale = 2, kRotate = 3, kMove = 4, kSkew = 5, kPerspective = 6, kFree = 7, kWarp = 8 };
    // Corner indexes (top-left, top-right, bottom-left, bottom-right) and edge indexes.
    enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };
    enum Edge { kLeft, kRight, kTop, kBottom };
    // Entries of a handle snapshot.
    static constexpr int kSnapshotCount = 11;
    static constexpr int kSnapshotFirstPoint = 6;

    using Helper = std::shared_ptr<TavImageHelper>;

    static constexpr TavToolAnswers kAnswers{.type = kType, .iconName = "ToolTransform",
                                             .controllerName = "TLTransformToolController", .interfaceType = 1};
    bool multitouchMode() const { return mode() == kMultitouch; }
    bool usesMultitouch() const { return false; }
    bool supportsSecondaryTouch() const { return true; }
    bool allowCoalescing() const { return false; }

    // TavImageFreeTransformTool.
    QString className() const override { return kClassName; }
    bool isOriginalShown() const override { return m_showOriginal; }
    void setOriginalShown(bool shown) { m_showOriginal = shown; }
    void setActivateData(const QVariantMap& data) override { TavTool::setActivateData(data); }
    bool perspectiveTransformAllowed() const { return m_perspectiveTransformAllowed; }
    void setPerspectiveTransformAllowed(bool allowed) override { m_perspectiveTransformAllowed = allowed; }
    void setTransformSelectionOnly(bool selectionOnly) override { TavTransformTool::setTransformSelectionOnly(selectionOnly); }
    // Every corner turned about the pivot (clockwise on the screen for positive radians); no undo
    // step. Right angles turn whole pixels onto whole pixels.
    void rotate(double radians) override;
    // Every corner mirrored about the vertical (horizontal) line through the pivot, as one undo
    // step of the tool.
    void flipHorizontal() override;
    void flipVertical() override;
    int interpolation() const override { return interpolationOption(); }
    void setInterpolationQuiet(int interpolation) override;

    // --- State -------------------------------------------------------------------------------------
    // YES when the activation data gave a layer's own matrix and untransformed bounds.
    bool directTransforming() const { return m_directTransforming; }
    const TavRect& contentRectInDocumentSpace() const { return m_contentRect; }
    int mode() const;
    bool isPivotPointCentered() const;
    bool pivotPointCentered() const { return m_pivotPointCentered; }
    bool isSnappingToPixelsEnabled() const { return m_snapToPixels; }
    void enableSnappingToPixels();
    void disableSnappingToPixels();
    const TavPoint& centerPoint0() const { return m_centerPoint0; }

    // --- Handles -----------------------------------------------------------------------------------
    const std::array<Helper, 4>& cornerHelpers() const { return m_cornerHelpers; }
    const std::array<Helper, 4>& edgeHelpers() const { return m_edgeHelpers; }
    const Helper& centerHelper() const { return m_centerHelper; }
    const std::shared_ptr<TavClosedLineHelper>& lineHelper() const { return m_lineHelper; }
    const std::shared_ptr<TavLinesHelper>& warpLinesHelper() const { return m_warpLinesHelper; }
    Helper topLeftHelper() const { return m_cornerHelpers[kTopLeft]; }
    Helper topRightHelper() const { return m_cornerHelpers[kTopRight]; }
    Helper bottomLeftHelper() const { return m_cornerHelpers[kBottomLeft]; }
    Helper bottomRightHelper() const { return m_cornerHelpers[kBottomRight]; }
    Helper edgeLeftHelper() const { return m_edgeHelpers[kLeft]; }
    Helper edgeRightHelper() const { return m_edgeHelpers[kRight]; }
    Helper edgeTopHelper() const { return m_edgeHelpers[kTop]; }
    Helper edgeBottomHelper() const { return m_edgeHelpers[kBottom]; }
    // The current corner locations (TL, TR, BL, BR).
    std::array<TavPoint, 4> corners() const;
    // The corner locations in outline order: TL, TR, BR, BL.
    QList<TavPoint> cornerPoints() const;

    // Relations between handles; null (or empty) for a combination that has none.
    QList<Helper> cornerHelpersConnectedToEdgeHelper(const Helper& edge) const;
    QList<Helper> edgeHelpersConnectedToEdgeHelper(const Helper& edge) const;
    QList<Helper> edgeHelpersConnectedToCornerHelper(const Helper& corner) const;
    QList<Helper> cornerHelpersConnectedToCornerHelper(const Helper& corner) const;
    Helper cornerHelperConnectedToCornerOppositeToEdge(const Helper& corner, const Helper& edge) const;
    Helper cornerHelperConnectedToCornerBelongingToEdge(const Helper& corner, const Helper& edge) const;
    Helper cornerHelperConnectedEdgeAndEdge(const Helper& edge1, const Helper& edge2) const;
    Helper edgeHelperConnectedToEdgeAndCorner(const Helper& edge, const Helper& corner) const;
    // Corner to corner, edge to edge.
    Helper oppositeHelper(const Helper& helper) const;

    // --- Placement ---------------------------------------------------------------------------------
    void moveHelpersToContentBounds();
    void moveHelpersToRect(const TavRect& rect);
    void updateEdgeHelpersLocationsBasedOnCornerHelpers();
    void resetCenterHelper();
    // The mean of the four corners.
    TavPoint defaultCenterPoint() const;
    void updateLineHelpers();
    // Direct transforming: the handles on R mapped through the matrix. A matrix that is not
    // finite leaves them on R.
    void setTransform(const TavPerspectiveTransform& transform);

    // --- Visibility --------------------------------------------------------------------------------
    void showOrHideAllHelpers();
    void showOrHideCenterHelper();
    void showOrHideLineHelper();
    bool isShowPivotEnabled() const;
    void showPivotPoint();
    void hidePivotPoint();

    // --- Update cycle ------------------------------------------------------------------------------
    void updateAll();
    // The matrix (the identity while the quadrilateral is not strictly convex) to the preview.
    void updateOperation();
    // The options mirror the handles, without reaching propertyChanged.
    void updateProperties();
    void updateMatrices();
    TavPerspectiveTransform currentPerspectiveTransform() const;
    const TavPerspectiveTransform& perspTransform() const { return m_perspTransform; }
    // Whether perspTransformInverted is a usable inverse (the quadrilateral is not degenerate).
    bool perspTransformInvertible() const { return m_perspTransformInvertible; }

    // --- Activation --------------------------------------------------------------------------------
    void activate() override;
    void deactivate() override;
    void updatePropertiesDefaultValues();

    // --- Pointer hooks -----------------------------------------------------------------------------
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void beginHelper(const Helper& helper) override;
    void moveHelper(const Helper& helper) override;
    void endHelper(const Helper& helper) override;
    void propertyChanged(const QString& key) override;

    // --- Undo snapshots ----------------------------------------------------------------------------
    QVariantList undoCurrentHelpersLocations() const;
    QVariantList undoInitialHelpersLocations() const;
    // Ignores a snapshot of any other length than 11; records the current one as its inverse.
    void undoSetHelpersLocations(const QVariantList& snapshot);
    bool shouldAddUndo() const;

    // --- Actions -----------------------------------------------------------------------------------
    void undo();
    void redo();
    void resetPivotPoint();
    // Pixel snapping of the corner and edge handles on or off.
    void toggleSnap();
    void toggleScalePivot();
    void toggleSkewPivot();
    void togglePerspectivePivot();
    void toggleScaleRatio();
    void toggleRotateStep();
    void toggleMoveOneAxis();
    void toggleMultiAllowScale();
    void toggleMultiAllowRotate();

    // --- Numeric entry (TavFreeTransformToolNumeric.cpp) -------------------------------------------
    // The readouts the options mirror. The move is the default centre minus its place at
    // activation; the scale the lengths of the bottom and left sides, negative for a flipped
    // axis; the angles in radians.
    TavPoint currentMove() const;
    TavPoint currentScale() const;
    bool isFlippedX() const;
    // A numeric flip when one set it, else YES for a mirrored quadrilateral.
    bool isFlippedY() const;
    double currentRotateAngle() const;
    // The angle at BL, 0 for an upright rectangle, in [-pi, pi).
    double currentSkewAngle() const;
    double currentPerspectiveAngle() const { return currentSkewAngle(); }
    // Index 0-3: the corners TL, TR, BL, BR; 4: the pivot.
    TavPoint pointLocationAtIndex(int index) const;

    // Each setter starts from initial locations equal to the current ones, records one undo step
    // of the tool unless said otherwise, and ends with the update cycle.
    void setMove(TavPoint move);
    // Corners and edges by the offset from their initial locations; no undo step.
    void moveWithDelta(TavPoint delta);
    void moveUp() override { moveWithDirectionMore(0, false); }
    void moveUpMore() override { moveWithDirectionMore(0, true); }
    void moveDown() override { moveWithDirectionMore(1, false); }
    void moveDownMore() override { moveWithDirectionMore(1, true); }
    void moveRight() override { moveWithDirectionMore(2, false); }
    void moveRightMore() override { moveWithDirectionMore(2, true); }
    void moveLeft() override { moveWithDirectionMore(3, false); }
    void moveLeftMore() override { moveWithDirectionMore(3, true); }
    // The target width and height of the scale readout (negative mirrors that axis).
    void setScale(TavPoint size);
    // The larger relative scale to the next whole percent, the other keeping the ratio; through
    // the options "scaleX" and "scaleY".
    void scaleWithDelta(double step);
    void scaleUp();
    void scaleDown();
    void setRotateAngle(double radians);
    // The option "rotateAngle" by the step, rounded to a whole degree.
    void rotateWithDelta(double step);
    void rotateLeft();
    void rotateRight();
    void setSkewAngle(double radians);
    void setPerspectiveAngle(double radians);
    void movePointAtIndexToLocation(int index, TavPoint location);

    // --- Info text and dynamic guides (TavFreeTransformToolInfo.cpp) ------------------------------
    // The move, scale and angle of the transform in the info bar; hidden when there is none.
    void updateInfo();
    void hideInfo();
    // The other layers' edges and centres become the candidates of the dynamic guides.
    void configureDynamicGuidelines();
    // The text updateInfo shows, empty for an untouched transform.
    QString infoText() const;

    // --- Multi-pointer gestures of mode 1 (TavFreeTransformToolDrags.cpp) -------------------------
    // A second pointer; mode 1 only. Its move is forwarded unless the primary pointer's move is
    // about to follow.
    void secondaryBeginWithEvent(const std::shared_ptr<TavEvent>& event);
    void secondaryMoveWithEventPrimaryComing(const std::shared_ptr<TavEvent>& event, bool primaryComing);
    void secondaryEndWithEvent(const std::shared_ptr<TavEvent>& event);
    qint32 touchesDown() const { return m_touchesDown; }
    bool multitouchSingleGesture() const { return m_multitouchSingleGesture; }
    bool multitouchMultiGesture() const { return m_multitouchMultiGesture; }

    // --- Warp mode (TavFreeTransformToolWarp.cpp) --------------------------------------------------
    bool warping() const { return m_warping; }
    bool warpIsPerspective() const { return m_warpIsPerspective; }
    const TavBezierSurface& bezierSurface() const { return m_bezierSurface; }
    void startWarpingIfNecessary();
    // The surface from the current perspective shape; once only.
    void startWarping();
    void updateBezierSurfaceFromCornerHelpers();
    // In mode 8 the surface's corners follow the handles; in the others the perspective laid over
    // the warp carries the whole surface.
    void updateWarpBezierSurfaceIfNecessary();
    void warpUpdateCornerHelpers();
    // The map from the warp's bounds without perspective onto the quadrilateral.
    TavPerspectiveTransform warpCurrentPerspectiveTransform() const;
    void warpPrepareForPerspective();
    void warpEndPerspective();
    // A numeric edit in mode 8 runs as a perspective over the warp, then returns to mode 8.
    void startTempWarpPerspectiveIfNecessary();
    void endTempWarpPerspectiveIfNecessary();
    // Brackets a numeric edit with the two calls above.
    class TempWarpPerspective {
    public:
        explicit TempWarpPerspective(TavFreeTransformTool& tool) : m_tool(tool) { m_tool.startTempWarpPerspectiveIfNecessary(); }
        ~TempWarpPerspective() { m_tool.endTempWarpPerspectiveIfNecessary(); }
        TempWarpPerspective(const TempWarpPerspective&) = delete;
        TempWarpPerspective& operator=(const TempWarpPerspective&) = delete;

    private:
        TavFreeTransformTool& m_tool;
    };

    // --- Geometric routines of the drags (TavFreeTransformToolDrags.cpp) ---------------------------
    void moveHelperWithDelta(const Helper& helper, TavPoint delta);
    void moveHelperTowardsWithDistanceNorm(const Helper& helper, TavPoint anchor, double norm);
    void moveHelperTowardsWithDistance(const Helper& helper, TavPoint anchor, double distance);
    void moveHelperTowardsWithDeltaOriginalSpace(const Helper& helper, TavPoint anchor, TavPoint delta, bool originalSpace);
    void updateSnappingDistanceForHelperWithDelta(const Helper& helper, TavPoint delta);
    TavPoint projectPointToEdgeHelper(TavPoint point, const Helper& edge) const;
    TavPoint projectInOriginalCoordinatesPointToEdgeHelper(TavPoint point, const Helper& edge) const;
    TavPoint projectInOriginalCoordinatesPointToVectorP1VectorP2(TavPoint point, TavPoint p1, TavPoint p2) const;
    float distancePointToEdgeHelper(TavPoint point, const Helper& edge) const;
    Helper nearestEdgeHelperConnectedToCornerHelper(const Helper& corner) const;
    static TavPoint normalizedDeltaOfPointP0P1(TavPoint p, TavPoint p0, TavPoint p1);
    static double normalizedDistanceOfPointP0P1(TavPoint p, TavPoint p0, TavPoint p1);
    static double distanceOfPointP0P1(TavPoint p, TavPoint p0, TavPoint p1);
    void snapHelperToEdgeHelper(const Helper& helper, const Helper& edge);

    void moveWithEventDelta(TavPoint delta);
    void rotateWithEventLocation(TavPoint location);
    void moveCenterHelper(const Helper& helper);
    void moveMoveCornerHelper(const Helper& helper);
    void moveMoveEdgeHelper(const Helper& helper);
    void scaleMoveCornerHelper(const Helper& helper);
    void scaleMoveEdgeHelper(const Helper& helper);
    void freeMoveCornerHelper(const Helper& helper);
    void freeMoveEdgeHelper(const Helper& helper);
    void rotateMoveCornerHelper(const Helper& helper);
    void skewMoveCornerHelper(const Helper& helper);
    void skewMoveEdgeHelper(const Helper& helper);
    void perspectiveMoveCornerHelper(const Helper& helper);
    void perspectiveMoveEdgeHelper(const Helper& helper);

protected:
    TavFreeTransformTool() = default;
    void buildProperties() override;

private:
    int cornerIndex(const Helper& helper) const;
    int edgeIndex(const Helper& helper) const;
    Helper otherCornerOfEdge(int corner, int edge) const;
    void moveCornerHelper(const Helper& helper);
    void moveEdgeHelper(const Helper& helper);
    // The edge slid along its own line to the foot of the pointer; answers the offset.
    TavPoint slideEdgeAlongItself(const Helper& helper);
    // Where the anchor, projected across the content onto the two sides across the edge, lies
    // between the edge (0) and its opposite edge (1), from the initial locations.
    double anchorRatioFromEdge(const Helper& edge, TavPoint anchor) const;
    // The two sides across the edge scaled along the edge's axis by 1 - norm, each about its
    // point at the ratio from the edge's end to the opposite edge's end.
    void scaleSidesAcrossEdge(const Helper& edge, double ratio, double norm);
    // Records the current snapshot on the temporary undo manager.
    void registerCurrentSnapshot() { registerUndoSnapshot(undoCurrentHelpersLocations()); }
    // Pixel snapping off for a value that does not sit on a whole pixel.
    void disableSnappingForFractional(double value);
    void moveWithDirectionMore(int direction, bool more);
    // The options that reach the numeric setters, by key.
    void applyNumericOption(const QString& key);
    void updateGuidelines();
    void updateWarpGrid();
    void warpBeginWithEvent(const std::shared_ptr<TavEvent>& event);
    void warpMoveWithEvent(const std::shared_ptr<TavEvent>& event);
    void warpEndWithEvent();
    // One pointer moves the content, two move, turn and scale it.
    void multitouchBeginWithEvent();
    void multitouchMoveWithEvent();
    void multitouchEndWithEvent();
    void multitouchSingleBegin();
    void multitouchSingleMove();
    void multitouchSingleEnd();
    void multitouchMultiBegin();
    void multitouchMultiMove();
    void multitouchMultiEnd();
    // Every corner placed at its initial location mapped by the function.
    template<class Map>
    void placeCornersFromInitial(Map map);
    // Records a snapshot on the temporary undo manager.
    void registerUndoSnapshot(const QVariantList& snapshot);
    QVariantList snapshotWithSurfaceAndLocations(const TavBezierSurface& surface, bool initial) const;
    void setModeFromSnapshot(int mode);
    // The "mode" maximum for the target, with the fallback of a mode it does not offer.
    void limitModes();
    void toggleSwitch(const QString& key);
    // Content space to document space and back, when the inverse is usable.
    TavPoint toContentSpace(TavPoint point) const;
    TavPoint toDocumentSpace(TavPoint point) const;
    void releaseHelpers();
    void mirrorCornersAboutPivot(bool horizontal);

    bool m_directTransforming = false;
    TavRect m_contentRect;
    std::array<Helper, 4> m_cornerHelpers;
    std::array<Helper, 4> m_edgeHelpers;
    Helper m_centerHelper;
    std::shared_ptr<TavClosedLineHelper> m_lineHelper;
    std::shared_ptr<TavLinesHelper> m_warpLinesHelper;
    bool m_showOriginal = false;
    bool m_pivotPointCentered = true;
    bool m_snapToPixels = false;
    TavPoint m_centerPoint0;
    bool m_flippedX = false;
    bool m_flippedY = false;
    bool m_useFlipppedVariables = false;
    bool m_warping = false;
    bool m_dragInside = false;
    bool m_dragOutside = false;
    TavPerspectiveTransform m_perspTransform{1, 0, 0, 0, 1, 0, 0, 0, 1};
    TavPerspectiveTransform m_perspTransformInverted{1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool m_perspTransformInvertible = true;
    QVariantList m_eventBeginHelperLocations;
    qint32 m_touchesDown = 0;
    bool m_multitouchMultiGesture = false;
    bool m_multitouchSingleGesture = false;
    // The latest pointer, the primary and the secondary one; where the gestures began.
    TavPoint m_multitouchP;
    TavPoint m_multitouchP1;
    TavPoint m_multitouchP2;
    TavPoint m_singleInitialLocation;
    TavPoint m_multitouchIniP1;
    TavPoint m_multitouchIniP2;
    // The surface parameters (s, t) of the point a surface drag pulls.
    TavPoint m_warpDraggedST;
    TavBezierSurface m_bezierSurface{};
    TavBezierSurface m_initialBezierSurface{};
    TavBezierSurface m_warpPerspectiveInitialSurface{};
    TavPerspectiveTransform m_warpPerspectiveTransform{1, 0, 0, 0, 1, 0, 0, 0, 1};
    TavRect m_warpPerspectiveInitialBounds;
    bool m_warpIsPerspective = false;
    bool m_warpTempPerspective = false;
    bool m_warpIsDragging = false;
    bool m_perspectiveTransformAllowed = true;
    std::unique_ptr<TavTimer> m_infoTimer;
};
