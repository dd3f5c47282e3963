/*
 * Turns zoom, rotate, pan and mirror requests into the transform that places the picture in the
 * canvas view. The view is held as a pivot pair (a canvas point and the screen point it lands on),
 * a scale and an angle; updateCanvasTransform rebuilds the matrices from these and hands them to
 * the active canvas. Zooming and turning start from the previous pivot pair, so that has to be set
 * first. The locked scale and angle replace the requested ones while the matching lock setting is
 * on.
 */
#include "engine/canvasview/TLCanvasNavigation.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// A zoom within 5 % of 100 % shows exactly 100 %.
constexpr float kSnapTo100Low = 0.95f;
constexpr float kSnapTo100High = 1.05f;
// An angle within 3 degrees of upright shows upright.
constexpr double kUprightSnapDegrees = 3;
constexpr float kRotationStep = 0.2617994f;
// Fit and fill leave this many points around the picture.
constexpr float kFitMargin = 80;
constexpr float kMinScaleFraction = 0.05f;
constexpr float kSmallMinScaleFraction = 0.001f;
constexpr float kMaxScaleFraction = 0.25f;
constexpr float kKeepInViewHigh = 0.6f;
constexpr float kKeepInViewLow = 0.4f;
// Gesture samples carry zoom as horizontal travel: 50 points double the zoom.
constexpr float kMagnifyTravel = 50;
constexpr float kRotateTravel = 360;
constexpr float kNearTolerance = 0.005f;
// Read by useMultitouchRotationThreshold only; it has no registered default.
const QString TLSettingViewRotationThresholdKey = QStringLiteral("TLSettingViewRotationThresholdKey");

TavPoint map(const QTransform& transform, const TavPoint& point) { return TavPoint::fromQPointF(transform.map(point.toQPointF())); }
TavPoint centreOf(const TavRect& rect) { return {rect.midX(), rect.midY()}; }
}  // namespace

// Device pixels per view point on the primary screen, 1 without a screen. Zoom is this factor
// times the scale, so at a factor of 2 a zoom of 100 % is a scale of 0.5.
float TLCanvasNavigation::backingScaleFactor()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return float(screen ? screen->devicePixelRatio() : 1.0);
}

bool TLCanvasNavigation::hasImage() const { return TavDocumentControllerInterface::currentActiveImage() != nullptr; }

TavSize TLCanvasNavigation::imageSize() const
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image ? image->size() : TavSize::zero();
}

TavSize TLCanvasNavigation::frameSize() const
{
    return m_canvasView ? TavSize(m_canvasView->width(), m_canvasView->height()) : TavSize::zero();
}

TavRect TLCanvasNavigation::pictureBoundsUnder(const QTransform& transform) const
{
    const TavSize size = imageSize();
    return TavRect::fromQRectF(transform.mapRect(QRectF(0, 0, size.width, size.height)));
}

// ---------------------------------------------------------------------------------------------
// Transform

