// One pointer event of a free transform drag, without drawing: for a handle drag the geometry of
// the mode, the edge and pivot placement, the option mirroring and the matrix handed to the
// image's preview; for a warp drag the surface pulled by the pointer, the grid overlay and the
// surface handed to the preview. The content is a 1000 x 800 layer with a painted block; the
// tool is active on it.

#include "engine/canvas/TavImageHelper.h"
#include "engine/image/layers/TavImageLayers.h"
#include "platform/TavClock.h"
#include "platform/TavInputEvent.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavFreeTransformTool.h"

#include "CanvasPenBench.h"

#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// The tool active in the mode on a 1000 x 800 layer with a painted 400 x 400 block.
class ActiveTransform {
public:
    explicit ActiveTransform(int mode)
    {
        QImage picture(1000, 800, QImage::Format_RGBA8888);
        picture.fill(Qt::transparent);
        for (int y = 200; y < 600; ++y)
            for (int x = 300; x < 700; ++x) picture.setPixelColor(x, y, Qt::white);
        document->image->layers().addLayerWithCGImageOriginUndoTitle(picture, TavPoint(), QStringLiteral("Add"));
        tools->setTools({tool});
        tools->setActiveTool(tool);
        tool->properties()->setIntegerForKey(mode, QStringLiteral("mode"));
    }
    ~ActiveTransform()
    {
        tools->setActiveTool(nullptr);
        tools->setTools({});
    }
    ActiveTransform(const ActiveTransform&) = delete;
    ActiveTransform& operator=(const ActiveTransform&) = delete;

    std::shared_ptr<PenBenchDocument> document = std::make_shared<PenBenchDocument>();
    BenchSharedDocumentController shared{document};
    std::shared_ptr<TavFreeTransformTool> tool = TavPresetItem::create<TavFreeTransformTool>();
    std::shared_ptr<TavToolsPresetContainer> tools = TavPresetManager::sharedInstance().toolsContainer();
};

void benchHandleDragTick(benchmark::State& state, int mode)
{
    ActiveTransform active(mode);
    const auto& tool = active.tool;
    const auto corner = tool->bottomRightHelper();
    tool->updateHelpersInitialLocations();
    tool->beginHelper(corner);
    int tick = 0;
    for (auto _ : state) {
        const double step = tick++ % 200;
        corner->setLocationInDocumentSpace(TavPoint(700 + step, 600 + step / 2));
        tool->moveHelper(corner);
    }
    tool->endHelper(corner);
    state.SetItemsProcessed(state.iterations());
}

void BM_FreeTransform_HandleDragTick(benchmark::State& state) { benchHandleDragTick(state, int(state.range(0))); }

TavInputEvent mouseEvent(int type, TavPoint position)
{
    TavInputEvent event;
    event.type = type;
    event.position = position;
    event.clickCount = 1;
    event.pressure = 1;
    event.buttonMask = type == TavInputEvent::kLeftMouseUp ? 0u : 1u;
    return event;
}

void BM_FreeTransform_WarpDragTick(benchmark::State& state)
{
    ActiveTransform active(TavFreeTransformTool::kWarp);
    TavTool& tool = *active.tool;
    // The canvas shows the document upright, one to one.
    active.document->canvas->setCanvasTransformDOC(QTransform(1, 0, 0, -1, 0, 800));
    QWidget view;
    view.resize(1000, 800);
    // A press in the middle of the block grabs the middle of the surface.
    tool.mouseDownInCanvasTime(mouseEvent(TavInputEvent::kLeftMouseDown, TavPoint(500, 400)), &view, TavClock::now());
    int tick = 0;
    for (auto _ : state) {
        const double step = tick++ % 200;
        tool.mouseDraggedInCanvas(mouseEvent(TavInputEvent::kLeftMouseDragged, TavPoint(500 + step / 2, 400 + step)), &view);
    }
    tool.mouseUpInCanvas(mouseEvent(TavInputEvent::kLeftMouseUp, TavPoint(500, 400)), &view);
    if (!active.tool->warping()) state.SkipWithError("the surface was not pulled");
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Scale (2) and Perspective (6).
BENCHMARK(BM_FreeTransform_HandleDragTick)->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeTransform_WarpDragTick)->Unit(benchmark::kMicrosecond);
