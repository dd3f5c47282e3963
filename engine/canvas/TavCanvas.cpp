/*
 * Holds the canvas transforms and converts points, vectors, rectangles and distances between
 * document, view and OpenGL space. Conversions for the view use the document transform and those
 * for OpenGL the canvas transform, both with the mirror flip put in front when it is on. Zoom and
 * rotation commands are passed to the touch controller and do nothing without one. Announcements
 * and layer requests go to the active document, whichever canvas sends them. A full refresh can
 * also be queued on the main loop, where it waits until processing is idle.
 */
#include "engine/canvas/TavCanvas.h"

#include "engine/canvas/TavCanvasTouchControllerInterface.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavSelectable.h"
#include "engine/layers/TavSelectionRenderer.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavGeomUtilities.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {
// Limits how often a deferred refresh is queued again while processing stays busy.
constexpr int kMaxDeferredRefreshRetries = 1000;
constexpr double kPointsPerInch = 72.0;
constexpr double kMillimetresPerInch = 25.4;

TavPoint mapPoint(const QTransform& transform, const TavPoint& point) { return TavPoint::fromQPointF(transform.map(point.toQPointF())); }

TavRect boundingBoxOfMappedRect(const QTransform& transform, const TavRect& rect)
{
    // A null rectangle comes back unchanged, since mapping it would give it a position it does not
    // have. Others are standardized first, so negative sizes are accepted. The result is the
    // upright box around the mapped corners: a 10 by 10 square turned by 45 degrees gives about
    // 14.1 by 14.1.
    if (rect.isNull()) return rect;
    return TavRect::fromQRectF(transform.mapRect(rect.standardized().toQRectF()));
}

TavPoint mapVector(const QTransform& transform, const TavPoint& vector)
{
    // Subtracting the mapped origin removes the translation. With a scale of 2 and a shift of 100
    // in x, the vector (3, 0) maps to 106 - 100 = 6.
    const TavPoint tip = mapPoint(transform, vector);
    const TavPoint origin = mapPoint(transform, TavPoint::zero());
    return {tip.x - origin.x, tip.y - origin.y};
}
}  // namespace

std::shared_ptr<TavCanvas> TavCanvas::create()
{
    std::shared_ptr<TavCanvas> canvas(new TavCanvas());
    canvas->setDefaultValues();
    installAntsViewSource();
    return canvas;
}

void TavCanvas::setDefaultValues()
{
    m_canvasTransform = QTransform();
    m_canvasTransformDOC = QTransform();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the factor is 1, so zoom and resolution can still be computed.
    m_scaleFactor = screen ? screen->devicePixelRatio() : 1.0;
}

// The flip is its own inverse, so the same call also turns a view point into a widget point: at
// height 100, y = 30 gives 70 and 70 gives 30.
TavPoint TavCanvas::viewPointFromWidgetPoint(const TavPoint& point, double viewHeight) { return {point.x, viewHeight - point.y}; }

// ---------------------------------------------------------------------------------------------
// Transforms and sizes

void TavCanvas::setCanvasTransform(const QTransform& transform)
{
    // Stored before the notification is posted, so observers that read the transform get the new
    // one. The document transform is a separate member and is not touched here.
    m_canvasTransform = transform;
    TavNotificationCenter::defaultCenter()->postNotificationName(TavCanvasTransformDidChange);
}

std::optional<double> TavCanvas::mirrorWidth() const
{
    // No value means that no flip is applied, either because the mirror is off or because no image
    // is active. The width comes from the active document's image.
    if (!m_mirror) return std::nullopt;
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return std::nullopt;
    return image->size().width;
}

QTransform TavCanvas::mirroredCanvasTransformDOC() const
{
    const auto width = mirrorWidth();
    // Qt composes left to right: the flip applies first.
    return width ? QTransform(-1, 0, 0, 1, *width, 0) * m_canvasTransformDOC : m_canvasTransformDOC;
}

QTransform TavCanvas::mirroredCanvasTransform() const
{
    const auto width = mirrorWidth();
    return width ? QTransform(-1, 0, 0, 1, *width, 0) * m_canvasTransform : m_canvasTransform;
}

float TavCanvas::canvasZoom() const
{
    const QTransform t = mirroredCanvasTransform();
    // The length of the pair (m11, m21) does not depend on rotation, and the mirror only changes
    // the sign of m11. The device pixel ratio turns points into screen pixels, so a transform
    // scale of 0.5 on a screen with ratio 2 is a zoom of 1.
    return float(std::sqrt(t.m11() * t.m11() + t.m21() * t.m21())) * float(m_scaleFactor);
}