QTransform TLCanvasNavigation::calculateCanvasTransformWithScreenPPWithCanvasPPScaleAngleFlip(const TavPoint& screenPivot,
                                                                                              const TavPoint& canvasPivot, double scale,
                                                                                              double angle, bool flip)
{
    const float b = backingScaleFactor();
    double snappedScale = scale;
    const float zoom = float(b * scale);
    // The snap tests zoom, not scale: at a factor of 2 a scale of 0.49 is zoom 0.98 and becomes
    // 0.5. m_canvasScale keeps the requested value.
    if (zoom > kSnapTo100Low && zoom < kSnapTo100High && !m_snapScaleTo100Disabled) snappedScale = 1.0 / b;

    // Half a turn is added so that upright lies at pi and full turns drop out: 359 degrees becomes
    // 179, 1 degree off, and snaps to 0. std::fmod keeps the sign of its argument, hence the
    // correction for negative results.
    double a = std::fmod(angle + std::numbers::pi, 2 * std::numbers::pi);
    if (a < 0) a += 2 * std::numbers::pi;
    const double uprightAngle = std::abs(a - std::numbers::pi) * 180 / std::numbers::pi < kUprightSnapDegrees ? 0 : angle;

    double sx;
    double sy;
    // While zooming is allowed the locked scale follows the shown one, so turning the lock on
    // freezes what is on screen. This method therefore writes state even when it is called just to
    // measure bounds.
    if (multitouchZoomAllowed()) {
        sx = snappedScale;
        sy = snappedScale;
        m_lockedScale = {snappedScale, snappedScale};
    } else {
        sx = m_lockedScale.x;
        sy = m_lockedScale.y;
    }
    if (flip) sy = -sy;

    double rotation;
    if (multitouchRotationAllowed()) {
        rotation = uprightAngle;
        m_lockedAngle = float(uprightAngle);
    } else {
        rotation = m_lockedAngle;
    }

    // p -> P' + diag(sx, sy) * R(rotation) * (p - C), P' with y flipped inside the frame.
    const double screenY = flip ? frameSize().height - screenPivot.y : screenPivot.y;
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    const double a11 = sx * c, a12 = -sx * s, a21 = sy * s, a22 = sy * c;
    // QTransform computes x' = m11 * x + m21 * y + dx and takes m12 before m21, hence a21 before
    // a12. The translation makes the canvas pivot land on the screen pivot.
    return QTransform(a11, a21, a12, a22, screenPivot.x - a11 * canvasPivot.x - a12 * canvasPivot.y,
                      screenY - a21 * canvasPivot.x - a22 * canvasPivot.y);
}

// The two transforms differ only in the direction of y: the flipped one gives frame height - y.
// m_canvasTransform is updated even without an active canvas, since choosing a pivot maps points
// through it.
void TLCanvasNavigation::updateCanvasTransform()
{
    m_canvasTransform =
        calculateCanvasTransformWithScreenPPWithCanvasPPScaleAngleFlip(m_screenPivotPoint, m_canvasPivotPoint, m_canvasScale, m_canvasAngle, false);
    const QTransform viewTransform =
        calculateCanvasTransformWithScreenPPWithCanvasPPScaleAngleFlip(m_screenPivotPoint, m_canvasPivotPoint, m_canvasScale, m_canvasAngle, true);
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) {
        canvas->setCanvasTransformDOC(viewTransform);
        canvas->setCanvasTransform(m_canvasTransform);
    }
    if (m_transformUpdated) m_transformUpdated();
}

void TLCanvasNavigation::apply()
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (canvas) canvas->startCanvasTransform();
    updateCanvasTransform();
    if (canvas) canvas->finishCanvasTransform();
}

void TLCanvasNavigation::applyWithoutSnapping()
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (canvas) canvas->startCanvasTransform();
    // A picture fitted at zoom 0.97 would otherwise be shown at 100 % and eat into its margin. The
    // flag is up during the update callback too; snapping to upright still applies.
    m_snapScaleTo100Disabled = true;
    updateCanvasTransform();
    m_snapScaleTo100Disabled = false;
    if (canvas) canvas->finishCanvasTransform();
}

// ---------------------------------------------------------------------------------------------
// Queries

TavRect TLCanvasNavigation::getVisibleCanvasFrame() const
{
    if (!m_canvasView) return TavRect::zero();
    // A top-level view has no frame origin inside a parent.
    const QPoint origin = m_canvasView->isWindow() ? QPoint() : m_canvasView->pos();
    // Grows the view on both sides by its offset in the parent, so the strip the rulers take
    // counts as visible and the centre stays the view's own. A view of 782 x 561 at (18, 18) gives
    // origin (-18, -18) and size 818 x 597.
    return {double(-origin.x()), double(-origin.y()), double(m_canvasView->width() + 2 * origin.x()),
            double(m_canvasView->height() + 2 * origin.y())};
}

bool TLCanvasNavigation::documentFullyVisibleX() const
{
    const TavRect visible = getVisibleCanvasFrame();
    const TavRect bounds = pictureBounds();
    return visible.minX() <= bounds.minX() && visible.maxX() >= bounds.maxX();
}

bool TLCanvasNavigation::documentFullyVisibleY() const
{
    const TavRect visible = getVisibleCanvasFrame();
    const TavRect bounds = pictureBounds();
    return visible.minY() <= bounds.minY() && visible.maxY() >= bounds.maxY();
}

