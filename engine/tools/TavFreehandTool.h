#pragma once
// The base of every painting tool. It turns the samples of one pointer gesture into paint: a
// sliding window of three samples yields one quadratic paint node per move, each node is wrapped
// in a paint path together with the brush, the colour and the stroke state carried from the
// previous node, and the path's dabs go to the stroke drawable of the active layer. A click paints
// one dab; the end of a stroke is first measured with drawing off (so the end taper knows the
// full length) and then painted and committed with the tool's name as the undo title. The drawing
// mode routes gestures to the shape handlers instead. Main thread only.

#include "engine/brushes/TavPaintNode.h"
#include "engine/brushes/TavPaintPath.h"
#include "engine/brushes/TavPaintStrokeState.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/storage/TavRandom.h"
#include "util/TavSmooth.h"
#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKeyCommand.h"
#include "platform/TavClock.h"

#include <QList>

#include <array>
#include <optional>

class TavBrushPresetItem;
class TavColorPresetItem;
class TavImageHelper;
class TavLineHelper;
class TavStrokeDrawing;

class TavFreehandTool : public TavTool {
public:
    enum DrawingMode : int { kFreehand = 1, kLine = 2, kRectangle = 3, kEllipse = 4, kPolygon = 5, kFreehandAndLine = 6, kDisabled = 100 };
    // The shape a gesture builds: 1-8 recognised from a freehand stroke, 11 and 12 the straight
    // lines of Line mode and of a Shift line. Other numbers build nothing.
    enum Shape : int {
        kShapeNone = 0,
        kShapeLine = 1,
        kShapeRectangle = 2,
        kShapeOpenRectangle = 3,
        kShapeEllipse = 4,
        kShapeTriangle = 5,
        kShapeArc = 6,
        kShapePolyline = 7,
        kShapePolygon = 8,
        kShapeStraightLine = 11,
        kShapeAxisLine = 12,
    };
    // A live preview that takes this long gives way to the outline alone.
    static constexpr double kShapePreviewBudget = 0.25;
    // Snapping steps of lines and segments, in view space.
    static constexpr double kAngleSnapStep = 0.2617993950843811;
    static constexpr float kNotEnding = 999999;
    static constexpr int kSmootherMaxRadius = 60;
    static constexpr double kAirbrushFirstInterval = 1.0 / 15;
    static constexpr double kAirbrushRepeatInterval = 1.0 / 30;
    static constexpr double kAutoshapeInterval = 0.1;
    static constexpr double kRecentDistancesWindow = 0.5;
    // One display frame, as the single-precision value the timer has always been given.
    static constexpr double kSmoothingTimerInterval = double(1.0f / 60);

    // --- Brush and colour the tool paints with ----------------------------------------------------
    const std::shared_ptr<TavBrushPresetItem>& brush() const { return m_brush; }
    // Replaces the brush (the brush held changes nothing): the old one goes to the recent brushes,
    // the favourite the tool came from is forgotten, the tool's limits apply, and (outside the
    // brush preview) the brush's quick changes come back, the cursor is rebuilt and the change is
    // reported.
    // Overridable: the wet paint tools load paint whenever the brush or the colour is set.
    virtual void setBrush(std::shared_ptr<TavBrushPresetItem> brush);
    // The brush the last replacement put aside.
    const std::shared_ptr<TavBrushPresetItem>& prevBrush() const { return m_prevBrush; }
    void setPrevBrush(std::shared_ptr<TavBrushPresetItem> brush) { m_prevBrush = std::move(brush); }
    // The brushes library's view of the brush; an item of another kind is ignored.
    std::shared_ptr<TavPresetItem> brushItem() const override;
    void setBrushItem(const std::shared_ptr<TavPresetItem>& brush) override;
    const std::shared_ptr<TavColorPresetItem>& color() const { return m_color; }
    // A different colour is stored and reported; the favourite the tool came from stays.
    virtual void setColor(std::shared_ptr<TavColorPresetItem> color);
    // The libraries' view of the colour; an item of another kind is ignored.
    std::shared_ptr<TavPresetItem> colorItem() const override;
    void setColorItem(const std::shared_ptr<TavPresetItem>& color) override;
    // The dab state of the tool's strokes (brush settings, colour, counters, per-stroke values),
    // which every dab the tool places shares.
    TavPaintStrokeState& strokeState() { return *m_strokeState; }
    const TavPaintStrokeState& strokeState() const { return *m_strokeState; }
    // The brush's "sharpTaper"; YES without a brush.
    bool sharpTaper() const;
    // The brush's "pressureSmoothing" × 0.99; 0 for a tool without a brush.
    float pressureSmoothingValue() const;

