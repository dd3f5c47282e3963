// The freehand tool's share of input-to-paint latency: a pen sample sent to the canvas view goes
// through the canvas input and the tool's window of samples to one paint path whose dabs are
// generated with a round brush and handed to a drawable that only counts them. Items are pen
// samples.

#include "app/canvas/TLCanvasTouchController.h"
#include "app/canvas/TLCanvasView.h"
#include "app/canvas/TavCanvas.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "platform/TavNotificationCenter.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QTabletEvent>

#include <benchmark/benchmark.h>

namespace {

class FreehandBenchDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({1000, 800});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
};

class CountingStrokeDrawing : public TavStrokeDrawing {
public:
    int64_t dabs = 0;
    void drawStrokeArraySecondBrushDisplayPredicted(const TavPaintPath::Dabs& array, bool, bool, bool) override
    {
        dabs += int64_t(array.size());
    }
    void blit() override {}
    void doBlit() override {}
    void setFirstStroke(bool) override {}
    void setBlitReason(const QString&) override {}
    void clearDrawableAndRefresh() override {}
};

class BenchFreehandTool : public TavFreehandTool {
    TAV_PRESET_ITEM_CLASS()

public:
    std::shared_ptr<CountingStrokeDrawing> drawing = std::make_shared<CountingStrokeDrawing>();
    qint64 type() const override { return kPaintType; }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 2; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return true; }
    bool needsColor() const override { return true; }

protected:
    BenchFreehandTool() = default;
    std::shared_ptr<TavStrokeDrawing> activeStrokeDrawing() const override { return drawing; }
};
TAV_REGISTER_PRESET_ITEM_CLASS(BenchFreehandTool, false)

void sendPen(QWidget& view, const QPointingDevice& pen, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, &pen, at, at, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                       buttons);
    QCoreApplication::sendEvent(&view, &event);
}

}  // namespace

static void BM_Freehand_MoveEvent(benchmark::State& state)
{
    const auto document = std::make_shared<FreehandBenchDocument>();
    TavDocumentControllerInterface::setSharedDocumentController(document);
    TLCanvasView view;
    view.resize(800, 600);
    document->canvas->setCanvasView(&view);
    const auto controller = TLCanvasTouchController::create();
    controller->setCanvasView(&view);
    document->canvas->setCanvasTouchController(controller);
    view.setTouchDelegate(controller);
    TavToolCanvasDriver::installShared();
    const auto tool = TavPresetItem::create<BenchFreehandTool>();
    tool->setBrush(TavBrushPresetItem::defaultBrush());
    tool->properties()->setIntegerForKey(TavFreehandTool::kFreehand, QStringLiteral("drawingMode"));
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    tools->setTools({tool});
    tools->setActiveTool(tool);
    const QPointingDevice pen(QStringLiteral("bench pen"), 8, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                              QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);

    sendPen(view, pen, QEvent::TabletPress, {100, 300});
    double x = 100;
    for (auto _ : state) {
        // Steps of 3 points, as a pen at 200 Hz moving 600 points per second reports them.
        x = x >= 700 ? 100 : x + 3;
        sendPen(view, pen, QEvent::TabletMove, {x, 300});
    }
    sendPen(view, pen, QEvent::TabletRelease, {x, 300});
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["dabs/sample"] = double(tool->drawing->dabs) / double(std::max<int64_t>(1, state.iterations()));

    tools->setActiveTool(nullptr);
    tools->setTools({});
    TavCanvasToolDriver::install(nullptr);
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}
BENCHMARK(BM_Freehand_MoveEvent)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
