/*
 * Builds the dock around the canvas (rulers, pointer markers, scrollers, status bar) and decides
 * when the document is drawn. Notifications become refresh requests: m_refresh says how much to
 * draw, m_process that tiles need processing first. displayLinkCallback then starts a processing
 * pass or draws one frame, and afterwards commits a finished stroke. While the canvas moves, quick
 * frames are put together from several mipmap levels; when the move ends, a full refresh follows
 * and the processing manager is told of the end after the next frame. The active image and canvas
 * are looked up at each use, so they may be null.
 */
#include "engine/canvasview/TLCanvas2Controller.h"

#include "engine/canvasview/TLCanvasDockLabels.h"
#include "engine/canvasview/TLCanvasDockView.h"
#include "engine/canvasview/TLCanvasTouchController.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvasview/TLMousePointerView.h"
#include "engine/canvasview/TLRulerView.h"
#include "engine/canvasview/TLStatusBarView.h"
#include "engine/canvas/TavCanvasToolDriver.h"
#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TLSettings.h"
#include "platform/TavClock.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavPerspectiveTransform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Mipmap levels run from 1, the finest, to this one. It ends the search in mipmapLevelForZoom and
// is where a fast frame starts.
constexpr int kCoarsestLevel = 4;
constexpr int kInfoLabelMargin = 4;
constexpr int kStatusBarMargin = 6;
// A dimension of 0 divides as this.
constexpr double kLeastDimension = 0.0001;
constexpr double kDefaultRefreshRate = 60;
constexpr double kMarchingAntsInterval = 0.1;

double tickInterval()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, or with a reported rate of 1 or less, the tick runs at 60 per second,
    // about 16.7 ms apart; this also keeps the division below away from zero.
    const double rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : kDefaultRefreshRate;
    return 1.0 / rate;
}

bool dictionaryFlag(const TavNotification* notification, const char* key)
{
    // No notification, or one without the key, reads as false, so callers may pass null.
    return notification && notification->objectDictionary().value(QLatin1String(key)).toBool();
}

TavCanvasToolDriver::Tool activeCanvasTool()
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    return tools ? tools->activeTool() : nullptr;
}

// Halves away from zero.
long roundedHalfAway(double value) { return std::lround(value); }

// Leaving the canvas hides the pointer markers. (The moves reach the dock from the application,
// which sees the pointer over the whole window.)
class PointerMarkerHider : public QObject {
public:
    PointerMarkerHider(QObject* parent, std::function<void()> left) : QObject(parent), m_left(std::move(left)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Leave) m_left();
        // The base class answers false, so the event still reaches the canvas view after the
        // markers are hidden.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_left;
};

}  // namespace

TLCanvasView* TLCanvas2Controller::canvasView() const { return m_canvasView; }

std::shared_ptr<TLCanvas2Controller> TLCanvas2Controller::createWithDocumentCenter(std::shared_ptr<TavNotificationCenter> documentCenter,
                                                                                   std::shared_ptr<TavProcessingManager> manager,
                                                                                   bool tickSource)
{
    // The set-up runs here and not in the constructor because loadView and initDisplayLink take
    // weak and shared references to the controller, which exist only once a shared pointer owns
    // it. loadView goes first: the timers and observers started afterwards reach into its widgets.
    std::shared_ptr<TLCanvas2Controller> controller(new TLCanvas2Controller);
    controller->m_documentCenter = std::move(documentCenter);
    controller->m_processingManager = std::move(manager);
    if (const auto image = TavDocumentControllerInterface::currentActiveImage()) {
        image->setColorProfileDelegate(controller);
        image->setPendingStrokeDelegate(controller);
    }
    controller->loadView();
    controller->initDisplayLink(tickSource);
    return controller;
}

TLCanvas2Controller::~TLCanvas2Controller() { cleanup(); }

void TLCanvas2Controller::loadView()
{
    // The canvas view takes all input; the display view fills it.
    auto* canvasView = new TLCanvasView;
    auto* displayView = new TLGLDisplayView(canvasView);
    auto* layout = new QGridLayout(canvasView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(displayView, 0, 0);
    canvasView->setDisplayView(displayView);
    canvasView->setFocusPolicy(Qt::StrongFocus);
    m_canvasView = canvasView;
    m_glDisplayView = displayView;

    auto* dockView = new TLCanvasDockView;
    m_dockView = dockView;
    m_topRuler = new TLRulerView(TLRulersView::Side::Top);
    m_leftRuler = new TLRulerView(TLRulersView::Side::Left);
    m_topMousePointer = new TLMousePointerView;
    m_leftMousePointer = new TLMousePointerView;
    m_unitView = new TLStatusBarView;
    m_verticalScroller = new TLScrollerView;
    m_horizontalScroller = new TLScrollerView;
    // makeStatusBar also fills m_labels, which initRulers needs below for the rulers' unit menus,
    // so the bar has to be built before the rulers are set up.
    dockView->setParts({canvasView, m_topRuler, m_leftRuler, m_topMousePointer, m_leftMousePointer, m_unitView, m_verticalScroller,
                        m_horizontalScroller, makeStatusBar()});
    setView(dockView);

    const std::weak_ptr<TLCanvas2Controller> weakSelf = weak_from_this();
    // The filter is a child of the canvas view and is deleted with it. It refers to the controller
    // weakly, so a Leave event that arrives after the controller is gone does nothing.
    canvasView->installEventFilter(new PointerMarkerHider(canvasView, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->m_topMousePointer->hide();
            self->m_leftMousePointer->hide();
        }
    }));
    initRulers();
    initPointers();
    initScrollers();
    updateToolDescription();
}

