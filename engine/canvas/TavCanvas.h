#pragma once
// The canvas model of one document: the two transforms that place the picture in the canvas view
// (document space -> OpenGL space, and document space -> view space), the mirror flag, the
// screen's backing scale and the size of the OpenGL drawable. It converts between the spaces,
// announces redraws and changes of layers, content, frame and transform as notifications, and
// forwards the view commands to the canvas touch controller, which owns the pan, zoom and
// rotation state and computes the transforms. Main thread only.
//
// Spaces: document space is picture pixels, origin top-left, y down. View space is the canvas
// view's points, origin bottom-left, y up (pointer locations, helpers, rulers). OpenGL space is
// the same points with origin top-left, y down, which is also Qt's own widget space.
//
// When the mirror flag is on and a document is active, every conversion first flips the picture
// left to right inside its width.

#include "engine/canvas/TavCanvasDisplayInterface.h"
#include "engine/image/TavImageGuides.h"
#include "engine/layers/TavCanvasRequests.h"
#include "platform/TavGeometry.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <memory>
#include <optional>

class TavCanvasTouchControllerInterface;
class TavEvent;
class TavProcessingManager;

class TavCanvas : public TavImageGuidesScreen, public std::enable_shared_from_this<TavCanvas> {
public:
    static inline const QString TavCanvasTransformDidChange = QStringLiteral("TavCanvasTransformDidChange");
    static inline const QString TavCanvasTransformDidStartChanging = QStringLiteral("TavCanvasTransformDidStartChanging");
    static inline const QString TavCanvasTransformDidEndChanging = QStringLiteral("TavCanvasTransformDidEndChanging");
    static inline const QString TavCanvasFrameDidChange = QStringLiteral("TavCanvasFrameDidChange");
    static inline const QString& TavLayerDidStartModifying = TavCanvasRequests::TavLayerDidStartModifying;
    static inline const QString& TavLayerDidEndModifying = TavCanvasRequests::TavLayerDidEndModifying;

    // Identity transforms, the primary screen's scale factor, no view and no touch controller.
    static std::shared_ptr<TavCanvas> create();

    // The flip between Qt's widget space and view space (y_view = height - y_qt); it is its own
    // inverse.
    static TavPoint viewPointFromWidgetPoint(const TavPoint& point, double viewHeight);

    // --- Transforms and sizes ------------------------------------------------------------------
    const QTransform& canvasTransform() const override { return m_canvasTransform; }
    // Posts "TavCanvasTransformDidChange" on the default centre; set canvasTransformDOC first.
    void setCanvasTransform(const QTransform& transform);
    const QTransform& canvasTransformDOC() const { return m_canvasTransformDOC; }
    void setCanvasTransformDOC(const QTransform& transform) { m_canvasTransformDOC = transform; }
    QTransform mirroredCanvasTransformDOC() const;
    QTransform mirroredCanvasTransform() const;
    QTransform documentSpaceToScreenSpaceTransform() const { return mirroredCanvasTransformDOC(); }
    // Device pixels per document pixel.
    float canvasZoom() const;
    // The rotation of the stored (unmirrored) transform, radians.
    float canvasAngle() const;
    // The primary screen's density in device pixels per inch.
    double screenResolution() const;
    // The density from a screen's width in pixels and millimetres: 72 x scale factor when the
    // width in millimetres is not above 1 or the density falls outside (10, 1000).
    static double screenResolutionForScreen(double pixelsWide, double widthMillimetres, double scaleFactor);
    TavSize canvasSize() const;

    double scaleFactor() const override { return m_scaleFactor; }
    void setScaleFactor(double scaleFactor) { m_scaleFactor = scaleFactor; }
    const TavSize& openGLSize() const { return m_openGLSize; }
    void setOpenGLSize(const TavSize& size) { m_openGLSize = size; }
    // The display view; it registers itself when it loads.
    QWidget* canvasView() const { return m_canvasView; }
    void setCanvasView(QWidget* view) { m_canvasView = view; }
    const std::shared_ptr<TavCanvasTouchControllerInterface>& canvasTouchController() const { return m_canvasTouchController; }
    void setCanvasTouchController(std::shared_ptr<TavCanvasTouchControllerInterface> controller);
    bool mirror() const { return m_mirror; }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    // The manager whose processing pass the deferred full refresh waits for (the shared one).
    void setProcessingManager(std::shared_ptr<TavProcessingManager> manager) { m_processingManager = std::move(manager); }

