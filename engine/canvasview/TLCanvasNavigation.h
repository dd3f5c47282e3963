#pragma once
// The navigation state of one document canvas: which document point (the canvas pivot C) is
// pinned to which point of the canvas view (the screen pivot P, OpenGL space), at what scale and
// angle, and every operation that changes it: gestures, the view tools, the menu commands, the
// scrollers and frame changes. From that state it computes the two transforms the canvas model
// stores, with the snapping to 100 % and to upright, the zoom limits and the rule that keeps part
// of the picture on screen. Each change runs as the active canvas's startCanvasTransform, the
// update, then finishCanvasTransform. Main thread only.

#include "platform/TavGeometry.h"

#include <QList>
#include <QPointer>
#include <QTransform>
#include <QWidget>

#include <functional>
#include <memory>

class TavEvent;

class TLCanvasNavigation {
public:
    TLCanvasNavigation() = default;

    // The view whose frame measures the visible area and flips gesture positions.
    QWidget* canvasView() const { return m_canvasView; }
    void setCanvasView(QWidget* view) { m_canvasView = view; }
    // Runs after every transform update (the cursor follows the zoom).
    void setTransformUpdatedHandler(std::function<void()> handler) { m_transformUpdated = std::move(handler); }

    // --- Transform --------------------------------------------------------------------------------
    QTransform calculateCanvasTransformWithScreenPPWithCanvasPPScaleAngleFlip(const TavPoint& screenPivot, const TavPoint& canvasPivot,
                                                                             double scale, double angle, bool flip);
    void updateCanvasTransform();

    // --- Gestures ---------------------------------------------------------------------------------
    void magnifyWithTavEvent(const std::shared_ptr<TavEvent>& event);
    void rotateWithTavEvent(const std::shared_ptr<TavEvent>& event);
    // A pointer dragged around the centre of the canvas view turns the view with it, by the angle
    // the pointer swept about that centre since its previous sample (the rotate tool).
    void rotateWithPointerEvent(const std::shared_ptr<TavEvent>& event);
    void offsetWithTavEvent(const std::shared_ptr<TavEvent>& event);
    void offsetBy(const TavPoint& delta);
    // Fractions of the picture's width and height to show at the centre.
    void offsetTo(const TavPoint& fraction);
    void magnifyBy(float factor);
    void magnifyTo(float scale);
    void rotateBy(float delta);
    void rotateTo(float angle);

    // --- Commands ---------------------------------------------------------------------------------
    // A zoom as the user sees it (device pixels per document pixel).
    void scaleTo(float zoom);
    // Multiplies the zoom around the smart pivot, within the limits.
    void scaleBy(float factor);
    // The next step of the zoom ladder above (below) the zoom the view shows, which a zoom within
    // 5 % of 100 % shows as 100 %.
    void zoomIn();
    void zoomOut();
    void scaleTo100();
    void scaleToFit();
    void scaleToFill();
    void switchToOrFromZoom100();
    void switchToOrFromZoomFit();
    void rotateRight();
    void rotateLeft();
    void resetRotation();
    void rotateAroundScreenCenterTo(float angle);
    void mirror();
    void centerInFrame();
    void setAllowSmallZoom(bool allow) { m_allowSmallZoom = allow; }

    // --- Queries ----------------------------------------------------------------------------------
    TavRect getVisibleCanvasFrame() const;
    bool documentFullyVisible() const { return documentFullyVisibleX() && documentFullyVisibleY(); }
    bool documentFullyVisibleX() const;
    bool documentFullyVisibleY() const;
    float minCanvasScale() const;
    float maxCanvasScale() const;
    float canvasScaleForScaleToFit() const;
    float canvasScaleForScaleToFill() const;
    // The zoom the view shows (device pixels per document pixel), snapped as drawn.
    float shownZoom() const;
    static const QList<float>& snappedScales();
    static float nextSnappedScaleForScale(float zoom);
    static float previousSnappedScaleForScale(float zoom);
    static float snappedAngle(float angle);
    bool isCloseToZoom100() const;
    bool isCloseToZoomFit() const;
    bool multitouchZoomAllowed() const;
    bool multitouchRotationAllowed() const;
    // Whether a rotation gesture should wait for a threshold before it turns the view (the
    // setting has no default, so off). Nothing asks it yet.
    static bool useMultitouchRotationThreshold();

    // --- Pivot choice and keep-in-view ------------------------------------------------------------
    void setPivotPointToSmartCenter(bool horizontalOnly);
    void setPivotPointToCanvasCenter();
    void setPivotPointToScreenContentCenter();
    // Pins the document point at the centre of the canvas view.
    void setPivotPointToScreenCenter();
    void showAtLeastHalf();
    void snapToCenter();
    void snapToCenterX();
    void snapToCenterY();
    // Moves the picture so that its left (else right) edge meets the visible frame's edge when a
    // gap shows there; the same vertically. They set the screen pivot only: the next apply shows it.
    void snapToLeftOrRightMargin();
    void snapToTopOrBottomMargin();
    void storeNotZoom100();
    void storeNotZoomFit();
    void restoreNotZoom100();
    void restoreNotZoomFit();