// Uses the transform without the mirror, in radians. The flip negates m11, which would make an
// unrotated canvas read as half a turn.
float TavCanvas::canvasAngle() const { return float(std::atan2(m_canvasTransform.m12(), m_canvasTransform.m11())); }

double TavCanvas::screenResolutionForScreen(double pixelsWide, double widthMillimetres, double scaleFactor)
{
    // Screens may report no usable physical width, so tiny values go straight to the fallback.
    if (widthMillimetres > 1) {
        const double devicePixels = std::floor(std::max(0.0, pixelsWide * scaleFactor));
        // Pixels per inch from the physical width: 1440 points at factor 2 on a 300 mm screen are
        // 2880 / 300 * 25.4 = 243.84.
        const double density = devicePixels / widthMillimetres * kMillimetresPerInch;
        // A density outside 10 to 1000 is taken as a wrong physical size, and the fallback of 72
        // per point scale is used, which is 144 at factor 2.
        if (density > 10 && density < 1000) return density;
    }
    return scaleFactor * kPointsPerInch;
}

double TavCanvas::screenResolution() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return m_scaleFactor * kPointsPerInch;
    return screenResolutionForScreen(screen->geometry().width(), screen->physicalSize().width(), m_scaleFactor);
}

// Zero while no view is set; the visible document rectangles below are derived from this size.
TavSize TavCanvas::canvasSize() const { return m_canvasView ? TavSize::fromQSizeF(QSizeF(m_canvasView->size())) : TavSize::zero(); }

void TavCanvas::setCanvasTouchController(std::shared_ptr<TavCanvasTouchControllerInterface> controller)
{
    m_canvasTouchController = std::move(controller);
}

// ---------------------------------------------------------------------------------------------
// Conversions

TavPoint TavCanvas::convertPointFromDocumentSpace(const TavPoint& point) const { return mapPoint(mirroredCanvasTransformDOC(), point); }

TavPoint TavCanvas::convertPointToDocumentSpace(const TavPoint& point) const
{
    // QTransform::inverted() returns the identity for a transform that cannot be inverted, so a
    // degenerate canvas transform gives the point back unchanged and reports no error.
    return mapPoint(mirroredCanvasTransformDOC().inverted(), point);
}

TavPoint TavCanvas::convertPointFromDocumentSpaceToOpenGL(const TavPoint& point) const { return mapPoint(mirroredCanvasTransform(), point); }

TavRect TavCanvas::convertRectFromDocumentSpace(const TavRect& rect) const
{
    return boundingBoxOfMappedRect(mirroredCanvasTransformDOC(), rect);
}

TavRect TavCanvas::convertRectToDocumentSpace(const TavRect& rect) const
{
    // On a rotated canvas this is the box around the turned view, so it covers more of the
    // document than is visible. That suits deciding what to draw, not exact hit tests.
    return boundingBoxOfMappedRect(mirroredCanvasTransformDOC().inverted(), rect);
}

TavPoint TavCanvas::convertVectorFromDocumentSpace(const TavPoint& vector) const { return mapVector(mirroredCanvasTransformDOC(), vector); }

TavPoint TavCanvas::convertVectorToDocumentSpace(const TavPoint& vector) const
{
    return mapVector(mirroredCanvasTransformDOC().inverted(), vector);
}

TavPoint TavCanvas::convertVectorFromDocumentSpaceToOpenGL(const TavPoint& vector) const
{
    return mapVector(mirroredCanvasTransform(), vector);
}

QList<TavPoint> TavCanvas::convertRectPointsFromDocumentSpace(const QList<TavPoint>& points) const
{
    return TavPointsApplyAffineTransform(points, mirroredCanvasTransformDOC());
}

QList<TavPoint> TavCanvas::convertRectPointsFromDocumentSpaceToOpenGL(const QList<TavPoint>& points) const
{
    return TavPointsApplyAffineTransform(points, mirroredCanvasTransform());
}

TavSize TavCanvas::convertSizeToDocumentSpace(const TavSize& size) const
{
    // Goes through the rectangle conversion, so on a rotated canvas the result is the size of the
    // bounding box.
    return convertRectToDocumentSpace(TavRect(TavPoint::zero(), size)).size;
}