    // --- Conversions ---------------------------------------------------------------------------
    TavPoint convertPointFromDocumentSpace(const TavPoint& point) const override;
    TavPoint convertPointToDocumentSpace(const TavPoint& point) const override;
    TavPoint convertPointFromDocumentSpaceToOpenGL(const TavPoint& point) const override;
    // Bounding boxes of the mapped rectangles.
    TavRect convertRectFromDocumentSpace(const TavRect& rect) const;
    TavRect convertRectToDocumentSpace(const TavRect& rect) const;
    TavPoint convertVectorFromDocumentSpace(const TavPoint& vector) const;
    TavPoint convertVectorToDocumentSpace(const TavPoint& vector) const;
    TavPoint convertVectorFromDocumentSpaceToOpenGL(const TavPoint& vector) const;
    QList<TavPoint> convertRectPointsFromDocumentSpace(const QList<TavPoint>& points) const override;
    QList<TavPoint> convertRectPointsFromDocumentSpaceToOpenGL(const QList<TavPoint>& points) const;
    TavSize convertSizeToDocumentSpace(const TavSize& size) const override;
    // The on-screen length of a horizontal document distance, in single precision.
    float convertDistanceFromDocumentSpace(float distance) const;
    TavPoint imageOriginInCanvasSpace() const;
    TavSize imageScaleInCanvasSpace() const;
    TavRect canvasRectInDocumentSpace() const;
    // The view grown by its own size on every side.
    TavRect biggerCanvasRectInDocumentSpace() const override;
    TavPoint screenCenterInDocumentSpace() const override;
    // Each coordinate rounded to the nearest integer, halves away from zero.
    static TavPoint snapPoint(const TavPoint& point);

    // --- View commands -------------------------------------------------------------------------
    void scaleTo(float zoom);
    void scaleTo100Percent();
    void scaleToFit();
    void scaleToFill();
    // The zoom that shows the picture at its printed size; nothing without an active image.
    void scaleToPrintSize();
    void zoomIn();
    void zoomOut();
    void rotateRight();
    void rotateLeft();
    void resetRotation();
    void switchToOrFromZoom100();
    void switchToOrFromZoomFit();
    void switchToOrFromZoomFill();
    void setMirror(bool mirror);
    void redrawCursor();
    void magnifyWithTavEvent(const std::shared_ptr<TavEvent>& event);
    void offsetWithTavEvent(const std::shared_ptr<TavEvent>& event);
    void rotateWithTavEvent(const std::shared_ptr<TavEvent>& event);
    void allowSmallZoom(bool allow);
    void prepareAntsForOpenGLDisplay(TavPointGroup& group);
    // Rebuilds the marching ants for a new zoom or rotation when the image has a selection.
    void refreshMarchingAntsIfNeeded();
    // The selection's ants are traced for the active document's canvas view (once per process).
    static void installAntsViewSource();

    // --- Requests and announcements (on the active document's centre) ------------------------
    void startCanvasTransform();
    void finishCanvasTransform();
    void startLayerModification();
    void layerModified();
    void finishLayerModification();
    void updateCanvasFrame();
    void updateLayerThumbnails();
    void updateCanvasContent();
    void updateCanvasContentSynchronously();
    void refresh();
    void refreshSynchronously();
    void fullRefresh();
    void fullRefreshSynchronously();

    // A synchronous full refresh, queued on the main event loop and retried there until no
    // processing pass runs (at most 1000 retries). The B form leaves breadcrumbs at each step.
    void fullRefreshSynchronouslyAsyncA();
    void fullRefreshSynchronouslyAsyncB();
    void fullRefreshSynchronouslyAsync2A();
    void fullRefreshSynchronouslyAsync2B();
    void fullRefreshSynchronouslyAsync2();
    bool fullRefreshSynchronouslyAsyncWaiting() const { return m_fullRefreshSynchronouslyAsyncWaiting; }
    int fullRefreshSynchronouslyAsyncRetryCount() const { return m_fullRefreshSynchronouslyAsyncRetryCount; }

private:
    TavCanvas() = default;
    void setDefaultValues();
    // Posts a notification without object on the active document's centre.
    static void postOnActiveCenter(const QString& name);
    // Runs fn on the main event loop's next turn, while this canvas lives.
    void queueOnMainLoop(void (TavCanvas::*fn)(), const QString& breadcrumb = {});
    // The width of the active image when the mirror applies, else nothing.
    std::optional<double> mirrorWidth() const;

    bool m_fullRefreshSynchronouslyAsyncWaiting = false;
    int m_fullRefreshSynchronouslyAsyncRetryCount = 0;
    bool m_active = false;
    bool m_mirror = false;
    std::shared_ptr<TavCanvasTouchControllerInterface> m_canvasTouchController;
    QPointer<QWidget> m_canvasView;
    double m_scaleFactor = 1;
    TavSize m_openGLSize;
    QTransform m_canvasTransform;
    QTransform m_canvasTransformDOC;
    std::shared_ptr<TavProcessingManager> m_processingManager;
};