float TLCanvasNavigation::minCanvasScale() const
{
    const float fraction = m_allowSmallZoom ? kSmallMinScaleFraction : kMinScaleFraction;
    const TavRect visible = getVisibleCanvasFrame();
    const TavSize size = imageSize();
    const float b = backingScaleFactor();
    if (size.width <= 0 || size.height <= 0) return 1 / b;
    // The picture may shrink until its relatively longer side covers this fraction of the frame:
    // for 2000 x 1000 in 1000 x 800, min(0.025, 0.04) = 0.025. The cap at 1 / b below keeps 100 %
    // reachable for tiny pictures.
    double m = std::min(fraction * visible.size.width / size.width, fraction * visible.size.height / size.height);
    m = std::min(m, 1.0 / b);
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    const int resolution = image ? image->properties()->integerForKey(QStringLiteral("resolution")) : 0;
    if (resolution <= 0 || !canvas) return float(m);
    // The ratio of the resolutions can lower the minimum further: 72 on screen against 300 in the
    // picture, at a factor of 2, gives 0.12.
    return float(std::min(canvas->screenResolution() / resolution / b, m));
}

// One unit of picture size grows to at most a quarter of the frame's shorter side: 1000 x 800
// allows a scale of 200.
float TLCanvasNavigation::maxCanvasScale() const
{
    const TavRect visible = getVisibleCanvasFrame();
    return float(kMaxScaleFraction * std::min(visible.size.width, visible.size.height));
}

float TLCanvasNavigation::clampedScale(float scale) const
{
    const float minimum = minCanvasScale();
    // The minimum is tested first, so it wins should the two limits cross.
    if (scale < minimum) return minimum;
    return std::min(scale, maxCanvasScale());
}

float TLCanvasNavigation::scaleWithMargin(bool fit) const
{
    const TavRect visible = getVisibleCanvasFrame();
    const TavSize size = imageSize();
    if (size.width <= 0 || size.height <= 0) return clampedScale(1);
    const float pictureAspect = float(size.width / size.height);
    const float viewAspect = float(visible.size.width / visible.size.height);
    // Fit follows the picture's relatively longer side, fill the other. For 2000 x 1000 in 1000 x
    // 800, fit gives (1000 - 80) / 2000 = 0.46 and fill (800 - 80) / 1000 = 0.72. A frame side
    // under 80 gives a negative scale, which the clamp lifts to the minimum.
    const bool byWidth = fit ? pictureAspect > viewAspect : viewAspect > pictureAspect;
    const float scale = byWidth ? float((visible.size.width - kFitMargin) / size.width) : float((visible.size.height - kFitMargin) / size.height);
    return clampedScale(scale);
}

float TLCanvasNavigation::canvasScaleForScaleToFit() const { return scaleWithMargin(true); }

float TLCanvasNavigation::canvasScaleForScaleToFill() const { return scaleWithMargin(false); }

// These are zooms, not scales, and must stay in ascending order for the two searches below.
const QList<float>& TLCanvasNavigation::snappedScales()
{
    static const QList<float> scales{0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.08f, 0.1f, 0.2f, 0.25f, 0.33f, 0.5f, 0.66f, 0.75f,
                                     1.0f,  2.0f,  3.0f,  4.0f,  5.0f,  6.0f,  8.0f,  10.0f, 20.0f, 40.0f, 80.0f, 160.0f, 320.0f, 640.0f};
    return scales;
}

// The comparison is strict, so a zoom on a step moves on: 0.5 gives 0.66. From 640 upwards the
// result stays 640.
float TLCanvasNavigation::nextSnappedScaleForScale(float zoom)
{
    const QList<float>& scales = snappedScales();
    const auto next = std::find_if(scales.begin(), scales.end(), [zoom](float step) { return step > zoom; });
    return next == scales.end() ? scales.last() : *next;
}

float TLCanvasNavigation::previousSnappedScaleForScale(float zoom)
{
    const QList<float>& scales = snappedScales();
    // The first step is reached only by zooming in from below it.
    for (qsizetype i = scales.size() - 1; i >= 1; --i) {
        if (scales[i] < zoom) return scales[i];
    }
    return scales[1];
}