float TavCanvas::convertDistanceFromDocumentSpace(float distance) const
{
    // Measures the mapped length of a horizontal document segment, which relies on the same scale
    // in both directions. Translation cancels out and the result is not negative: at scale 2 a
    // distance of 5 gives 10 at any rotation.
    const QTransform m = mirroredCanvasTransformDOC();
    const TavPoint origin = mapPoint(m, TavPoint::zero());
    const TavPoint end = mapPoint(m, TavPoint(distance, 0));
    const float dx = float(origin.x) - float(end.x);
    const float dy = float(origin.y) - float(end.y);
    return std::sqrt(dx * dx + dy * dy);
}

TavPoint TavCanvas::imageOriginInCanvasSpace() const { return convertPointFromDocumentSpace(TavPoint::zero()); }

TavSize TavCanvas::imageScaleInCanvasSpace() const
{
    const TavPoint unitX = convertVectorFromDocumentSpace({1, 0});
    const TavPoint unitY = convertVectorFromDocumentSpace({0, 1});
    const double k = std::max({std::abs(unitX.x), std::abs(unitX.y), std::abs(unitY.x), std::abs(unitY.y)});
    return {k, k};
}

TavRect TavCanvas::canvasRectInDocumentSpace() const { return convertRectToDocumentSpace(TavRect(TavPoint::zero(), canvasSize())); }

TavRect TavCanvas::biggerCanvasRectInDocumentSpace() const
{
    const TavSize size = canvasSize();
    // Three views wide and high with the visible one in the middle. For an 800 by 600 view it
    // starts at (-800, -600) and measures 2400 by 1800, a full view of margin on each side.
    return convertRectToDocumentSpace(TavRect(-size.width, -size.height, 3 * size.width, 3 * size.height));
}

TavPoint TavCanvas::screenCenterInDocumentSpace() const
{
    return snapPoint(convertPointToDocumentSpace({m_openGLSize.width / 2, m_openGLSize.height / 2}));
}

// The guides convert through the active document's canvas.
namespace {
// The constant exists only so that the registration runs during static initialisation; the comma
// expression makes the call and then yields true. The active canvas is looked up at each query, so
// no canvas is kept alive.
const bool guidesScreenInstalled = (TavImageGuidesScreen::setActiveQuery([]() -> std::shared_ptr<const TavImageGuidesScreen> {
                                        return TavDocumentControllerInterface::currentActiveCanvas();
                                    }),
                                    true);
}  // namespace

// std::round sends halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
TavPoint TavCanvas::snapPoint(const TavPoint& point) { return {std::round(point.x), std::round(point.y)}; }

// ---------------------------------------------------------------------------------------------
// View commands

void TavCanvas::scaleTo(float zoom)
{
    if (m_canvasTouchController) m_canvasTouchController->scaleTo(zoom);
}

void TavCanvas::scaleTo100Percent() { scaleTo(1.0f); }

void TavCanvas::scaleToFit()
{
    if (m_canvasTouchController) m_canvasTouchController->scaleToFit();
}

void TavCanvas::scaleToFill()
{
    if (m_canvasTouchController) m_canvasTouchController->scaleToFill();
}

void TavCanvas::scaleToPrintSize()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    const int resolution = image->properties()->integerForKey(QStringLiteral("resolution"));
    // The zoom is screen density over document density, so an inch of the document covers an inch
    // of the screen: 144 over a resolution of 300 gives 0.48.
    scaleTo(float(screenResolution() / resolution));
    refreshMarchingAntsIfNeeded();
}

void TavCanvas::zoomIn()
{
    if (m_canvasTouchController) m_canvasTouchController->zoomIn();
    // Comes after the controller's change because the ants' view source reads the canvas
    // transform, and refreshing first would use the old one.
    refreshMarchingAntsIfNeeded();
}

void TavCanvas::zoomOut()
{
    if (m_canvasTouchController) m_canvasTouchController->zoomOut();
    refreshMarchingAntsIfNeeded();
}

void TavCanvas::rotateRight()
{
    if (m_canvasTouchController) m_canvasTouchController->rotateRight();
    refreshMarchingAntsIfNeeded();
}

void TavCanvas::rotateLeft()
{
    if (m_canvasTouchController) m_canvasTouchController->rotateLeft();
    refreshMarchingAntsIfNeeded();
}

void TavCanvas::resetRotation()
{
    if (m_canvasTouchController) m_canvasTouchController->resetRotation();
    refreshMarchingAntsIfNeeded();
}

void TavCanvas::switchToOrFromZoom100()
{
    // The controller answers whether it handled the switch. If it did not, the plain command runs;
    // without a controller that command has no effect either.
    if (!m_canvasTouchController || !m_canvasTouchController->switchToOrFromZoom100()) scaleTo(1.0f);
}