    // --- Frame ------------------------------------------------------------------------------------
    void windowWillStartLiveResize();
    void canvasFrameDidChange();

    // --- State ------------------------------------------------------------------------------------
    const TavPoint& canvasPivotPoint() const { return m_canvasPivotPoint; }
    const TavPoint& screenPivotPoint() const { return m_screenPivotPoint; }
    float canvasScale() const { return m_canvasScale; }
    float canvasAngle() const { return m_canvasAngle; }
    const QTransform& canvasTransform() const { return m_canvasTransform; }
    const TavPoint& lockedScale() const { return m_lockedScale; }
    float lockedAngle() const { return m_lockedAngle; }
    bool allowSmallZoom() const { return m_allowSmallZoom; }
    // The view right after the last zoom, rotation or mirror command and its canvas pivot: while
    // the view still equals it, the next command keeps that pivot instead of drifting.
    const QTransform& smartPivotCanvasTransform() const { return m_smartPivotCanvasTransform; }
    const TavPoint& smartCanvasPivotPoint() const { return m_smartCanvasPivotPoint; }
    // The pivot pair before the keep-in-view correction; a gesture keeps it at its start.
    const TavPoint& prevCanvasPivotPoint() const { return m_prevCanvasPivotPoint; }
    const TavPoint& prevScreenPivotPoint() const { return m_prevScreenPivotPoint; }
    // Set only around the updates of fit, fill, centring and mirror: no snapping to 100 %.
    bool snapScaleTo100Disabled() const { return m_snapScaleTo100Disabled; }
    // Set for a pinch or rotation that began with the whole picture visible.
    bool snapToCenterOrEdges() const { return m_snapToCenterOrEdges; }
    bool documentFullyVisibleBeforeLiveResize() const { return m_documentFullyVisibleBeforeLiveResize; }
    // The view before the last switch to 100 % and to fit; the flags stay once set.
    bool hasStoredNotZoom100() const { return m_notZoom100.stored; }
    const TavPoint& canvasPivotPointNot100() const { return m_notZoom100.canvasPivotPoint; }
    float canvasScaleNot100() const { return m_notZoom100.canvasScale; }
    float canvasAngleNot100() const { return m_notZoom100.canvasAngle; }
    bool hasStoredNotZoomFit() const { return m_notZoomFit.stored; }
    const TavPoint& canvasPivotPointNotFit() const { return m_notZoomFit.canvasPivotPoint; }
    float canvasScaleNotFit() const { return m_notZoomFit.canvasScale; }
    float canvasAngleNotFit() const { return m_notZoomFit.canvasAngle; }
    // The main screen's backing scale factor, single precision.
    static float backingScaleFactor();

private:
    // A stored view to come back to (100 % and fit toggles).
    struct StoredView {
        TavPoint canvasPivotPoint;
        float canvasScale = 1;
        float canvasAngle = 0;
        bool stored = false;
    };

    // The active image's size, or nothing without an active image.
    bool hasImage() const;
    TavSize imageSize() const;
    TavSize frameSize() const;
    // The picture's bounding box under a transform, in OpenGL space.
    TavRect pictureBoundsUnder(const QTransform& transform) const;
    TavRect pictureBounds() const { return pictureBoundsUnder(m_canvasTransform); }
    float clampedScale(float scale) const;
    // The picture's width or height scaled to the view's less an 80-point margin: fit takes the
    // width when the picture is wider than the view (it shows whole), fill when the view is
    // wider (it covers the view).
    float scaleWithMargin(bool fit) const;
    // The picture's centre at the centre of the visible frame, upright, at the scale.
    void showUprightAtScale(float scale);
    void setPreviousPair();
    // The picture's bounds with the previous pivot pair at the current scale and angle.
    TavRect pictureBoundsAtPreviousPair();
    // Phase 1 pins the gesture's pivot, phase 8 settles the view; YES when the event was either.
    bool gestureBeganOrEnded(const TavEvent& event);
    void rememberSmartPivot();
    void apply();
    void applyWithoutSnapping();
    void storeView(StoredView& view);
    void restoreView(const StoredView& view);
    void switchToOrFromStoredView(bool close, StoredView& view, void (TLCanvasNavigation::*command)());

    QPointer<QWidget> m_canvasView;
    std::function<void()> m_transformUpdated;

    TavPoint m_canvasPivotPoint;
    TavPoint m_screenPivotPoint;
    float m_canvasScale = 1;
    float m_canvasAngle = 0;
    QTransform m_canvasTransform;
    QTransform m_smartPivotCanvasTransform;
    TavPoint m_smartCanvasPivotPoint;
    TavPoint m_lockedScale{1, 1};
    float m_lockedAngle = 0;
    bool m_snapScaleTo100Disabled = false;
    bool m_allowSmallZoom = false;
    TavPoint m_prevCanvasPivotPoint;
    TavPoint m_prevScreenPivotPoint;
    bool m_snapToCenterOrEdges = false;
    bool m_documentFullyVisibleBeforeLiveResize = false;
    StoredView m_notZoom100;
    StoredView m_notZoomFit;
};