    // --- Drawing modes --------------------------------------------------------------------------
    int drawingMode() const;
    bool isFreehandMode() const;
    bool isAutoshapeMode() const { return drawingMode() == kFreehandAndLine; }
    bool isAutoshapeShapeMode() const { return isAutoshapeMode() && m_freehandAutoshape; }
    bool isLineMode() const { return drawingMode() == kLine || isAutoshapeShapeMode(); }
    bool isRectangleMode() const { return drawingMode() == kRectangle; }
    bool isEllipseMode() const { return drawingMode() == kEllipse; }
    bool isPolygonMode() const { return drawingMode() == kPolygon; }
    bool isFreehandShiftLineMode() const { return isFreehandMode() && isShiftKeyDown(); }
    bool freehandShiftLineMode() const { return m_freehandShiftLineMode; }

    // --- Answers to the tool protocol -----------------------------------------------------------
    bool receiveBeginEventWithoutMoving() const override { return false; }
    int requiredLayerMode() const override { return kRasterLayer; }
    bool worksWithPixelsLocked() const override { return false; }
    bool allowEventWhenInactive() const override { return false; }
    bool allowPerspectiveAssist() const { return true; }
    bool allowCoalescing() const { return true; }
    int smoothingMode() const override;
    int smoothingEnablingMode() const override;
    float cursorAzimuth() const { return m_azimuth; }
    // The brush-size keys and an empty entry: [key code, 4, title].
    using KeyCommand = TavToolKeyCommand;
    QList<KeyCommand> keyCommands() const;

    // --- Activation -----------------------------------------------------------------------------
    void activate() override;
    void deactivate() override;
    void updatePreviousDrawingMode();
    int previousDrawingMode() const { return m_previousDrawingMode; }

    // --- Events ---------------------------------------------------------------------------------
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    // Always YES.
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;