QWidget* TLCanvas2Controller::makeStatusBar()
{
    auto* bar = new TLStatusBarView;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(kStatusBarMargin, 0, kStatusBarMargin, 0);
    m_labels = TLCanvasDockLabels::makeInBar(bar);
    if (m_labels) {
        layout->addWidget(m_labels->zoomLabel());
        layout->addWidget(m_labels->sizeLabel());
    }
    auto* infoLabel = new QLabel(bar);
    infoLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A long hint is cut at the bar's end rather than squeezing the zoom and size labels, and
    // keeps the bar's height for its line.
    infoLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    infoLabel->setContentsMargins(kInfoLabelMargin, 0, kInfoLabelMargin, 0);
    infoLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (m_labels) infoLabel->setFont(m_labels->sizeLabel()->font());
    infoLabel->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 80%);"));
    infoLabel->hide();
    // The stretch of 1 gives the hint the width left over by the zoom and size labels.
    layout->addWidget(infoLabel, 1);
    m_infoLabel = infoLabel;
    return bar;
}

void TLCanvas2Controller::setInfoText(const QString& text)
{
    if (!m_infoLabel) return;
    // The format is set each time because updateToolDescription switches the same label to rich
    // text; without this, a later plain text containing markup would be interpreted.
    m_infoLabel->setTextFormat(Qt::PlainText);
    m_infoLabel->setText(text);
    m_infoLabel->setVisible(!text.isEmpty());
}

void TLCanvas2Controller::updateToolDescription()
{
    if (!m_infoLabel) return;
    const auto tool = activeCanvasTool();
    const TavCanvasToolDriver* driver = TavCanvasToolDriver::shared();
    const QString description = tool && driver ? driver->descriptionAttributedString(tool) : QString();
    if (description.isEmpty()) {
        setInfoText(QString());
    } else {
        m_infoLabel->setTextFormat(Qt::RichText);
        m_infoLabel->setText(TavModifierFlags::displayText(description));
        m_infoLabel->show();
    }
    // Paints at once instead of waiting for the event loop, so the new hint is visible even if the
    // main thread is busy next.
    m_infoLabel->repaint();
}

// --- Zoom and size labels -----------------------------------------------------------------------

QString TLCanvas2Controller::zoomTextForZoomAngle(float zoom, float angle)
{
    // In single precision, as the zoom is kept: 1.005 reads 101 %.
    QString text = QString::asprintf("%ld%%", roundedHalfAway(zoom * 100.0f));
    // The angle read in -180...180.
    double d = std::fmod(double(angle) + M_PI, 2 * M_PI);
    // fmod keeps the sign of its first operand, so a negative remainder gets a full turn added. An
    // angle of -270 degrees becomes -90 after the half turn is added, then 270, and reads as 90
    // once the half turn is taken off again.
    if (d < 0) d += 2 * M_PI;
    const long degrees = roundedHalfAway((d - M_PI) * 180 / M_PI);
    // An angle that rounds to 0 degrees is left out, so a view turned by 0.3 degrees shows just
    // its zoom.
    if (degrees != 0) text += QString::asprintf("  %ld\u00B0", degrees);
    return text;
}

QString TLCanvas2Controller::sizeTextForWidthHeightResolution(double width, double height, int resolution)
{
    return QString::asprintf("%.0f x %.0fpx @ %d ppi", width, height, resolution);
}

void TLCanvas2Controller::updateZoomAndSizeLabel()
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    const auto current = image();
    if (!m_labels || !canvas || !current) return;
    m_labels->setZoomText(zoomTextForZoomAngle(canvas->canvasZoom(), canvas->canvasAngle()));
    m_labels->setSizeText(sizeTextForWidthHeightResolution(current->size().width, current->size().height,
                                                           int(current->properties()->integerForKey(QStringLiteral("resolution")))));
}

void TLCanvas2Controller::imageParametersChanged(const TavNotification&)
{
    if (m_dockView) updateZoomAndSizeLabel();
}

// --- Rulers and pointer markers -----------------------------------------------------------------

void TLCanvas2Controller::initRulers()
{
    m_topRuler->setRulerOrientation(TLRulerView::kHorizontal);
    m_leftRuler->setRulerOrientation(TLRulerView::kVertical);
    const auto properties = TLSettings::sharedInstance().properties();
    if (const auto units = properties ? properties->propertyForKey(QStringLiteral("units")) : nullptr) {
        // The rulers' menus list the units of the option list.
        if (!units->dataObj()) units->setDataObj(TavPresetManager::sharedInstance().unitsContainer());
        units->setDefaultValue(float(TLSettings::integerForKey(TLSettingRulerUnitKey)));
    }
    if (m_labels)
        for (TLRulerView* ruler : {m_topRuler.data(), m_leftRuler.data()}) ruler->setMenu(m_labels->makeUnitMenuForRuler(ruler));
    // Takes up the stored choice; the call writes the same value back to the settings.
    updateRulersVisible(TLSettings::boolForKey(TLSettingRulersVisibleKey));
}

void TLCanvas2Controller::initPointers()
{
    m_topMousePointer->setPointerOrientation(TLMousePointerView::kVerticalLine);
    m_leftMousePointer->setPointerOrientation(TLMousePointerView::kHorizontalLine);
}

void TLCanvas2Controller::updateRulersVisible(bool visible)
{
    // Rulers, pointer markers and the unit view change together. The thickness of 0 below gives
    // their strip back to the canvas, and the choice is stored for the next initRulers.
    for (QWidget* part : {static_cast<QWidget*>(m_topRuler), static_cast<QWidget*>(m_leftRuler), m_unitView.data(),
                          static_cast<QWidget*>(m_topMousePointer), static_cast<QWidget*>(m_leftMousePointer)})
        part->setVisible(visible);
    m_dockView->setRulerThickness(visible ? TLCanvasDockView::kRulerThickness : 0);
    TLSettings::setBoolForKey(visible, TLSettingRulersVisibleKey);
}