// Rounds away from zero to a multiple of the step, which is 15 degrees in radians: 0.3 gives about
// 0.524 and -0.3 about -0.524. rotateLeft and rotateRight rely on this direction.
float TLCanvasNavigation::snappedAngle(float angle)
{
    float snapped = 0;
    if (angle > 0) {
        while (angle > snapped) snapped += kRotationStep;
    } else {
        while (snapped > angle) snapped -= kRotationStep;
    }
    return snapped;
}

bool TLCanvasNavigation::isCloseToZoom100() const
{
    // Tests the requested scale, so a zoom of 0.97 that merely snaps to 100 % does not count. At a
    // factor of 2 the range is 0.4975 to 0.5025.
    const float scale100 = 1 / backingScaleFactor();
    return 0.995f * scale100 < m_canvasScale && m_canvasScale < 1.005f * scale100 && -kNearTolerance < m_canvasAngle &&
           m_canvasAngle < kNearTolerance;
}

bool TLCanvasNavigation::isCloseToZoomFit() const
{
    const float scaleFit = canvasScaleForScaleToFit();
    return 0.995f * scaleFit < m_canvasScale && m_canvasScale < 1.005f * scaleFit && -kNearTolerance < m_canvasAngle &&
           m_canvasAngle < kNearTolerance;
}

bool TLCanvasNavigation::multitouchZoomAllowed() const
{
    // A locked scale of zero means none has been taken yet. Zooming is then allowed even under the
    // lock, or the transform would collapse to nothing.
    return (m_lockedScale.x == 0 && m_lockedScale.y == 0) || !TLSettings::boolForKey(TLSettingViewLockZoomKey);
}

bool TLCanvasNavigation::multitouchRotationAllowed() const { return !TLSettings::boolForKey(TLSettingViewLockRotationKey); }

bool TLCanvasNavigation::useMultitouchRotationThreshold() { return TLSettings::boolForKey(TLSettingViewRotationThresholdKey); }

// ---------------------------------------------------------------------------------------------
// Pivot choice and keep-in-view

void TLCanvasNavigation::setPreviousPair()
{
    m_prevCanvasPivotPoint = m_canvasPivotPoint;
    m_prevScreenPivotPoint = m_screenPivotPoint;
}

// Call this after the transform is applied: setPivotPointToSmartCenter compares with the transform
// kept here to tell whether the view has moved since.
void TLCanvasNavigation::rememberSmartPivot()
{
    m_smartPivotCanvasTransform = m_canvasTransform;
    m_smartCanvasPivotPoint = m_canvasPivotPoint;
}

void TLCanvasNavigation::setPivotPointToCanvasCenter()
{
    const TavSize size = imageSize();
    m_canvasPivotPoint = {size.width / 2, size.height / 2};
    m_screenPivotPoint = map(m_canvasTransform, m_canvasPivotPoint);
    setPreviousPair();
}

void TLCanvasNavigation::setPivotPointToScreenContentCenter()
{
    const TavSize frame = frameSize();
    const TavRect bounds = pictureBounds();
    const double left = std::max(0.0, bounds.minX());
    const double right = std::min(frame.width, bounds.maxX());
    const double top = std::max(0.0, bounds.minY());
    const double bottom = std::min(frame.height, bounds.maxY());
    // The middle of the part of the picture inside the frame: in a frame 800 wide, a picture from
    // -200 to 600 gives (0 + 600) / 2 = 300.
    m_screenPivotPoint = {(left + right) / 2, (top + bottom) / 2};
    m_canvasPivotPoint = map(m_canvasTransform.inverted(), m_screenPivotPoint);
    setPreviousPair();
}

void TLCanvasNavigation::setPivotPointToScreenCenter()
{
    const TavSize frame = frameSize();
    m_screenPivotPoint = {frame.width / 2, frame.height / 2};
    m_canvasPivotPoint = map(m_canvasTransform.inverted(), m_screenPivotPoint);
    setPreviousPair();
}