    void mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event) override;

    void freehandBeginWithEvent(const std::shared_ptr<TavEvent>& event);
    void freehandMoveWithEvent(const std::shared_ptr<TavEvent>& event);
    void freehandEndWithEvent(const std::shared_ptr<TavEvent>& event);
    // Samples an input source predicts ahead of the pen: provisional paint, replaced by the next
    // real sample. No input of this platform predicts; the handlers serve sources that do.
    void moveWithPredictedEvent(const std::shared_ptr<TavEvent>& event);
    void freehandPredictedMoveWithEvent(const std::shared_ptr<TavEvent>& event);
    // 30 "]" and 33 "[" step the brush size (not with Option or Command held); 43 "," and 47 "."
    // give the tool the previous or next brush of the brushes library's current group.
    bool keyDown(int keyCode) override;
    void keyShiftFlagChanged() override;

    // --- Snapshots: drawing ahead of the pen and forgetting it ----------------------------------
    // Everything the drawing road changes, with the random sequences and the dab counters.
    void storePaintingData();
    void restorePaintingData();
    // Only the window and the state carried into paint paths.
    void savePaintPointsData();
    void restorePaintPointsData();
    // Measures the end of the stroke with drawing off; the full length survives the restore.
    void startCalculatingFullLength();
    void endCalculatingFullLength();
    // Runs the last segment to the event with drawing off, so the stroke's full length is known
    // before the segment is painted.
    void measureLastSegmentWithEvent(const std::shared_ptr<TavEvent>& event);
    // The live-spring preview: the lagging tail drawn provisionally up to the pen, as if the
    // stroke ended with this event.
    void finalizeWithEvent(const std::shared_ptr<TavEvent>& event);

    // --- Smoothing --------------------------------------------------------------------------------
    struct SmoothedPoint {
        TavPoint location;
        float pressure = 0;
        float velocity = 0;
    };
    // 0 without a brush, with enabling mode 1 ("Off") or while the image keeps strokes on its
    // perspective grid; "toolSmoothing" in mode 3 ("Global"); else the brush's "smoothing" when
    // 0 or more, else "toolSmoothing".
    float smoothingValue() const;
    bool smoothingAnySpringMode() const { return smoothingLiveSpringMode() || smoothingSpringMode(); }
    bool smoothingLiveSpringMode() const { return smoothingMode() == 1; }
    bool smoothingSpringMode() const { return smoothingMode() == 2; }
    bool smoothingRopeMode() const { return smoothingMode() == 3; }
    // View points: 0 without smoothing, S in the spring modes, 2S in the rope mode.
    float smoothingDistanceInScreenLocation() const;
    void updateSmoothingCountForEvent(const std::shared_ptr<TavEvent>& event);
    int springSmoothingCount() const;
    int smoothingIndex() const;
    SmoothedPoint calculateSmoothingLocationAndPressure() const;
    SmoothedPoint calculateSmoothingLocationAndPressureForIndexDullEnd(int index, int dullEndIndex) const;
    void resetSmoothingLocations() { m_smoother->removeAllPoints(); }
    bool shouldFinalizeWithEvent(const std::shared_ptr<TavEvent>& event) const;
    // The smoothed trailing sample of a spring-mode move; none when nothing is to be drawn.
    std::optional<SmoothedPoint> springStepWithEventLocation(const std::shared_ptr<TavEvent>& event, const TavPoint& location);
    // The end of the rope the pen drags, once the pen is farther than the rope's length from it;
    // none while the rope is slack. The final segment ends at the rope's end, not at the pen.
    std::optional<SmoothedPoint> ropeStepWithEventLocation(const std::shared_ptr<TavEvent>& event, const TavPoint& location);
    // A copy of the newest sample, with the pressure given unless it is negative, so that the
    // trailing sample advances toward a resting pen; nothing with no samples.
    void duplicateLastSmoothingLocationWithPressure(float pressure);
    void updateSmoothingSpringWithEvent(const std::shared_ptr<TavEvent>& event);
    // Paints every sample of the smoother not painted yet, as the end of the stroke.
    void drawStrokeEndWithEvent(const std::shared_ptr<TavEvent>& event);
    const TavSmooth& smoother() const { return *m_smoother; }
    // A frame-rate timer from the freehand begin in the spring modes: while the pen rests the
    // painted stroke catches up one sample per tick, from the third tick after the last real move.
    void startSmoothingTimerIfNecessary();
    void cancelSmoothingTimer() { m_smoothingTimer.reset(); }
    void smoothingTimerAction();
    bool hasSmoothingTimer() const { return m_smoothingTimer != nullptr; }
    // The rope the canvas draws between the pen and the painted end: its length is the ends'
    // distance in the spring modes and the rope's own in the Rope mode, where the circle around
    // the painted end has the smoothing distance as radius. Nothing before the pen moved, for a
    // rope shorter than 1 or for ends that coincide.
    std::optional<TavImageActiveTool::SmoothingRope> smoothingRopeLengthAndPoints() const;

    // --- Airbrush, auto-shape trigger, brush size -------------------------------------------------
    bool canStartAirbrushTimer() const { return drawingMode() == kFreehand; }
    void startAirbrushTimerIfNecessary();
    void restartAirbrushTimerIfNecessary();
    void cancelAirbrushTimer();
    void airbrushTimerAction();
    bool hasAirbrushTimer() const { return m_airbrushTimer != nullptr; }
    void startFreehandAutoshapeTimer();
    void cancelFreehandAutoshapeTimer();
    void freehandAutoshapeTimerAction();
    bool hasFreehandAutoshapeTimer() const { return m_freehandAutoshapeTimer != nullptr; }
    void switchFromFreehandToAutoshape();
    void resetRecentDistances();
    // View distance travelled in the last half second.
    float recentDistance() const;
    float timeSinceBegin() const;
    void updateRecentDistancesWithEvent(const std::shared_ptr<TavEvent>& event);
    void resetFreehandLineMode();
    // Keeps the location on the line from prev toward the direction the image's guides propose
    // while its perspective assist is on. A new direction that reaches more than 1.25 times as
    // far as the old one did takes over, restarting the stroke when revoke is set.
    TavPoint perspectiveFixedLocationWithEventLocationPrevRevoke(const std::shared_ptr<TavEvent>& event, const TavPoint& location,
                                                                 const TavPoint& prev, bool revoke);
    void increaseBrushSize();
    void decreaseBrushSize();
    static int brushSizeIncrementStepForSize(int size);
    static int brushSizeDecrementStepForSize(int size);
    // Shows the tip's preview with its size ("TavShowBrushPreviewRequest"), for a tool that needs
    // a brush and a tip that has a preview.
    void updateBrushPreviewForSizeSlider();
    float averageStrokePressure() const;
    // The stroke's screen length over its duration before the pause that made it a shape; 0
    // before a shape was recognised.
    float averageStrokeVelocity() const;
    float distanceForForcedWetness() const;

    // --- Shapes (TavFreehandToolShapes.cpp) ------------------------------------------------------
    // Line mode, a Shift line and a recognised shape after the pen rested in mode 6.
    void lineBeginWithEvent(const std::shared_ptr<TavEvent>& event);
    void lineMoveWithEvent(const std::shared_ptr<TavEvent>& event);
    void lineEndWithEvent(const std::shared_ptr<TavEvent>& event);
    // Classifies the recorded stroke (view space) as one of the recognised shapes.
    void recognizeShape();
    // The current shape fitted to the recorded stroke, regularised with Shift, moved, scaled and
    // turned to follow the pen since, in document space; empty for fewer than two recorded
    // locations or a shape without a construction.
    QList<TavPoint> shapePoints() const;
    // Refits the shape, refreshes the outline and paints the live preview within its budget.
    void shapeUpdate();
    void updateLastMovedLocationWithEvent(const std::shared_ptr<TavEvent>& event);
    // Paints an outline of document points: along the recorded stroke's samples, so that the
    // shape takes the stroke's pressure profile, or with the average pressure when nothing was
    // recorded. dynamic is accepted for callers that pass it; it changes nothing.
    void paintPolygonStylusDynamic(const QList<TavPoint>& points, bool stylus, bool dynamic);
    // Paints a recognised or dragged-out shape as a fresh stroke (see the definition).
    void paintShapeFromItsStart(const QList<TavPoint>& points, bool stylus);
    // One straight segment as two paint nodes; phases of 0 or more take the samples of the
    // recorded stroke at those fractions of its length.
    void paintLineFromToStylusPrevPhasePhase(const TavPoint& from, const TavPoint& to, bool stylus, float prevPhase, float phase);
    // The recorded sample at a fraction of the recorded stroke's length, interpolated; the first
    // sample below 0, the last at 1 or beyond.
    TavPrPoint storedPrPoint(float phase);
    // The status-bar hint of the painting tools, with the keys in bold.
    QString descriptionAttributedString() const override;

    // --- Drag shapes (TavFreehandToolDragShapes.cpp) -------------------------------------------
    void rectangleBeginWithEvent(const std::shared_ptr<TavEvent>& event);
    void rectangleMoveWithEvent(const std::shared_ptr<TavEvent>& event);
    void rectangleEndWithEvent(const std::shared_ptr<TavEvent>& event);
    void ellipseBeginWithEvent(const std::shared_ptr<TavEvent>& event);
    void ellipseMoveWithEvent(const std::shared_ptr<TavEvent>& event);
    void ellipseEndWithEvent(const std::shared_ptr<TavEvent>& event);
    void polygonBeginWithEvent(const std::shared_ptr<TavEvent>& event);
    void polygonMoveWithEvent(const std::shared_ptr<TavEvent>& event);
    void polygonEndWithEvent(const std::shared_ptr<TavEvent>& event);
    void polygonMouseMoveWithEvent(const std::shared_ptr<TavEvent>& event);
    // Shift makes a square, a circle or 15° segments; nothing outside the tool's own mode.
    void updateRectangleRatio();
    void updateEllipseRatio();
    void updatePolygonLineSnap();
    // The two corners the press and the pen span; with fromCenter the press is the centre.
    static std::pair<TavPoint, TavPoint> ellipseOrRectanglePointsForP0P1FromCenter(const TavPoint& p0, const TavPoint& p1, bool fromCenter);
    // The outline becomes the ellipse in the screen-aligned box of the two document corners.
    void drawEllipseFromP0AndP1(const TavPoint& p0, const TavPoint& p1);
    // The end marker's location when the event touches it, else the start marker's when that
    // one is touched, else the event's snapped location.
    TavPoint pointSnappedToPolygonStartOrEnd(const std::shared_ptr<TavEvent>& event) const;

    int currentShape() const { return m_currentShape; }
    const std::shared_ptr<TavLineHelper>& lineHelper() const { return m_lineHelper; }
    const std::shared_ptr<TavImageHelper>& polygonStartHelper() const { return m_polygonStartHelper; }
    const std::shared_ptr<TavImageHelper>& polygonEndHelper() const { return m_polygonEndHelper; }
    const TavRect& shapeBounds() const { return m_shapeBounds; }
    bool canFinishPolygon() const { return m_canFinishPolygon; }
    double lastShapeProcessingTime() const { return m_lastShapeProcessingTime; }
    bool autoshapeStrokeIsReady() const { return m_autoshapeStrokeIsReady; }
    const TavPoint& lastMovedLocation() const { return m_lastMovedLocation; }
    const QList<TavPrPoint>& strokePrPoints() const { return m_strokePrPoints; }

    // --- Drawable parameters --------------------------------------------------------------------
    using TavTool::updateParametersOfDrawable;
    // Stroke drawables only; other mergers take nothing.
    void updateParametersOfDrawable(const std::shared_ptr<TavMerger>& drawable) override;
    // Overridable: painting tools add their own settings.
    virtual void updateParametersOfDrawable(TavStrokeDrawing& drawable);
    // 33 (Clear) while the clear key is held, 32 (Behind) when asked for, else the brush's "blending".
    int64_t brushBlendingMode() const;
    // 0 (Pigment) on a layer in pigment mode, else brushBlendingMode.
    void updateStrokeBlendingMode();
    int64_t strokeBlendingMode() const { return m_strokeBlendingMode; }
    // The wet paint tools' own transparency mode; other tools take the brush's.
    virtual int wetTransparencyMode() const;
    // Gets the brush tips into video memory and the active raster layer's drawable ready.
    void prepare() override;

    // --- Painting -------------------------------------------------------------------------------
    virtual void paintPathOnDrawable(const std::shared_ptr<TavPaintPath>& path, const std::shared_ptr<TavStrokeDrawing>& drawable);
    void paintNodeStylusTouch3dAirbrush(const std::shared_ptr<TavPaintNode>& node, bool stylus, bool touch3d, int airbrush);
    void drawWithEventLocationPressureVelocityLastSegmentRefresh(const std::shared_ptr<TavEvent>& event, const TavPoint& location,
                                                                 float pressure, float velocity, bool lastSegment, bool refresh);
    void paintPointsTouch3d(bool stylus, bool touch3d);
    void calculateInitialValues();
    void resetStrokeDataWithLocation(const TavPoint& location);
    void resetAveragePathCountData();
    void drawDotWithEvent(const std::shared_ptr<TavEvent>& event);
    // The warm-up dab the stroke drawable's preparation asks for.
    void drawFakeDot();
    void blitAfterDot();
    void doRevoke();
    bool isAddingLastSegment() const { return m_stroke.lastSegment; }
    // The flow of each path: the tool's "flow", else its "strength", else the brush's "flow" for a
    // tool that needs a brush, else 1.
    float pathFlow() const;

    TavRandom& randomizer() { return m_randomizer; }
    TavRandom& randomizer2() { return m_randomizer2; }
    // Stores the generator and starts the carried stroke state afresh.
    void setRandomizer(const TavRandom& randomizer);
    void setRandomizer2(const TavRandom& randomizer);

    // --- State (read by the shape modes, the cursor and tests) ----------------------------------
    // The state carried into paint paths (snapshot B's members besides the window).
    struct CarriedState {
        bool pathStarted = false;
        float initialVelocity = -1;
        float initialDirection = -10;
        float initialRotatingAngle = -10;
        TavPoint initialMovement{-10, -10};
        float lastRemainder = 0;
        float lastRemainder2 = 0;
        TavPoint lastPrevStrokeLocation;
        TavPoint lastPrevStrokeLocation2;
        TavPoint lastMovementVector;
        float strokeLength = 0;
        bool operator==(const CarriedState&) const = default;
    };
    // The rest of what the drawing road changes (snapshot A's scalar members beyond snapshot B's).
    struct DrawingState {
        float strokeLengthWhenEndingStarted = kNotEnding;
        bool refreshCanvas = false;
        TavPoint prevLocation;
        TavPoint prevScreenLocation;
        float prevVelocity = 0;
        float prevDrawPressure = 0;
        float prevPrevDrawPressure = 0;
        TavPoint perspectivePoint;
        float perspectiveDistance = -1;
        bool operator==(const DrawingState&) const = default;
    };
    const CarriedState& carriedState() const { return m_carried; }
    const DrawingState& drawingState() const { return m_drawing; }
    int pointsIndex() const { return m_pointsIndex; }
    // The window's node in a slot; null when empty.
    const std::shared_ptr<TavPaintNode>& pointAtSlot(int slot) const { return m_pointsToSmooth.at(static_cast<size_t>(slot)); }
    float strokeLength() const { return m_carried.strokeLength; }
    float strokeFullLength() const { return m_stroke.strokeFullLength; }
    float strokeLengthWhenEndingStarted() const { return m_drawing.strokeLengthWhenEndingStarted; }
    float paintPathFullScreenLength() const { return m_stroke.paintPathFullScreenLength; }
    float framerate() const { return m_stroke.framerate; }
    bool calculatingFullLength() const { return m_calculatingFullLength; }
    bool predicted() const { return m_predicted; }
    bool finalizing() const { return m_finalizing; }
    bool predictedSaved() const { return m_predictedSaved; }
    bool freehandAutoshape() const { return m_freehandAutoshape; }
    const QList<TavPoint>& strokeLocations() const { return m_strokeLocations; }