// isHidden asks for each widget's own state, unlike isVisible, so rulers in a window that is not
// on the screen still count as shown.
bool TLCanvas2Controller::rulersHidden() const { return m_topRuler->isHidden() && m_leftRuler->isHidden(); }

void TLCanvas2Controller::updateRulers()
{
    // repaint draws immediately, where update would wait for the event loop;
    // canvasTransformChanged calls this just before it draws the canvas, so rulers and picture
    // move together.
    m_topRuler->repaint();
    m_leftRuler->repaint();
}

void TLCanvas2Controller::updateMousePointers(const QPointF& globalPosition)
{
    const TLCanvasTouchController* touch = touchController();
    if (!touch || !touch->mouseOnCanvas() || rulersHidden()) {
        m_topMousePointer->hide();
        m_leftMousePointer->hide();
        return;
    }
    m_topMousePointer->show();
    m_leftMousePointer->show();
    const QPointF p = m_dockView->mapFromGlobal(globalPosition);
    // Kept off the unit square in the rulers' corner.
    m_topMousePointer->updatePointerPosition({std::max(p.x(), double(m_topRuler->x())), p.y()});
    m_leftMousePointer->updatePointerPosition({p.x(), std::max(p.y(), double(m_leftRuler->y()))});
}

void TLCanvas2Controller::pointerMovedOverCanvas(const QPointF& globalPosition)
{
    updateMousePointers(globalPosition);
    const TLCanvasTouchController* touch = touchController();
    // With the whole document in view there is nothing to scroll, so the scrollers are not told of
    // the pointer and stay faded out.
    if (!touch || touch->navigation().documentFullyVisible()) return;
    m_verticalScroller->mouseMoved(globalPosition);
    m_horizontalScroller->mouseMoved(globalPosition);
}

// --- Overlay scrollers --------------------------------------------------------------------------

TLCanvasTouchController* TLCanvas2Controller::touchController()
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // Null without a canvas, or when its touch controller is of another type; callers test for
    // that. The pointer is borrowed from the canvas and is fetched again for each use rather than
    // kept.
    return canvas ? dynamic_cast<TLCanvasTouchController*>(canvas->canvasTouchController().get()) : nullptr;
}

void TLCanvas2Controller::initScrollers()
{
    m_verticalScroller->setScrollerOrientation(TLScrollerView::kVertical);
    m_horizontalScroller->setScrollerOrientation(TLScrollerView::kHorizontal);
    const std::weak_ptr<TLScrollerViewDelegate> delegate = std::static_pointer_cast<TLScrollerViewDelegate>(shared_from_this());
    m_verticalScroller->setDelegate(delegate);
    m_horizontalScroller->setDelegate(delegate);
}

void TLCanvas2Controller::updateScrollValueFromLocation()
{
    const TLCanvasTouchController* touch = touchController();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    const auto current = image();
    if (!touch || !canvas || !current) return;
    if (touch->navigation().documentFullyVisible()) {
        m_verticalScroller->fadeOut();
        m_horizontalScroller->fadeOut();
        return;
    }
    const TavRect visible = touch->navigation().getVisibleCanvasFrame();
    // The scrollers show where the middle of the view lies in the document, as a fraction of its
    // size: with a width of 1000 and the middle at x 250 the horizontal value is 0.25. An empty
    // dimension is replaced so that the division stays defined.
    const TavPoint centre = canvas->convertPointToDocumentSpace({visible.midX(), visible.midY()});
    const auto dimension = [](double length) { return length == 0 ? kLeastDimension : length; };
    m_verticalScroller->setFloatValue(float(centre.y / dimension(current->size().height)));
    m_horizontalScroller->setFloatValue(float(centre.x / dimension(current->size().width)));
}

// Turns the scrollers' values into an offset for the view: a vertical value of 0.25 is passed on
// as 0.75, the horizontal one unchanged.
void TLCanvas2Controller::locationFromScrollValue()
{
    // The vertical scroller reports its value from the bottom.
    if (TLCanvasTouchController* touch = touchController())
        touch->navigation().offsetTo({m_horizontalScroller->floatValue(), 1.0 - m_verticalScroller->floatValue()});
}

void TLCanvas2Controller::mouseDidEnteredScroller()
{
    m_verticalScroller->fadeIn();
    m_horizontalScroller->fadeIn();
}

// --- Brush-size preview -------------------------------------------------------------------------

void TLCanvas2Controller::showBrushPreviewAtX(double x)
{
    if (!m_dockView) return;
    // A preview left from an earlier call goes first, so there is at most one. The new label has
    // no picture yet; updateBrushPreview fills and places it around the x kept here.
    delete m_brushPreviewImageView.data();
    m_brushPreviewX = x;
    auto* preview = new QLabel(m_dockView);
    preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    preview->show();
    m_brushPreviewImageView = preview;
}

QRect TLCanvas2Controller::brushPreviewFrameForSizeXInHeight(const QSizeF& size, double x, double height)
{
    const double w = size.width();
    const double h = size.height();
    // Measured from the bottom: near the top, or centred when that would leave the view.
    const double fromBottom = std::max(height - h - kBrushPreviewTopMargin, (height - h) * 0.5);
    // Turns the distance from the bottom into a top edge for Qt. In a view 300 high, a picture 400
    // high gets -50 from the bottom and so a top of -50, running over equally at both ends.
    return QRectF(double(roundedHalfAway(x - w * 0.5)), height - fromBottom - h, w, h).toRect();
}