void TLCanvasNavigation::setPivotPointToSmartCenter(bool horizontalOnly)
{
    // Nothing moved the view since the last command: keep its pivot instead of drifting.
    if (m_canvasTransform == m_smartPivotCanvasTransform) {
        m_canvasPivotPoint = m_smartCanvasPivotPoint;
        m_screenPivotPoint = map(m_canvasTransform, m_canvasPivotPoint);
        return;
    }
    if (horizontalOnly ? documentFullyVisibleX() : documentFullyVisible()) {
        setPivotPointToCanvasCenter();
    } else {
        setPivotPointToScreenContentCenter();
    }
}

// Measures where the picture would land with the current scale and angle but the previous pivots,
// that is, before a keep-in-view shift.
TavRect TLCanvasNavigation::pictureBoundsAtPreviousPair()
{
    return pictureBoundsUnder(
        calculateCanvasTransformWithScreenPPWithCanvasPPScaleAngleFlip(m_prevScreenPivotPoint, m_prevCanvasPivotPoint, m_canvasScale, m_canvasAngle, false));
}

// Per axis, keeps the near edge within 60 % of the frame and the far edge beyond 40 %. In a width
// of 800, a left edge at 500 moves the pivot back by 20, and a right edge at 300 moves it on by
// 20. Within the limits the screen pivot is left untouched, so callers must first make it equal to
// the previous one.
void TLCanvasNavigation::showAtLeastHalf()
{
    const TavRect bounds = pictureBoundsAtPreviousPair();
    const TavSize frame = frameSize();
    const auto keep = [](double pivot, double extent, float minEdge, float maxEdge, double& result) {
        const float high = kKeepInViewHigh * float(extent);
        const float low = kKeepInViewLow * float(extent);
        if (minEdge > high) {
            result = pivot - (minEdge - high);
        } else if (low > maxEdge) {
            result = pivot + (low - maxEdge);
        }
    };
    keep(m_prevScreenPivotPoint.x, frame.width, float(bounds.minX()), float(bounds.maxX()), m_screenPivotPoint.x);
    keep(m_prevScreenPivotPoint.y, frame.height, float(bounds.minY()), float(bounds.maxY()), m_screenPivotPoint.y);
}

void TLCanvasNavigation::snapToCenterX()
{
    m_canvasPivotPoint.x = imageSize().width / 2;
    m_screenPivotPoint.x = centreOf(getVisibleCanvasFrame()).x;
}

void TLCanvasNavigation::snapToCenterY()
{
    m_canvasPivotPoint.y = imageSize().height / 2;
    m_screenPivotPoint.y = centreOf(getVisibleCanvasFrame()).y;
}

void TLCanvasNavigation::snapToCenter()
{
    snapToCenterX();
    snapToCenterY();
}

namespace {
// The screen pivot that closes a gap between the picture's near edge and the start of the visible
// frame, else between its far edge and the frame's end; the pivot as it was when there is none.
double closeGap(double pivot, float minEdge, double maxEdge, double extent)
{
    // The near gap wins: with pivot 100, a near edge at 30 gives 70. Without one, a far edge at
    // 700 in an extent of 800 gives 200.
    if (minEdge > 0) return pivot - minEdge;
    if (extent > maxEdge) return extent - maxEdge + pivot;
    return pivot;
}
}  // namespace

void TLCanvasNavigation::snapToLeftOrRightMargin()
{
    const TavRect bounds = pictureBoundsAtPreviousPair();
    m_screenPivotPoint.x = closeGap(m_prevScreenPivotPoint.x, float(bounds.minX()), bounds.maxX(), getVisibleCanvasFrame().size.width);
}

void TLCanvasNavigation::snapToTopOrBottomMargin()
{
    const TavRect bounds = pictureBoundsAtPreviousPair();
    m_screenPivotPoint.y = closeGap(m_prevScreenPivotPoint.y, float(bounds.minY()), bounds.maxY(), getVisibleCanvasFrame().size.height);
}

void TLCanvasNavigation::storeView(StoredView& view)
{
    view = {m_canvasPivotPoint, m_canvasScale, m_canvasAngle, true};
}

