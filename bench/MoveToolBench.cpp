// One drag event of the move tool over a document of 50 layers and 100 guides: the snapping of
// the nine reference points, the dynamic guides met by the moved bounds and the layers' new
// origins, without the redraw.

#include "engine/canvas/TavCanvas.h"
#include "engine/features/TavGuidelines.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavMoveTool.h"
#include "platform/TavNotificationCenter.h"

#include "BenchSupport.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Measures the arithmetic of one drag step of the move tool, with the document served from memory.
// The class holds an image, a notification center and a canvas and hands them out as the active
// ones; the benchmark installs it through the shared controller for as long as it runs. Setup lays
// out layers and guides, marks some layers as moving and gives the tool their joint bounds. Each
// pass then goes from raw delta to snapped delta, from there to the moved bounds for the dynamic
// guides, and last to the layers' origins.
class MoveToolBenchDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({4000, 3000});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();

    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
};

}  // namespace

// Items are drag events; 5 of the 50 layers move, the other 45 and the canvas offer their edges
// and centres as dynamic guides.
static void BM_MoveTool_DragEvent_50Layers_100Guides(benchmark::State& state)
{
    const auto document = std::make_shared<MoveToolBenchDocument>();
    BenchSharedDocumentController shared(document);
    const auto& image = document->image;
    const auto root = image->rootLayers();
    for (int i = 0; i < 50; ++i) {
        // Ten columns and five rows: layer 49 sits at x = 9 * 380 + 7 = 3427, y = 4 * 560 + 3 =
        // 2243, so the whole grid fits in 4000 x 3000 and no two layers overlap.
        const TavRect rect((i % 10) * 380.0 + 7, (i / 10) * 560.0 + 3, 160, 120);
        const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, rect, TavColor(1, 0, 0, 1), 5);
        root->attachMergerAtIndex(layer, root->numberOfMergers());
    }
    // Clears any selection left from attaching, so that the moving set is just what the next line
    // selects: indexes 0, 10, 20, 30 and 40, the first column of the grid.
    image->layers().deselectLayers();
    for (int i = 0; i < 5; ++i) root->mergersArray()[i * 10]->select();
    const auto guides = std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides());
    for (int i = 0; i < 100; ++i)
        guides->addGuidelineAtLocationWithDirectionInEmptySpace(i * 37.3, i % 2 ? TavGuideline::kVertical : TavGuideline::kHorizontal, false);

    const auto container = TavPresetManager::sharedInstance().toolsContainer();
    const auto tool = TavPresetItem::create<TavMoveTool>();
    container->setTools({tool});
    container->setActiveTool(tool);
    const auto moving = image->layers().layersToMove();
    for (const auto& merger : moving) std::static_pointer_cast<TavContentMerger>(merger)->startMoving();
    // Starting from the null rect keeps the union to the layers themselves; a zero rect at the
    // origin would stretch it.
    TavRect bounds = TavRect::null();
    for (const auto& merger : moving) bounds = bounds.unionWith(merger->contentBoundsInDocumentSpace());
    tool->setMovingInitialBounds(bounds);
    guides->configureDynamicBeforeMovingMergersOtherMergers(moving, image->layers().unselectedReallyVisibleContentMergers());
    tool->createHelpersIfNotExist();

    int step = 0;
    for (auto _ : state) {
        // The delta is the whole distance since the drag began, not an increment. It grows to
        // (279.3, 119.7) at step 399 and returns to zero at step 400, so the layers never drift
        // away however many iterations run.
        tool->setDelta(TavPoint(0.7 * (step % 400), 0.3 * (step % 400)));
        // Must follow setDelta and come before the two calls below, which work from the snapped
        // result.
        tool->updateSnappedDelta();
        guides->updateDynamicWithRect(tool->movingBounds());
        image->layers().changeMergersOriginsWithDeltaDuplicate(tool->snappedDelta(), false);
        benchmark::DoNotOptimize(tool->snappedDelta());
        ++step;
    }
    state.SetItemsProcessed(state.iterations());
    // The container belongs to the shared preset manager and outlives this function, so the tool
    // is taken out again before the document goes.
    container->setActiveTool(nullptr);
    container->setTools({});
    QCoreApplication::processEvents();
}
BENCHMARK(BM_MoveTool_DragEvent_50Layers_100Guides)->Unit(benchmark::kMicrosecond);