void TLCanvas2Controller::updateBrushPreview()
{
    const auto tool = activeCanvasTool();
    TavCanvasToolDriver* driver = TavCanvasToolDriver::shared();
    // Tools that neither need a brush nor force its cursor leave the preview as it is, and so does
    // a call made while no preview is up.
    if (!tool || !driver || !(driver->needsBrush(tool) || driver->forceBrushCursor(tool)) || !m_brushPreviewImageView) return;
    const TavBitmapImage image = driver->circleCursorImage(tool);
    QPixmap pixmap = QPixmap::fromImage(image.bitmap());
    // With the picture's own scale set, the pixmap covers the same size in points as the frame
    // computed from sizeInPoints below; otherwise a picture at scale 2 would be drawn twice as
    // large.
    pixmap.setDevicePixelRatio(image.scale());
    m_brushPreviewImageView->setPixmap(pixmap);
    m_brushPreviewImageView->setGeometry(brushPreviewFrameForSizeXInHeight(image.sizeInPoints(), m_brushPreviewX, m_dockView->height()));
}

void TLCanvas2Controller::hideBrushPreview()
{
    delete m_brushPreviewImageView.data();
    const auto tool = activeCanvasTool();
    if (TavCanvasToolDriver* driver = TavCanvasToolDriver::shared(); tool && driver) driver->prepare(tool);
}

void TLCanvas2Controller::initDisplayLink(bool tickSource)
{
    // Without a tick source no timer calls displayLinkCallback; it then runs from the synchronous
    // refreshes and at the end of processing passes. The marching ants' timer is started in both
    // cases.
    const std::weak_ptr<TLCanvas2Controller> weakSelf = weak_from_this();
    // A timer fires at most once per event-loop turn, so periods missed while the main thread
    // was busy merge into one tick.
    if (tickSource)
        m_tickTimer = TavTimerService::shared().scheduleTimer(tickInterval(), true, [weakSelf] {
            if (const auto self = weakSelf.lock()) self->displayLinkCallback();
        });
    // The screen's scale factor, taken once: the ants walk one point per step.
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // At scale 2 the ants step every 0.05 s instead of 0.1 s. Their pattern then has 16 steps
    // instead of 8, so one round takes 0.8 s at either scale.
    const double scale = canvas ? canvas->scaleFactor() : 1.0;
    m_marchingAntsTimer = TavTimerService::shared().scheduleTimer(kMarchingAntsInterval / scale, true, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->marchingAntsTimerAction();
    });
    observeNotifications();
}

void TLCanvas2Controller::observeNotifications()
{
    // Tool, selection, image parameter and transform changes come through the default centre. The
    // start and end of a transform, layer changes, strokes and refresh requests come through the
    // document's centre; without one, none of those are observed.
    const auto self = shared_from_this();
    const auto application = TavNotificationCenter::defaultCenter();
    application->addObserverSelectorNameObject(self, &TLCanvas2Controller::canvasTransformChanged, TavCanvas::TavCanvasTransformDidChange);
    application->addObserverSelectorNameObject(self, &TLCanvas2Controller::activeToolDidChange, TavActiveToolDidChange);
    application->addObserverSelectorNameObject(self, &TLCanvas2Controller::selectionChanged, TavSelectionDidChange);
    application->addObserverSelectorNameObject(self, &TLCanvas2Controller::imageParametersChanged, TavImageParametersDidChange);
    if (!m_documentCenter) return;
    auto& document = *m_documentCenter;
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::canvasTransformStartedChanging,
                                           TavCanvas::TavCanvasTransformDidStartChanging);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::canvasTransformEndedChanging,
                                           TavCanvas::TavCanvasTransformDidEndChanging);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::layerStartedModifying, TavCanvas::TavLayerDidStartModifying);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::layerEndedModifying, TavCanvas::TavLayerDidEndModifying);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::layerModified, TavLayerDidModify);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::canvasContentChanged, TavCanvasRequests::TavCanvasContentDidChange);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::strokeDidDraw, TavStrokeDidDraw);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::dirtyRefreshNotification, TavCanvasRequests::TavCanvasRefreshRequest);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::mirrorRequested, TavCanvasRequests::TavCanvasMirrorRequest);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::scaleToFitRequested, TavCanvasRequests::TavCanvasScaleToFitRequest);
    document.addObserverSelectorNameObject(self, &TLCanvas2Controller::scaleToFillRequested, TavCanvasRequests::TavCanvasScaleToFillRequest);
}

void TLCanvas2Controller::setEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    // The display view lets go of its tiles when the canvas is disabled. Enabling asks for no
    // refresh here, so the next request brings the picture back.
    if (!enabled) finalizeTiles();
}

void TLCanvas2Controller::cleanup()
{
    // A canvas move of this canvas ends with it: left running, it would refuse every later
    // gesture in the process (the processing manager is shared).
    if (m_fastLoQualityDisplay || m_transformEndsAfterRefresh) processingManager().canvasMovingEnded();
    // Both flags are cleared once the end of the move has been reported, so a second cleanup, such
    // as the destructor's after an explicit one, does not report it again.
    m_fastLoQualityDisplay = false;
    m_transformEndsAfterRefresh = false;
    finalizeTiles();
    m_tickTimer.reset();
    m_marchingAntsHiddenTimer.reset();
    m_marchingAntsTimer.reset();
    // A controller being destroyed is dropped by the centres on their own.
    if (const auto self = weak_from_this().lock()) {
        TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(self));
        if (m_documentCenter) m_documentCenter->removeObserver(TavObjectRef(self));
    }
}

