/*
 * Turns a sideways drag on the zoom label into a zoom of the active canvas. A press first runs
 * initZoomLabel through the event filter, then mouseDidDownLabelWithEvent stores where the pointer
 * and the zoom started; each drag step computes the zoom from those two and sends it to the
 * canvas's touch controller, and the release clears them. The canvas is looked up anew at each
 * step, not kept, so it may change or be absent between them.
 */
#include "ui/controls/TLCanvasDockControls.h"

#include "engine/canvasview/TLCanvasTouchController.h"
#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"
#include "ui/controls/TLMenu.h"

#include <QMouseEvent>

#include <functional>

#include <algorithm>

namespace {

constexpr float kEndingFirstArea = 0.33f;
constexpr float kEndingSecondArea = 0.66f;
constexpr float kEndingThirdArea = 1.0f;
constexpr float kMaxValueFirstArea = 2;
constexpr float kMaxValueSecondArea = 10;
constexpr int kZoomLabelWidth = 90;

// Runs during static initialisation; the constant exists only so that its initialiser installs the
// maker.
const bool canvasDockControlsInstalled = [] {
    TLCanvasDockLabels::installMaker([](QWidget* bar) { return std::make_unique<TLCanvasDockControls>(bar); });
    return true;
}();

std::shared_ptr<TavCanvas> dockCanvas() { return TavDocumentControllerInterface::currentActiveCanvas(); }

// Runs a handler on every press of the watched widget, before the widget's own handling.
class BeforePress : public QObject {
public:
    BeforePress(QObject* watched, std::function<void()> handler) : QObject(watched), m_handler(std::move(handler))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event goes on to the base class, whose false lets the press still reach the widget.
        if (event->type() == QEvent::MouseButtonPress) m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

}  // namespace

TLCanvasDockControls::TLCanvasDockControls(QWidget* bar)
    : m_zoomLabel(new TLSimpleDragLabel(bar, TLControlSize::Small)), m_sizeLabel(new TLLabel(bar, TLControlSize::Small))
{
    m_zoomLabel->setFixedWidth(kZoomLabelWidth);
    m_zoomLabel->setLabelDelegate(this);
    // The label builds its drag table at the press, before it tells its delegate: the areas are
    // set first, so that the table and the drag's starting place follow this canvas.
    m_pressWatcher = new BeforePress(m_zoomLabel, [this] { initZoomLabel(); });
}

TLCanvasDockControls::~TLCanvasDockControls()
{
    // The bar may outlive the dock's controller.
    if (m_zoomLabel) m_zoomLabel->setLabelDelegate(nullptr);
    // The watcher's handler uses this object, so it must not outlive it. If the label went first
    // it took its child watcher along, and the pointer is null here, which delete accepts.
    delete m_pressWatcher.data();
}

QMenu* TLCanvasDockControls::makeUnitMenuForRuler(QWidget* ruler)
{
    auto* menu = new TLMenu(ruler);
    const auto properties = TLSettings::sharedInstance().properties();
    if (const auto units = properties ? properties->propertyForKey(QStringLiteral("units")) : nullptr) menu->configureFromProperty(units);
    return menu;
}

void TLCanvasDockControls::initZoomLabel()
{
    const auto canvas = dockCanvas();
    const auto* touch = canvas ? dynamic_cast<const TLCanvasTouchController*>(canvas->canvasTouchController().get()) : nullptr;
    TLSimpleDragLabel& label = *m_zoomLabel;
    label.setWidthDragArea(kWidthDragArea);
    label.setEndingFirstArea(kEndingFirstArea);
    label.setEndingSecondArea(kEndingSecondArea);
    label.setEndingThirdArea(kEndingThirdArea);
    label.setMaxValueFirstArea(kMaxValueFirstArea);
    label.setMaxValueSecondArea(kMaxValueSecondArea);
    // Without a touch controller the last span runs from 10 to 10, so it is flat.
    label.setMaxValueThirdArea(touch ? touch->navigation().maxCanvasScale() : kMaxValueSecondArea);
}

void TLCanvasDockControls::mouseDidDownLabelWithEvent(QMouseEvent* event)
{
    const auto canvas = dockCanvas();
    TLSimpleDragLabel& label = *m_zoomLabel;
    label.setBeginLocation(float(event->scenePosition().x()));
    // The start is a place on the 1000-point scale, not a zoom: 200 % lies at the end of the first
    // span, 0.33, and so starts at 330.
    label.setBeginValue(float(label.widthDragArea() * label.getValueForCurvatureValue(canvas ? canvas->canvasZoom() : 1)));
}

void TLCanvasDockControls::updateDragLabelValueWithEvevnt(QMouseEvent* event)
{
    const auto canvas = dockCanvas();
    const auto touch = canvas ? canvas->canvasTouchController() : nullptr;
    if (!touch) return;
    const TLSimpleDragLabel& label = *m_zoomLabel;
    const float width = label.widthDragArea();
    // Measured from the press, not from the previous step, so no error accumulates. From a start
    // of 330, moving 330 right gives 660, hence 0.66 and a zoom of 10; moving 400 left is held at
    // 0.
    const double value = std::clamp(double(label.beginValue()) + (event->scenePosition().x() - label.beginLocation()), 0.0, double(width));
    touch->scaleTo(float(label.getCurvatureValueForValue(value / width)));
}

void TLCanvasDockControls::mouseDidUpLabelWithEvent(QMouseEvent*)
{
    m_zoomLabel->setBeginLocation(0);
    m_zoomLabel->setBeginValue(0);
}