protected:
    TavFreehandTool();
    void buildProperties() override;
    // The stroke drawable of the active layer; null when the active layer has none.
    virtual std::shared_ptr<TavStrokeDrawing> activeStrokeDrawing() const;
    // Whether the active image's active layer is a raster layer.
    virtual bool hasActiveRasterLayer() const;
    virtual bool isBrushPreviewTool() const { return false; }

    // Takes the line outline and the polygon markers off the canvas and forgets them.
    void removeHelpersIfExist();

private:
    // Per-stroke values outside both snapshots: the measured full length, the pressures seen,
    // the event rate and the statistics of the painted paths.
    struct StrokeState {
        float strokeFullLength = 0;
        float lastEventPressure = 0;
        float maxEventPressure = 0;
        bool lastSegment = false;
        double lastMoveEventTime = 0;
        float framerate = 60;
        TavPoint beginScreenLocation;
        float minEndingVelocity = 0;
        int paintPathCount = 0;
        float paintPathFullLength = 0;
        float paintPathMaxLength = 0;
        float paintPathPressureSum = 0;
        float paintPathFullScreenLength = 0;
    };
    using Window = std::array<std::shared_ptr<TavPaintNode>, 3>;
    // Snapshot A.
    struct PaintingData {
        Window points;
        int pointsIndex = 0;
        CarriedState carried;
        DrawingState drawing;
        std::shared_ptr<TavSmooth> smoother;
        std::shared_ptr<TavSmooth> smootherPredicted;
    };
    // Snapshot B.
    struct PaintPointsData {
        Window points;
        int pointsIndex = 0;
        CarriedState carried;
    };
    static Window copyOfWindow(const Window& window);
    // The midpoint of two angles along the shorter arc, in [−π, π).
    static double midAngle(double a, double b);
    void resetCarriedStrokeState();
    bool dualBrushEnabled() const;
    // A node at the location with the values of the event, halved with the newest node's.
    std::shared_ptr<TavPaintNode> predictedNodeWithEvent(const std::shared_ptr<TavEvent>& event) const;
    void cancelTimers();
    // A timer that calls the action while the tool lives.
    std::unique_ptr<TavTimer> scheduleTimerCalling(double interval, bool repeats, void (TavFreehandTool::*action)());
    // The airbrush chain's next check, for an airbrush in freehand mode.
    void scheduleAirbrushTimerWithInterval(double interval);
    void stepBrushSize(bool increase);
    // The line, Shift-line or recognised-shape situations in which a line gesture paints.
    bool isLineLikeSituation() const;
    // A new outline on the active canvas with the points.
    void showLineHelperWithPoints(const QList<TavPoint>& points);
    // The drawable's preview is cleared for the shape to be painted afresh.
    void clearShapePreview(const std::shared_ptr<TavStrokeDrawing>& drawable);
    // Commits the painted shape as one undo step titled with the tool's name.
    void blitShape();
    // The shape's points painted and committed.
    void paintAndCommitShape(const QList<TavPoint>& points, bool stylus);
    // Sets the rectangle outline from two document corners, the other two built in view space.
    void setRectangleOutlineFromCorners(const TavPoint& corner0, const TavPoint& corner1);
    // The polygon's last point placed under the pen, snapped to the start marker.
    void placeLastPolygonPointWithEvent(const std::shared_ptr<TavEvent>& event);
    // Paints the polygon when it has length, then clears the outline and markers.
    void finishPolygonStylus(bool stylus);

    std::shared_ptr<TavBrushPresetItem> m_brush;
    std::shared_ptr<TavBrushPresetItem> m_prevBrush;
    std::shared_ptr<TavColorPresetItem> m_color;
    std::shared_ptr<TavPaintStrokeState> m_strokeState = std::make_shared<TavPaintStrokeState>();
    Window m_pointsToSmooth;
    int m_pointsIndex = 0;
    CarriedState m_carried;
    DrawingState m_drawing;
    StrokeState m_stroke;
    std::optional<PaintingData> m_paintingData;
    std::optional<PaintPointsData> m_paintPointsData;
    bool m_predictedSaved = false;
    bool m_calculatingFullLength = false;
    bool m_predicted = false;
    bool m_finalizing = false;
    int64_t m_strokeBlendingMode = 1;
    int m_previousDrawingMode = 0;
    std::shared_ptr<TavSmooth> m_smoother = TavSmooth::createWithMaxRadius(kSmootherMaxRadius);
    std::shared_ptr<TavSmooth> m_smootherPredicted;
    int m_cachedSmoothingCount = 0;
    int m_lastPaintedIndex = -1;
    int m_paintFromSmoothingTimer = 0;
    double m_lastSmoothingTimerActionTime = 0;
    float m_smoothingRopeLength = 0;
    TavPoint m_smoothingRopeP1;
    TavPoint m_smoothingRopeP2;
    std::unique_ptr<TavTimer> m_smoothingTimer;
    std::unique_ptr<TavTimer> m_airbrushTimer;
    TavPoint m_airbrushPrevLocation{-99999.9, -99999.9};
    std::unique_ptr<TavTimer> m_freehandAutoshapeTimer;
    // [time, view location] of the last half second.
    QList<std::pair<double, TavPoint>> m_recentDistances;
    double m_recentDistancesBeginTime = 0;
    double m_velocityTime = 0;
    QList<TavPoint> m_strokeLocations;
    // The samples of the recorded locations (view space), for the pressure profile of a shape.
    QList<TavPrPoint> m_strokePrPoints;
    int m_currentShape = kShapeNone;
    TavPoint m_lastMovedLocation;
    double m_lastShapeProcessingTime = 0;
    // Below 0 until measured after new samples arrived.
    double m_autoshapeFullLength = -1;
    bool m_autoshapeStrokeIsReady = false;
    TavRect m_shapeBounds;
    std::shared_ptr<TavLineHelper> m_lineHelper;
    std::shared_ptr<TavImageHelper> m_polygonStartHelper;
    std::shared_ptr<TavImageHelper> m_polygonEndHelper;
    bool m_canFinishPolygon = false;
    // The last corner or vertex before snapping, document space.
    TavPoint m_rawLocation;
    bool m_freehandAutoshape = false;
    bool m_freehandShiftLineMode = false;
    std::shared_ptr<TavEvent> m_lastEndingEvent;
    float m_azimuth = 0;
    float m_lastStrokeAngle = 0;
    float m_lastStrokeEventAngle = 0;
    float m_lastStrokeTiltAngle = 0;
    TavPoint m_lastStrokeScale{1, 1};
    TavPoint m_lastStrokeTiltScale{1, 1};
    TavPoint m_lastStrokeOffset;
    TavRandom m_randomizer;
    TavRandom m_randomizer2;
};