TavProcessingManager& TLCanvas2Controller::processingManager() const
{
    // A controller created without a manager works with the shared one.
    return m_processingManager ? *m_processingManager : TavProcessingManager::sharedInstance();
}

std::shared_ptr<TavImage3> TLCanvas2Controller::image() const { return TavDocumentControllerInterface::currentActiveImage(); }

std::shared_ptr<TavTiledBuffer> TLCanvas2Controller::displayBufferInLevel(int level) const
{
    // Any missing link on the way (image, display node, buffer) gives null, which callers treat as
    // having no tiles.
    const auto current = image();
    const auto node = current ? current->displayNode() : nullptr;
    return node ? node->tiledBufferInLevel(level) : nullptr;
}

void TLCanvas2Controller::updateTilesVisibility() const
{
    const auto current = image();
    const auto node = current ? current->displayNode() : nullptr;
    if (node && node->mipmapBuffer()) node->mipmapBuffer()->updateTilesVisibility();
}

void TLCanvas2Controller::setFirstFrameHandler(std::function<void()> handler)
{
    // When a frame has been drawn already the handler runs at once; otherwise it waits for the
    // first frame and replaces a handler set before it.
    if (m_displayCount > 0 && handler) handler();
    else m_firstFrameHandler = std::move(handler);
}

// --- Refresh requests ---------------------------------------------------------------------------

void TLCanvas2Controller::raiseRefresh(int refresh) { m_refresh = std::max(m_refresh, refresh); }

void TLCanvas2Controller::fullRefresh()
{
    // raiseRefresh keeps the larger of the pending and the new value, so a smaller request that
    // arrives before the frame does not weaken a larger one.
    raiseRefresh(kFullRefresh);
    m_process = true;
}

void TLCanvas2Controller::asyncDirtyRefresh()
{
    raiseRefresh(kDirtyRefresh);
    m_process = true;
    // A value dragged on a control starts its pass as it is set: waiting for the tick would add
    // up to a frame to every step of the drag.
    if (m_enabled && !m_fastLoQualityDisplay && processingManager().hasControlGestureStarted()) startPendingPass();
}

void TLCanvas2Controller::syncFullRefresh()
{
    raiseRefresh(kFullRefresh);
    // A pass that is already running is not joined or repeated. The raised request stays in
    // m_refresh, and the next tick that may display draws it.
    if (processingManager().isProcessing()) return;
    processingManager().syncProcessDirtyVisible();
    // The tiles have just been processed. Left set, the flag would make displayLinkCallback start
    // another pass and return without drawing the frame this call is meant to produce.
    m_process = false;
    displayLinkCallback();
}

void TLCanvas2Controller::syncDirtyRefresh()
{
    raiseRefresh(kDirtyRefresh);
    processingManager().syncProcessDirtyVisible();
    // Cleared before the callback for the same reason as in syncFullRefresh: the frame is to be
    // drawn in this call, not after another pass.
    m_process = false;
    displayLinkCallback();
}

void TLCanvas2Controller::dirtyRefresh(const TavNotification* notification)
{
    const bool full = dictionaryFlag(notification, "full");
    const bool synchronously = dictionaryFlag(notification, "synchronously");
    // The two flags choose between four refreshes; without a notification both are false and the
    // asynchronous dirty refresh is taken.
    if (full && synchronously) syncFullRefresh();
    else if (full) fullRefresh();
    else if (synchronously) syncDirtyRefresh();
    else asyncDirtyRefresh();
}

// --- The tick -----------------------------------------------------------------------------------

bool TLCanvas2Controller::canDisplay(const TavImage3* image) const
{
    // A refusal loses nothing: m_refresh is reset only after a frame has been drawn, so a request
    // made during a live resize is drawn by a later tick.
    const bool resizing = m_canvasView && m_canvasView->isInLiveResize();
    return !m_processing && m_refresh != kNoRefresh && image && !m_displayLinkPaused && !resizing && m_glDisplayView
           && m_glDisplayView->isReady() && processingManager().canDisplay();
}

void TLCanvas2Controller::displayLinkCallback()
{
    // A disabled canvas draws nothing, but a stroke that has ended is still committed, so it does
    // not wait for the canvas to be enabled again.
    if (!m_enabled) {
        commitStroke();
        return;
    }
    // Processing goes before drawing: the tick ends here and the frame follows when the pass is
    // done. During a canvas move this branch is skipped, so frames go on with the tiles at hand
    // while the request stays pending.
    if (m_process && !m_fastLoQualityDisplay) {
        startPendingPass();
        if (!m_processing) commitStroke();
        return;
    }
    const auto current = image();
    if (!canDisplay(current.get())) {
        // Re-entered from inside a drawing pass: the outer tick commits.
        if (!m_processing) commitStroke();
        return;
    }
    TavProcessingManager& manager = processingManager();
    manager.displayingStarted();
    // Set for the whole of the drawing so that a nested callback is turned away by canDisplay and
    // does not start a frame inside this one.
    m_processing = true;
    m_glDisplayView->setWindowResizing(false);
    if (m_fastLoQualityDisplay) fastDisplay();
    else normalDisplay();
    m_processing = false;
    // Reset after the drawing, since both kinds of frame read m_refresh to choose their tiles and
    // to decide whether to clear the view.
    m_refresh = kNoRefresh;
    ++m_displayCount;
    // The handler is taken out of the member before it runs, so it is called once, and one that
    // sets another handler does not have it overwritten.
    if (m_firstFrameHandler) std::exchange(m_firstFrameHandler, {})();
    // The commit comes after the frame, so the stroke has been displayed before the image takes it
    // over.
    commitStroke();
    manager.displayingEnded();
    // The move is reported as ended after a frame has been drawn. The flag is cleared first, so a
    // callback reached from canvasMovingEnded does not report it twice.
    if (m_transformEndsAfterRefresh) {
        m_transformEndsAfterRefresh = false;
        manager.canvasMovingEnded();
    }
}