void TavCanvas::switchToOrFromZoomFit()
{
    if (!m_canvasTouchController || !m_canvasTouchController->switchToOrFromZoomFit()) scaleToFit();
}

void TavCanvas::switchToOrFromZoomFill()
{
    if (!m_canvasTouchController || !m_canvasTouchController->switchToOrFromZoomFill()) scaleToFill();
}

void TavCanvas::setMirror(bool mirror)
{
    // Set before the controller is told, so that conversions it makes in mirror() already see the
    // new state.
    m_mirror = mirror;
    if (m_canvasTouchController) m_canvasTouchController->mirror();
}

void TavCanvas::redrawCursor()
{
    if (m_canvasTouchController) m_canvasTouchController->redrawCursor();
}

void TavCanvas::magnifyWithTavEvent(const std::shared_ptr<TavEvent>& event)
{
    if (m_canvasTouchController) m_canvasTouchController->magnifyWithTavEvent(event);
}

void TavCanvas::offsetWithTavEvent(const std::shared_ptr<TavEvent>& event)
{
    if (m_canvasTouchController) m_canvasTouchController->offsetWithTavEvent(event);
}

void TavCanvas::rotateWithTavEvent(const std::shared_ptr<TavEvent>& event)
{
    if (m_canvasTouchController) m_canvasTouchController->rotateWithTavEvent(event);
}

void TavCanvas::allowSmallZoom(bool allow)
{
    if (m_canvasTouchController) m_canvasTouchController->allowSmallZoom(allow);
}

void TavCanvas::prepareAntsForOpenGLDisplay(TavPointGroup& group)
{
    // The view is a plain widget pointer, so the cast finds out whether it can display ants. A
    // missing view or one without the interface is skipped.
    if (auto* display = dynamic_cast<TavCanvasDisplayInterface*>(m_canvasView.data())) display->prepareAntsForOpenGLDisplay(group);
}

void TavCanvas::refreshMarchingAntsIfNeeded()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto select = image ? image->select() : nullptr;
    // A select object exists only when there is an image, so the image needs no second check.
    // Without a selection there are no ants to rebuild.
    if (select && select->hasSelection()) image->selectable()->updateMarchingAnts();
}

void TavCanvas::installAntsViewSource()
{
    static std::once_flag installed;
    // One source serves the whole process however many canvases are created. It asks for the
    // active canvas on each call, so it follows document switches and gives no view when none is
    // open.
    std::call_once(installed, [] {
        TavSelectionRenderer::setActiveViewSource([]() -> std::optional<TavSelectionRenderer::View> {
            const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
            if (!canvas) return std::nullopt;
            return TavSelectionRenderer::View{canvas->mirroredCanvasTransform(), canvas->openGLSize(), canvas->scaleFactor()};
        });
    });
}

// ---------------------------------------------------------------------------------------------
// Requests and announcements

void TavCanvas::postOnActiveCenter(const QString& name)
{
    // Goes to the active document's own centre, unlike the notification in setCanvasTransform,
    // which uses the default one. Without an active centre it is dropped.
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter()) center->postNotificationName(name);
}

void TavCanvas::startCanvasTransform() { postOnActiveCenter(TavCanvasTransformDidStartChanging); }
void TavCanvas::finishCanvasTransform() { postOnActiveCenter(TavCanvasTransformDidEndChanging); }
void TavCanvas::startLayerModification() { TavCanvasRequests::startLayerModification(); }
void TavCanvas::layerModified() { TavCanvasRequests::layerModified(); }
void TavCanvas::finishLayerModification() { TavCanvasRequests::finishLayerModification(); }

void TavCanvas::updateCanvasFrame()
{
    postOnActiveCenter(TavCanvasFrameDidChange);
    // A frame change is also announced as a transform that starts and ends at once, so observers
    // of the transform update for the new size even though no transform was set here.
    startCanvasTransform();
    finishCanvasTransform();
}

void TavCanvas::updateLayerThumbnails() { TavCanvasRequests::updateLayerThumbnails(); }
void TavCanvas::updateCanvasContent() { TavCanvasRequests::updateCanvasContent(); }
void TavCanvas::updateCanvasContentSynchronously() { TavCanvasRequests::updateCanvasContentSynchronously(); }
void TavCanvas::refresh() { TavCanvasRequests::refresh(); }
void TavCanvas::refreshSynchronously() { TavCanvasRequests::refreshSynchronously(); }
void TavCanvas::fullRefresh() { TavCanvasRequests::fullRefresh(); }
void TavCanvas::fullRefreshSynchronously() { TavCanvasRequests::fullRefreshSynchronously(); }

