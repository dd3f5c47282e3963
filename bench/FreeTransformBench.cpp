// One pointer event of a free transform handle drag: the geometry of the mode, the edge and pivot
// placement, the option mirroring and the matrix handed to the image's preview, without drawing.
// The content is a 1000 x 800 layer with a painted block; the tool is active on it.

#include "app/canvas/TavImageHelper.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavFreeTransformTool.h"

#include "CanvasPenBench.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

void benchHandleDragTick(benchmark::State& state, int mode)
{
    const auto document = std::make_shared<PenBenchDocument>();
    BenchSharedDocumentController shared(document);
    QImage picture(1000, 800, QImage::Format_RGBA8888);
    picture.fill(Qt::transparent);
    for (int y = 200; y < 600; ++y)
        for (int x = 300; x < 700; ++x) picture.setPixelColor(x, y, Qt::white);
    document->image->addLayerWithCGImageOriginUndoTitle(picture, TavPoint(), QStringLiteral("Add"));

    const auto tool = TavPresetItem::create<TavFreeTransformTool>();
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    tools->setTools({tool});
    tools->setActiveTool(tool);
    tool->properties()->setIntegerForKey(mode, QStringLiteral("mode"));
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
    tools->setActiveTool(nullptr);
    tools->setTools({});
}

void BM_FreeTransform_HandleDragTick(benchmark::State& state) { benchHandleDragTick(state, int(state.range(0))); }

}  // namespace

// Scale (2) and Perspective (6).
BENCHMARK(BM_FreeTransform_HandleDragTick)->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond);