void TLCanvas2Controller::startPendingPass()
{
    // Cleared before the pass starts, so a request that arrives while it runs sets the flag again
    // and gets a pass of its own.
    m_process = false;
    // The frame the pass is for is drawn on the turn after its last tile, not a tick later; the
    // turn in between lets the pass's own completion return before the frame starts another one.
    const std::weak_ptr<TLCanvas2Controller> weakSelf = weak_from_this();
    processingManager().asyncProcessDirtyVisible([weakSelf] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weakSelf] {
                if (const auto self = weakSelf.lock()) self->displayLinkCallback();
            },
            Qt::QueuedConnection);
    });
}

void TLCanvas2Controller::commitStroke()
{
    if (!m_blitAfterRefresh) return;
    // The flag is cleared before the host is called, so a tick caused by the commit itself finds
    // nothing to commit.
    m_blitAfterRefresh = false;
    const std::weak_ptr<TavDrawable3> bound = std::exchange(m_pendingCommitDrawable, {});
    const auto current = image();
    const std::shared_ptr<TavDrawable3> active = current ? current->sessions().activeDrawable() : nullptr;
    // The image commits before it lets a drawable go, so the one that drew the stroke is still
    // the active one; a stroke is never committed into another drawable.
    const bool sameDrawable = !bound.owner_before(active) && !active.owner_before(bound);
    // owner_before compares ownership, not addresses, so a new drawable at the address of a freed
    // one does not match, while two empty pointers do. On a mismatch the commit is dropped for
    // good, as flag and drawable are already cleared.
    if (!sameDrawable) return;
    if (const auto host = m_strokeHost.lock()) host->activeDrawableDoBlit();
}

int TLCanvas2Controller::mipmapLevelForZoom(float zoom)
{
    int level = 1;
    // Each level halves the picture, so the zoom relative to it doubles. 1.0 stays at level 1; 0.5
    // goes to level 2; 0.3 passes 0.6 and ends at level 3 with 1.2; 0.05 stops at level 4,
    // although it has only reached 0.4.
    while (zoom < 0.64f && level < kCoarsestLevel) {
        ++level;
        zoom *= 2;
    }
    return level;
}

int TLCanvas2Controller::mipmapLevelForCurrentZoom() const
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    return mipmapLevelForZoom(canvas ? canvas->canvasZoom() : 1.0f);
}

void TLCanvas2Controller::normalDisplay()
{
    const int refresh = m_refresh;
    const auto current = image();
    // The image is used without a test here and in fastDisplay because canDisplay has just refused
    // a missing one.
    const auto buffer = displayBufferInLevel(current->mipmapLevel());
    finalizeTiles();
    const Storages tiles = buffer ? buffer->visibleStorages() : Storages();
    updateDisplayVariablesWithTiles(tiles);
    // A dirty refresh draws again only what changed since the last frame: a dab covers a few
    // thousand pixels, the view millions. Ants that come or go take the whole frame.
    const auto node = current->displayNode();
    const bool antsShown = marchingAntsShown();
    std::optional<TavRect> damage;
    // Without a value the whole frame is drawn. That covers full refreshes and a missing node as
    // well as a change in whether the ants are shown, since their old or new outline may lie
    // outside the damaged part.
    if (refresh == kDirtyRefresh && node && antsShown == m_marchingAntsShownInLastFrame) damage = node->damagedRect();
    TLGLDisplayView& view = *m_glDisplayView;
    view.prepareToDisplay(damage);
    if (refresh == kFullRefresh) view.clear();
    view.draw();
    // Drawn after the tiles so that the ants lie over the picture, and before display ends the
    // frame.
    drawMarchingAnts();
    view.display();
    view.finishDrawing();
    m_marchingAntsShownInLastFrame = antsShown;
    // A tile still waiting for its processing changes again: its damage stays for its frame.
    const bool shownAsProcessed = std::none_of(tiles.begin(), tiles.end(), [](const auto& tile) { return tile->dirty(); });
    // With no visible tiles none is waiting either, so the damage is cleared then too.
    if (node && shownAsProcessed) node->clearDamagedRect();
}

TLCanvas2Controller::Storages TLCanvas2Controller::storagesForFastDisplay(int level) const
{
    const auto buffer = displayBufferInLevel(level);
    if (!buffer) return {};
    // A frame that is not a full refresh takes just the visible tiles marked dirty, as the view is
    // not cleared for it.
    return m_refresh == kFullRefresh ? buffer->visibleStorages() : buffer->dirtyVisibleStorages();
}

void TLCanvas2Controller::fastDisplay()
{
    const auto current = image();
    const int level = current->mipmapLevel();
    // Comes before the loop because a tile of the coarsest level is drawn even when it is dirty or
    // was swapped out, so it should be loaded by then.
    unswapIfNecessaryForFastDisplay();
    finalizeTiles();
    TLGLDisplayView::Tiles tiles;
    // Coarsest first: finer tiles that are ready are drawn over the coarse picture.
    for (int l = kCoarsestLevel; l >= level; --l) {
        // The image's level is changed for each round because updateDisplayVariablesWithTiles
        // reads it to tell whether the tiles are the coarsest. At level 2 the rounds are 4, 3, 2;
        // the image's own level is put back after the frame.
        current->setMipmapLevel(l);
        updateDisplayVariablesWithTiles(storagesForFastDisplay(l));
        // Each round replaces the view's list, so its tiles are collected here and handed over
        // together after the loop.
        tiles += m_glDisplayView->drawTiles();
    }
    TLGLDisplayView& view = *m_glDisplayView;
    // The whole list before the frame starts, so that the corner pixels of every level's
    // neighbours are read with the engine work of the frame.
    view.setDrawTiles(tiles);
    view.prepareToDisplay();
    if (m_refresh == kFullRefresh) view.clear();
    view.draw();
    view.display();
    view.finishDrawing();
    current->setMipmapLevel(level);
    updateTilesVisibility();
}

