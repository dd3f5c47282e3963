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
#include "engine/storage/TavRandom.h"
#include "engine/tools/TavTool.h"

#include <array>

class TavBrushPresetItem;
class TavColorPresetItem;
class TavStrokeDrawing;

class TavFreehandTool : public TavTool {
public:
    enum DrawingMode : int { kFreehand = 1, kLine = 2, kRectangle = 3, kEllipse = 4, kPolygon = 5, kFreehandAndLine = 6, kDisabled = 100 };
    static constexpr float kNotEnding = 999999;

    // --- Brush and colour the tool paints with ----------------------------------------------------
    const std::shared_ptr<TavBrushPresetItem>& brush() const { return m_brush; }
    void setBrush(std::shared_ptr<TavBrushPresetItem> brush) { m_brush = std::move(brush); }
    const std::shared_ptr<TavColorPresetItem>& color() const { return m_color; }
    void setColor(std::shared_ptr<TavColorPresetItem> color) { m_color = std::move(color); }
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

    // --- Events ---------------------------------------------------------------------------------
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    // Always YES.
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;

    void freehandBeginWithEvent(const std::shared_ptr<TavEvent>& event);
    void freehandMoveWithEvent(const std::shared_ptr<TavEvent>& event);
    void freehandEndWithEvent(const std::shared_ptr<TavEvent>& event);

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
    int pointsIndex() const { return m_pointsIndex; }
    float strokeLength() const { return m_stroke.strokeLength; }
    float strokeFullLength() const { return m_stroke.strokeFullLength; }
    float strokeLengthWhenEndingStarted() const { return m_stroke.strokeLengthWhenEndingStarted; }
    float framerate() const { return m_stroke.framerate; }
    bool calculatingFullLength() const { return m_calculatingFullLength; }

protected:
    TavFreehandTool();
    void buildProperties() override;
    // The stroke drawable of the active layer; null when the active layer has none.
    virtual std::shared_ptr<TavStrokeDrawing> activeStrokeDrawing() const;
    // Whether the active image's active layer is a raster layer.
    virtual bool hasActiveRasterLayer() const;
    virtual bool isBrushPreviewTool() const { return false; }

    // Shape handlers of the other drawing modes; nothing until the shape modes exist.
    virtual void lineBeginWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void lineMoveWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void lineEndWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void rectangleBeginWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void rectangleMoveWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void rectangleEndWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void ellipseBeginWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void ellipseMoveWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void ellipseEndWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void polygonBeginWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void polygonMoveWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void polygonEndWithEvent(const std::shared_ptr<TavEvent>&) {}

private:
    // Everything a stroke carries from one path to the next, and its statistics: one struct so that
    // measuring the end of a stroke can save and restore all of it at once.
    struct StrokeState {
        float lastRemainder = 0;
        float lastRemainder2 = 0;
        TavPoint lastPrevStrokeLocation;
        TavPoint lastPrevStrokeLocation2;
        TavPoint lastMovementVector;
        float strokeLength = 0;
        float strokeLengthWhenEndingStarted = kNotEnding;
        float strokeFullLength = 0;
        float initialVelocity = -1;
        float initialDirection = -10;
        float initialRotatingAngle = -10;
        TavPoint initialMovement{-10, -10};
        float lastEventPressure = 0;
        float maxEventPressure = 0;
        bool pathStarted = false;
        bool lastSegment = false;
        double lastMoveEventTime = 0;
        float framerate = 60;
        bool refreshCanvas = false;
        TavPoint prevLocation;
        TavPoint prevScreenLocation;
        TavPoint beginScreenLocation;
        float prevDrawPressure = 0;
        float prevPrevDrawPressure = 0;
        float minEndingVelocity = 0;
        float prevVelocity = 0;
        int paintPathCount = 0;
        float paintPathFullLength = 0;
        float paintPathMaxLength = 0;
        float paintPathPressureSum = 0;
        float paintPathFullScreenLength = 0;
    };
    // The stroke state, the window of nodes, the generators and the stroke engine's counters.
    struct Snapshot {
        StrokeState stroke;
        std::array<std::shared_ptr<TavPaintNode>, 3> points;
        int pointsIndex = 0;
        TavPaintStrokeState engine;
    };
    Snapshot saveSnapshot() const;
    void restoreSnapshot(const Snapshot& snapshot);
    void startCalculatingFullLength();
    void endCalculatingFullLength();
    void resetCarriedStrokeState();
    bool dualBrushEnabled() const;

    std::shared_ptr<TavBrushPresetItem> m_brush;
    std::shared_ptr<TavColorPresetItem> m_color;
    std::array<std::shared_ptr<TavPaintNode>, 3> m_pointsToSmooth;
    int m_pointsIndex = 0;
    StrokeState m_stroke;
    std::optional<Snapshot> m_measuringSnapshot;
    bool m_calculatingFullLength = false;
    bool m_predicted = false;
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