// The screen pivot is not part of a stored view, so the stored canvas pivot lands wherever the
// screen pivot is now: at the frame's centre right after scaleTo100 or scaleToFit. The locked
// values are set too, so that the view returns even under a lock.
void TLCanvasNavigation::restoreView(const StoredView& view)
{
    if (!view.stored) return;
    m_canvasScale = view.canvasScale;
    m_canvasPivotPoint = view.canvasPivotPoint;
    m_canvasAngle = view.canvasAngle;
    m_lockedAngle = m_canvasAngle;
    m_lockedScale = {m_canvasScale, m_canvasScale};
    apply();
}

void TLCanvasNavigation::storeNotZoom100() { storeView(m_notZoom100); }
void TLCanvasNavigation::storeNotZoomFit() { storeView(m_notZoomFit); }
void TLCanvasNavigation::restoreNotZoom100() { restoreView(m_notZoom100); }
void TLCanvasNavigation::restoreNotZoomFit() { restoreView(m_notZoomFit); }

// ---------------------------------------------------------------------------------------------
// Zooming

void TLCanvasNavigation::magnifyTo(float scale)
{
    m_canvasScale = scale;
    // Restarting from the previous pair keeps the last step's keep-in-view shift from carrying
    // over into this one.
    m_canvasPivotPoint = m_prevCanvasPivotPoint;
    m_screenPivotPoint = m_prevScreenPivotPoint;
    if (!m_snapToCenterOrEdges) showAtLeastHalf();
    // Under the zoom lock the transform reads this value, so without it a zoom command would
    // change nothing on screen.
    m_lockedScale = {scale, scale};
    apply();
}

// Multiplies the requested scale, not the shown one. Three steps of 2 % from 100 % thus reach
// 1.061 and leave the snap range; taken from the shown scale, each would fall back to 100 %.
void TLCanvasNavigation::magnifyBy(float factor) { magnifyTo(clampedScale(m_canvasScale * factor)); }

void TLCanvasNavigation::scaleTo(float zoom)
{
    if (!hasImage()) return;
    setPivotPointToSmartCenter(false);
    const float scale = zoom / backingScaleFactor();
    magnifyTo(clampedScale(scale));
    rememberSmartPivot();
}

void TLCanvasNavigation::scaleBy(float factor)
{
    if (!hasImage()) return;
    setPivotPointToSmartCenter(false);
    magnifyBy(factor);
    rememberSmartPivot();
}

float TLCanvasNavigation::shownZoom() const
{
    // m11 and m21 are the scale times cos and -sin of the angle, so their length is the scale at
    // any rotation. Snapping is included: zooming in from a requested 0.97, shown as 1, goes to 2.
    return backingScaleFactor() * float(std::hypot(m_canvasTransform.m11(), m_canvasTransform.m21()));
}

void TLCanvasNavigation::zoomIn() { scaleTo(nextSnappedScaleForScale(shownZoom())); }

void TLCanvasNavigation::zoomOut() { scaleTo(previousSnappedScaleForScale(shownZoom())); }

// Sets the state and leaves applying it to the caller, who chooses whether snapping is on. Setting
// the locked values lets these commands work under both locks.
void TLCanvasNavigation::showUprightAtScale(float scale)
{
    m_canvasScale = scale;
    const TavSize size = imageSize();
    m_canvasPivotPoint = {size.width / 2, size.height / 2};
    m_screenPivotPoint = centreOf(getVisibleCanvasFrame());
    m_canvasAngle = 0;
    m_lockedAngle = 0;
    m_lockedScale = {m_canvasScale, m_canvasScale};
}

void TLCanvasNavigation::scaleTo100()
{
    if (!hasImage()) return;
    showUprightAtScale(1 / backingScaleFactor());
    apply();
}

void TLCanvasNavigation::scaleToFit()
{
    if (!hasImage()) return;
    showUprightAtScale(canvasScaleForScaleToFit());
    applyWithoutSnapping();
}

void TLCanvasNavigation::scaleToFill()
{
    if (!hasImage()) return;
    showUprightAtScale(canvasScaleForScaleToFill());
    applyWithoutSnapping();
}