void TLCanvas2Controller::unswapIfNecessaryForFastDisplay()
{
    const auto current = image();
    const int level = current->mipmapLevel();
    // GPU work needs the context to be current, and loading tiles into video memory is such work.
    TavGPUContext::useContext();
    updateTilesVisibility();
    // Only the coarsest level is forced onto the GPU; finer tiles show when they are there.
    for (const auto& tile : storagesForFastDisplay(std::max(level, kCoarsestLevel))) tile->loadToVRAMForReadingAndWriting();
}

void TLCanvas2Controller::updateDisplayVariablesWithTiles(const Storages& tiles)
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // Without a canvas the matrix is all zeros in its six values, so every point falls on the
    // origin and the tiles cover no area.
    const QTransform transform = canvas ? canvas->mirroredCanvasTransform() : QTransform(0, 0, 0, 0, 0, 0);
    const TavPerspectiveTransform perspective = TavPerspectiveTransformFromAffineTransform(transform);
    const auto current = image();
    const bool coarsest = current && current->mipmapLevel() >= kCoarsestLevel;
    TavGPUContext::useContext();
    TLGLDisplayView::Tiles descriptions;
    for (const auto& tile : tiles) {
        // Loading a swapped tile or waiting for a dirty one would hold up a moving canvas. At the
        // coarsest level they are taken anyway, so there is something to see where finer tiles are
        // missing.
        if (m_fastLoQualityDisplay && (tile->isSwapped() || tile->dirty()) && !coarsest) continue;
        tile->loadToVRAMForReadingAndWriting();
        // The corner points depend on the canvas transform, so they are brought up to date before
        // the description below copies them.
        tile->updatePointsTransformedIfNecessary(perspective);
        tile->preventFromSwapping();
        descriptions.append({tile->level(), tile, tile->pointsTransformed(), tile->textureCoords()});
    }
    m_glDisplayView->setCanvasTransform(transform);
    m_glDisplayView->setDrawTiles(descriptions);
}

void TLCanvas2Controller::finalizeTiles()
{
    // An empty list takes the last frame's tiles away from the view. This is done before a new
    // frame collects its own, and when the canvas is disabled or cleaned up.
    if (m_glDisplayView) m_glDisplayView->setDrawTiles({});
}

// --- Notifications ------------------------------------------------------------------------------

void TLCanvas2Controller::canvasTransformChanged(const TavNotification&)
{
    // The chrome follows the view while the dock's view lives (a closed window takes it along).
    if (m_dockView) {
        updateZoomAndSizeLabel();
        updateScrollValueFromLocation();
        updateRulers();
    }
    const auto current = image();
    // The labels, scrollers and rulers above follow the canvas even when it is disabled; only the
    // drawing stops here.
    if (!current || !m_enabled) return;
    // The level is chosen before the refresh below, so the frame takes its tiles from the level
    // that fits the new zoom.
    current->setMipmapLevel(mipmapLevelForCurrentZoom());
    // The perspective grid is drawn off screen for one transform.
    if (const auto& guides = current->helpers().guides()) guides->invalidatePerspectivePoints();
    // Tiles that came into view are processed with this refresh, not only after the change.
    updateTilesVisibility();
    syncFullRefresh();
    const std::weak_ptr<TLCanvas2Controller> weakSelf = weak_from_this();
    // Each change replaces the timer of the one before, so the end is handled once no change has
    // come for kTransformEndDelay. This also ends changes for which no end notification arrives.
    m_marchingAntsHiddenTimer = TavTimerService::shared().scheduleTimer(kTransformEndDelay, false, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->marchingAntsHiddenTimerAction();
    });
}

void TLCanvas2Controller::canvasTransformStartedChanging(const TavNotification&)
{
    if (!m_enabled) return;
    m_fastLoQualityDisplay = true;
    // A new move may begin before the frame that was to end the last one. With the flag cleared,
    // that frame does not report an end in the middle of the new move.
    m_transformEndsAfterRefresh = false;
    processingManager().canvasMovingStarted();
}

void TLCanvas2Controller::canvasTransformEndedChanging(const TavNotification&)
{
    // An explicit end makes the waiting timer pointless; left running, it would handle the same
    // end a second time.
    m_marchingAntsHiddenTimer.reset();
    canvasTransformEndedChanging();
}

void TLCanvas2Controller::marchingAntsHiddenTimerAction()
{
    // The one-shot timer has run out; it is replaced by the next change.
    canvasTransformEndedChanging();
}

void TLCanvas2Controller::canvasTransformEndedChanging()
{
    if (!m_enabled) return;
    m_fastLoQualityDisplay = false;
    // Tile visibility is brought up to date before the refresh, so the coming pass works on the
    // tiles that are in view now.
    updateTilesVisibility();
    fullRefresh();
    // A single change without a start notification gets here through the timer. The move is then
    // started now, so that the canvasMovingEnded sent after the next frame has a start to match.
    if (!processingManager().isCanvasMoving()) processingManager().canvasMovingStarted();
    m_transformEndsAfterRefresh = true;
}

