// The canvas input's share of input-to-paint latency: a pen sample sent to the canvas view,
// filtered, handed to the touch controller and delivered through the tools' driver to a tool's
// move hook. Items are pen samples.

#include "app/canvas/TLCanvasTouchController.h"
#include "app/canvas/TLCanvasView.h"
#include "app/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "platform/TavNotificationCenter.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QTabletEvent>

#include <benchmark/benchmark.h>

namespace {

class BenchDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({1000, 800});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
};

// A tool that counts the samples of its strokes.
class CountingTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

public:
    int64_t moves = 0;
    qint64 type() const override { return kPaintType; }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return false; }
    bool needsColor() const override { return false; }
    void moveWithEvent(const std::shared_ptr<TavEvent>&) override { ++moves; }
};
TAV_REGISTER_PRESET_ITEM_CLASS(CountingTool, false)

void sendPen(QWidget& view, const QPointingDevice& pen, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, &pen, at, at, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                       buttons);
    QCoreApplication::sendEvent(&view, &event);
}

}  // namespace

static void BM_Input_TabletMoveToTool(benchmark::State& state)
{
    const auto document = std::make_shared<BenchDocument>();
    TavDocumentControllerInterface::setSharedDocumentController(document);
    TLCanvasView view;
    view.resize(800, 600);
    document->canvas->setCanvasView(&view);
    const auto controller = TLCanvasTouchController::create();
    controller->setCanvasView(&view);
    document->canvas->setCanvasTouchController(controller);
    view.setTouchDelegate(controller);
    TavToolCanvasDriver::installShared();
    const auto tool = TavPresetItem::create<CountingTool>();
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    tools->setTools({tool});
    tools->setActiveTool(tool);
    const QPointingDevice pen(QStringLiteral("bench pen"), 7, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                              QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);

    sendPen(view, pen, QEvent::TabletPress, {100, 300});
    double x = 100;
    for (auto _ : state) {
        // A new position every sample: repeated positions are dropped by design.
        x = x >= 700 ? 100 : x + 1;
        sendPen(view, pen, QEvent::TabletMove, {x, 300});
    }
    sendPen(view, pen, QEvent::TabletRelease, {x, 300});
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["moves"] = double(tool->moves);

    tools->setActiveTool(nullptr);
    tools->setTools({});
    TavCanvasToolDriver::install(nullptr);
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}
BENCHMARK(BM_Input_TabletMoveToTool)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