void TLCanvasNavigation::centerInFrame()
{
    if (!hasImage()) return;
    // The limits depend on the frame and the picture, so a scale that was valid earlier may now
    // lie outside them.
    m_canvasScale = clampedScale(m_canvasScale);
    const TavSize size = imageSize();
    m_canvasPivotPoint = {size.width / 2, size.height / 2};
    m_screenPivotPoint = centreOf(getVisibleCanvasFrame());
    applyWithoutSnapping();
}

void TLCanvasNavigation::switchToOrFromStoredView(bool close, StoredView& view, void (TLCanvasNavigation::*command)())
{
    if (close) {
        restoreView(view);
        return;
    }
    // Must come before the command, which overwrites pivot, scale and angle. If nothing moves in
    // between, the next call finds the view close and returns to this one.
    storeView(view);
    (this->*command)();
}

void TLCanvasNavigation::switchToOrFromZoom100()
{
    if (!hasImage()) return;
    switchToOrFromStoredView(isCloseToZoom100(), m_notZoom100, &TLCanvasNavigation::scaleTo100);
}

void TLCanvasNavigation::switchToOrFromZoomFit()
{
    if (!hasImage()) return;
    switchToOrFromStoredView(isCloseToZoomFit(), m_notZoomFit, &TLCanvasNavigation::scaleToFit);
}

// ---------------------------------------------------------------------------------------------
// Rotating and mirroring

void TLCanvasNavigation::rotateTo(float angle)
{
    m_canvasAngle = angle;
    m_canvasPivotPoint = m_prevCanvasPivotPoint;
    m_screenPivotPoint = m_prevScreenPivotPoint;
    if (!m_snapToCenterOrEdges) showAtLeastHalf();
    m_lockedAngle = m_canvasAngle;
    apply();
}

// Adds to the requested angle, so small turns near upright add up until they pass 3 degrees,
// although the view shows upright meanwhile.
void TLCanvasNavigation::rotateBy(float delta) { rotateTo(m_canvasAngle + delta); }

void TLCanvasNavigation::rotateAroundScreenCenterTo(float angle)
{
    if (!hasImage()) return;
    m_canvasAngle = angle;
    setPivotPointToSmartCenter(false);
    rotateTo(angle);
    rememberSmartPivot();
}

void TLCanvasNavigation::rotateRight()
{
    const float snapped = snappedAngle(m_canvasAngle);
    // From 0.3 the rounded angle 0.524 already lies ahead and is taken; from -0.3 it is -0.524, so
    // a step is added to reach -0.262. An angle on a multiple moves one full step. rotateLeft does
    // the same the other way round.
    rotateAroundScreenCenterTo(m_canvasAngle < snapped ? snapped : snapped + kRotationStep);
}

void TLCanvasNavigation::rotateLeft()
{
    const float snapped = snappedAngle(m_canvasAngle);
    rotateAroundScreenCenterTo(snapped < m_canvasAngle ? snapped : snapped - kRotationStep);
}

void TLCanvasNavigation::resetRotation() { rotateAroundScreenCenterTo(0); }

void TLCanvasNavigation::mirror()
{
    if (!hasImage()) return;
    setPivotPointToSmartCenter(true);
    // A picture that fits across the view pivots on its own centre and keeps its angle; otherwise
    // the angle changes sign, since a mirrored turn runs the other way.
    if (documentFullyVisibleX()) {
        setPivotPointToCanvasCenter();
    } else {
        m_canvasAngle = -m_canvasAngle;
        m_lockedAngle = -m_lockedAngle;
    }
    // In a mirrored picture the point at x lies at width - x: of 1000, 300 becomes 700 and the
    // centre stays at 500. The screen pivot is kept, so the same detail stays under it.
    m_canvasPivotPoint.x = imageSize().width - m_canvasPivotPoint.x;
    applyWithoutSnapping();
    rememberSmartPivot();
}

// ---------------------------------------------------------------------------------------------
// Gestures