void TLCanvas2Controller::layerStartedModifying(const TavNotification&)
{
    // The ants stay hidden while a layer is being modified; layerEndedModifying shows them again
    // with a full refresh.
    if (m_enabled) m_hideMarchingAnts = true;
}

void TLCanvas2Controller::layerEndedModifying(const TavNotification&)
{
    if (!m_enabled) return;
    m_hideMarchingAnts = false;
    fullRefresh();
}

void TLCanvas2Controller::layerModified(const TavNotification&)
{
    if (m_enabled) syncDirtyRefresh();
}

void TLCanvas2Controller::canvasContentChanged(const TavNotification& notification)
{
    processingManager().processHighestMipmap();
    if (dictionaryFlag(&notification, "synchronously")) syncDirtyRefresh();
    else fullRefresh();
}

void TLCanvas2Controller::mirrorRequested(const TavNotification& notification)
{
    // A notification without the "mirror" entry turns mirroring off.
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->setMirror(dictionaryFlag(&notification, "mirror"));
}

void TLCanvas2Controller::scaleToFitRequested(const TavNotification&)
{
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->scaleToFit();
}

void TLCanvas2Controller::scaleToFillRequested(const TavNotification&)
{
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->scaleToFill();
}

void TLCanvas2Controller::strokeDidDraw(const TavNotification& notification)
{
    // A batch of dabs after the stroke's end does not cancel the commit that is still pending.
    if (dictionaryFlag(&notification, "blit") && !m_blitAfterRefresh) {
        m_blitAfterRefresh = true;
        const auto current = image();
        // Remembers which drawable the stroke belongs to; commitStroke compares it with the active
        // one, which may have changed by the time the frame has been shown.
        m_pendingCommitDrawable = current ? current->sessions().activeDrawable() : nullptr;
    }
    const auto host = m_strokeHost.lock();
    // Spring and rope smoothing (modes 2 and 3) redraw the whole stroke.
    const bool smoothing = host && (host->activeToolSmoothingMode() & ~1) == 2 && host->activeToolSmoothingValue() > 0;
    // The mask clears the lowest bit, so modes 2 and 3 both give 2 while 0 and 1 give 0. A
    // smoothing value of 0 counts as no smoothing, and the dirty refresh is enough.
    if (smoothing) syncFullRefresh();
    else syncDirtyRefresh();
}

void TLCanvas2Controller::activeToolDidChange(const TavNotification&)
{
    // A stroke still waiting for its display is committed before another tool takes over.
    commitStroke();
    updateToolDescription();
}

void TLCanvas2Controller::selectionChanged(const TavNotification&)
{
    fullRefresh();
    updateToolDescription();
}

// --- Marching ants ------------------------------------------------------------------------------

TLCanvas2Controller::MarchingAntsGroups TLCanvas2Controller::marchingAntsGroupsForIndexScale(int index, float scale)
{
    // The pattern repeats after period groups: a black run starting at the index, then a white
    // one, both wrapped. At scale 1 and index 6, black is 6, 7, 0, 1 and white 2, 3, 4, 5. At
    // scale 2 and index 0, black is 0 to 7 and white 8 to 13, leaving 14 and 15 undrawn.
    MarchingAntsGroups groups;
    const int n = int(4 * scale);
    groups.period = int(8 * scale);
    const int k = int(2 * (scale - 1));
    // A scale below one eighth gives a period of 0, which the remainders below could not divide
    // by; both lists stay empty then.
    if (groups.period <= 0) return groups;
    for (int i = 0; i < n; ++i) groups.black.append((index + i) % groups.period);
    for (int i = 0; i < n - k; ++i) groups.white.append((index + n + i) % groups.period);
    return groups;
}

bool TLCanvas2Controller::marchingAntsShown() const
{
    const auto current = image();
    const auto select = current ? current->select() : nullptr;
    const auto selectable = current ? current->selectable() : nullptr;
    // Beyond an existing selection this asks for the marching-ants view mode and for no layer
    // modification in progress. normalDisplay compares the answer with that of the last frame to
    // decide whether the whole frame is drawn.
    return !m_hideMarchingAnts && select && selectable && selectable->viewMode() == TavSelectable::kViewMarchingAnts && select->hasSelection();
}

void TLCanvas2Controller::drawMarchingAnts()
{
    if (!marchingAntsShown()) return;
    // The image and its selectable are not tested again, because marchingAntsShown has just found
    // both.
    const auto selectable = image()->selectable();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    const MarchingAntsGroups groups = marchingAntsGroupsForIndexScale(m_marchingAntsIndex, canvas ? float(canvas->scaleFactor()) : 1.0f);
    // A group rebuilt since the last frame is converted for the display once, in place.
    const auto groupForDisplay = [&](int index) {
        TavPointGroup group = selectable->getMarchingAntsForGroup(index);
        if (group.needsConverting && canvas) canvas->prepareAntsForOpenGLDisplay(group);
        return group;
    };
    for (int group : groups.black) m_glDisplayView->drawMarchingAntsWithColor(groupForDisplay(group), TavColor::black());
    for (int group : groups.white) m_glDisplayView->drawMarchingAntsWithColor(groupForDisplay(group), TavColor::white());
}

void TLCanvas2Controller::marchingAntsTimerAction()
{
    const auto current = image();
    const auto select = current ? current->select() : nullptr;
    if (select && select->hasSelection()) {
        // The index just grows; the remainder in marchingAntsGroupsForIndexScale wraps it into the
        // pattern. A full refresh goes with each step, and without a selection the index returns
        // to 0 and no refresh is asked for.
        ++m_marchingAntsIndex;
        fullRefresh();
    } else {
        m_marchingAntsIndex = 0;
    }
}