// ---------------------------------------------------------------------------------------------
// Deferred full refresh

void TavCanvas::queueOnMainLoop(void (TavCanvas::*fn)(), const QString& breadcrumb)
{
    // The queued call holds the canvas weakly: if the canvas is gone when the loop reaches it,
    // neither the breadcrumb nor the method runs. Queued delivery means that the method does not
    // run inside the caller, even on the main thread.
    const std::weak_ptr<TavCanvas> weakSelf = weak_from_this();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weakSelf, fn, breadcrumb] {
            const auto self = weakSelf.lock();
            if (!self) return;
            if (!breadcrumb.isEmpty()) TavBreadcrumbs::leave(breadcrumb);
            (self.get()->*fn)();
        },
        Qt::QueuedConnection);
}

void TavCanvas::fullRefreshSynchronouslyAsyncA()
{
    // While a call is waiting, further requests are absorbed by it, so a burst leads to one
    // refresh. Variant B shares this flag, so the two also absorb each other.
    if (m_fullRefreshSynchronouslyAsyncWaiting) return;
    m_fullRefreshSynchronouslyAsyncWaiting = true;
    queueOnMainLoop(&TavCanvas::fullRefreshSynchronouslyAsync2A);
}

void TavCanvas::fullRefreshSynchronouslyAsyncB()
{
    // Works as variant A does, but leaves a breadcrumb for both outcomes, which shows whether a
    // request was queued or absorbed.
    if (m_fullRefreshSynchronouslyAsyncWaiting) {
        TavBreadcrumbs::leave(QStringLiteral("fullRefreshSynchronouslyAsyncB return"));
        return;
    }
    TavBreadcrumbs::leave(QStringLiteral("fullRefreshSynchronouslyAsyncB ok"));
    m_fullRefreshSynchronouslyAsyncWaiting = true;
    queueOnMainLoop(&TavCanvas::fullRefreshSynchronouslyAsync2B, QStringLiteral("fullRefreshSynchronouslyAsyncB async"));
}

void TavCanvas::fullRefreshSynchronouslyAsync2A()
{
    TavBreadcrumbs::leave(QStringLiteral("fullRefreshSynchronouslyAsync2A"));
    fullRefreshSynchronouslyAsync2();
}

void TavCanvas::fullRefreshSynchronouslyAsync2B()
{
    TavBreadcrumbs::leave(QStringLiteral("fullRefreshSynchronouslyAsync2B"));
    fullRefreshSynchronouslyAsync2();
}

void TavCanvas::fullRefreshSynchronouslyAsync2()
{
    // Cleared before the refresh, so a request made while it runs is queued and not lost. It also
    // stays clear during retries, so a new request may queue a call of its own, and both then
    // count on the same retry counter.
    m_fullRefreshSynchronouslyAsyncWaiting = false;
    // The canvas's own processing manager decides when there is one, otherwise the shared
    // instance.
    const bool processing = m_processingManager ? m_processingManager->isProcessing() : TavProcessingManager::sharedInstance().isProcessing();
    if (!processing) {
        TavBreadcrumbs::leave(QStringLiteral("fullRefreshSynchronouslyAsync2 DO"));
        m_fullRefreshSynchronouslyAsyncRetryCount = 0;
        // The request goes to the active document's centre, whichever canvas makes it.
        fullRefreshSynchronously();
        return;
    }
    // Gives up after the first attempt and 1000 retries: the refresh is dropped, and the counter
    // goes back to zero so that the next request has its full allowance.
    if (m_fullRefreshSynchronouslyAsyncRetryCount >= kMaxDeferredRefreshRetries) {
        TavBreadcrumbs::leave(QStringLiteral("fullRefreshSynchronouslyAsync2 should never happen"));
        m_fullRefreshSynchronouslyAsyncRetryCount = 0;
        return;
    }
    ++m_fullRefreshSynchronouslyAsyncRetryCount;
    TavBreadcrumbs::leave(QStringLiteral("fullRefreshSynchronouslyAsync2 RETRY 1"));
    // Queues another attempt without waiting here, so the main loop can handle other events before
    // processing is checked again.
    queueOnMainLoop(&TavCanvas::fullRefreshSynchronouslyAsync2, QStringLiteral("fullRefreshSynchronouslyAsync2 RETRY 2"));
}