bool TLCanvasNavigation::gestureBeganOrEnded(const TavEvent& event)
{
    switch (event.phase()) {
    case TavInputEvent::kPhaseBegan:
        // The gesture's pivot stays at its starting point; every step recomputes from it.
        m_screenPivotPoint = {event.screenLocation().x, frameSize().height - event.screenLocation().y};
        m_canvasPivotPoint = map(m_canvasTransform.inverted(), m_screenPivotPoint);
        setPreviousPair();
        // Decided once at the start: a picture fully visible then skips the keep-in-view shift in
        // magnifyTo and rotateTo.
        m_snapToCenterOrEdges = documentFullyVisible();
        return true;
    case TavInputEvent::kPhaseEnded:
        if (documentFullyVisible()) apply();
        return true;
    default:
        return false;
    }
}

void TLCanvasNavigation::magnifyWithTavEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!event || !hasImage() || gestureBeganOrEnded(*event)) return;
    // 25 points to the right give a factor of 1.5, 25 to the left 0.5. From 50 to the left on, the
    // factor is 0 or negative and ends as the minimum scale. The lock is tested here because
    // magnifyTo overwrites the locked scale.
    if (multitouchZoomAllowed()) magnifyBy(float((event->screenLocation().x - event->prevScreenLocation().x) / kMagnifyTravel + 1));
}

void TLCanvasNavigation::rotateWithTavEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!event || !hasImage() || gestureBeganOrEnded(*event)) return;
    if (multitouchRotationAllowed()) rotateBy(float((event->screenLocation().x - event->prevScreenLocation().x) / kRotateTravel));
}

void TLCanvasNavigation::rotateWithPointerEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!event || !hasImage() || !multitouchRotationAllowed()) return;
    setPivotPointToScreenCenter();
    // The samples count y upwards, the pivot and the view's angle downwards: there an angle grows
    // clockwise, as the view turns for a growing angle.
    const double height = frameSize().height;
    const TavPoint pivot = m_screenPivotPoint;
    const auto angleAbout = [height, &pivot](const TavPoint& sample) { return std::atan2(height - sample.y - pivot.y, sample.x - pivot.x); };
    // std::atan2 jumps at half a turn: going from 179 to -179 degrees gives a raw difference of
    // -358, which std::remainder brings back to 2.
    const double swept = std::remainder(angleAbout(event->screenLocation()) - angleAbout(event->prevScreenLocation()), 2 * std::numbers::pi);
    rotateBy(float(swept));
}

void TLCanvasNavigation::offsetWithTavEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!event) return;
    offsetBy({event->screenLocation().x - event->prevScreenLocation().x, -(event->screenLocation().y - event->prevScreenLocation().y)});
}

void TLCanvasNavigation::offsetBy(const TavPoint& delta)
{
    if (!hasImage()) return;
    m_screenPivotPoint.x += delta.x;
    m_screenPivotPoint.y += delta.y;
    // Must come before showAtLeastHalf, which measures from the previous pair. The next pan starts
    // from the corrected screen pivot, so dragging past the limit builds up no backlog.
    setPreviousPair();
    showAtLeastHalf();
    apply();
}

void TLCanvasNavigation::offsetTo(const TavPoint& fraction)
{
    if (!hasImage() || documentFullyVisible()) return;
    const TavSize size = imageSize();
    // Brings the picture point at this fraction to the middle of the visible frame: 0.25 of a
    // width of 2000 is x = 500.
    m_canvasPivotPoint = {fraction.x * size.width, fraction.y * size.height};
    m_screenPivotPoint = centreOf(getVisibleCanvasFrame());
    apply();
}

// ---------------------------------------------------------------------------------------------
// Frame

void TLCanvasNavigation::windowWillStartLiveResize() { m_documentFullyVisibleBeforeLiveResize = documentFullyVisible(); }

void TLCanvasNavigation::canvasFrameDidChange()
{
    if (!hasImage()) return;
    // A shrinking frame may already cut the picture off by now, so the state noted in
    // windowWillStartLiveResize counts as well. That note covers one frame change and is then
    // cleared.
    if (documentFullyVisible() || m_documentFullyVisibleBeforeLiveResize) snapToCenter();
    m_documentFullyVisibleBeforeLiveResize = false;
    // Needed even when nothing was recentred, because the flipped transform depends on the frame's
    // height.
    apply();
}
