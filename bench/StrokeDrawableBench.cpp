// The stroke drawable's own loops on a 4096 x 4096 document: batches of 32 dabs of a round tip
// drawn through preparation, mirroring and the tile loops, per dab or sorted by tile, each batch
// finished with glFinish (the draw operation is a plain fill, so the figures are the loops' cost
// over the cheapest shader); the refresh of one painted 512 x 512 tile through the paint
// drawable's finalize pass, its merge and the display node; and the commit of a stroke over 1, 16
// or 64 layer tiles (merge-node render per tile, undo copies, write-back), early in a session and
// with a full undo history. Items are dabs or tiles.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/brushes/TavPaintStrokePool.h"
#include "engine/drawables/TavPaintDrawable.h"
#include "engine/drawables/TavStrokeDrawable.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavCopyInput2Operation.h"
#include "engine/gpu/TavFillOperation.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavUndoManager.h"

#include "BenchSupport.h"
#include "StrokeDabPath.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kDocument = 4096;
constexpr int kDabsPerBatch = 32;

class BenchStrokeDrawable : public TavStrokeDrawable {
public:
    static std::shared_ptr<TavDrawable3> create() { return std::shared_ptr<TavDrawable3>(new BenchStrokeDrawable); }
    Ptr makeEmpty() const override { return create(); }
    bool selectionCutsCurrentContent() const override { return false; }
    bool cleanAfterBlit() const override { return true; }
    bool allowSortedDrawing() const override { return sorted; }
    OperationFactory mergeNodeOperation() override { return &TavOperation2::createAsBase<TavCopyInput2Operation>; }
    void updateDrawOperationWithSecondBrush(bool) override
    {
        if (!drawOperation()) setDrawOperation(TavOperation2::createOperation<TavFillOperation>());
    }
    bool sorted = false;
};

struct StrokeDocument {
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({kDocument, kDocument});
    std::shared_ptr<TavLayer3> layer;
    std::shared_ptr<BenchStrokeDrawable> drawable;
    std::shared_ptr<TavBrushPresetItem> brush = TavBrushPresetItem::defaultBrush();
    std::shared_ptr<TavStamp> tip = TavPresetItem::create<TavCircleStamp>();
    std::shared_ptr<TavPaintStrokeState> strokeState = std::make_shared<TavPaintStrokeState>();

    explicit StrokeDocument(int tipSide)
    {
        layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, kDocument, kDocument),
                                                                               TavColor(1, 1, 1, 1), 5);
        image->rootLayers()->attachMergerAtIndex(layer, 0);
        layer->addDrawableWithModeAndClass(5, &BenchStrokeDrawable::create);
        drawable = std::static_pointer_cast<BenchStrokeDrawable>(layer->drawable());
        image->updateGraphIfNecessary();
        tip->properties()->setFloatForKey(float(tipSide), "diameter");
        strokeState->updateWithBrush(*brush);
    }
    ~StrokeDocument()
    {
        layer->deleteDrawable();
    }
    // A dab of the document's tip at a place, made as the brush engine makes its dabs.
    std::shared_ptr<TavPaintStroke> dabAt(double x, double y)
    {
        auto dab = TavPaintStrokePool::makeDab();
        dab->setStrokeState(strokeState);
        dab->setInputStamp(tip);
        dab->setRotatingStamp(brush->secondStamp());
        dab->setLocation({x, y});
        return dab;
    }
    // Dabs along a diagonal that spans the given number of tiles per side.
    TavStrokeDrawable::Strokes dabs(int count, double span)
    {
        TavStrokeDrawable::Strokes made;
        for (int i = 0; i < count; ++i) {
            const double t = (i + 0.5) / count;
            made.push_back(dabAt(16 + t * span, 16 + t * span));
        }
        return made;
    }
    // The dab sequence of BM_Stroke_DrawDabs and its libmypaint peer: tips inside the first tile.
    TavStrokeDrawable::Strokes dabsInFirstTile(int count, int side)
    {
        TavStrokeDrawable::Strokes made;
        const int span = 512 - side + 1;
        for (int i = 0; i < count; ++i) made.push_back(dabAt((i * 97) % span + side / 2.0, (i * 193) % span + side / 2.0));
        return made;
    }
    // The next count dabs of the circular stroke the libmypaint peer draws too, from the given index.
    TavStrokeDrawable::Strokes dabsAlongStroke(long first, int count, int side)
    {
        TavStrokeDrawable::Strokes made;
        for (long i = first; i < first + count; ++i) {
            const benchstroke::Centre centre = benchstroke::dabCentre(i, side);
            made.push_back(dabAt(centre.x, centre.y));
        }
        return made;
    }
    // One dab in the middle of each tile of an n x n block of tiles.
    TavStrokeDrawable::Strokes dabsInTiles(int n)
    {
        TavStrokeDrawable::Strokes made;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) made.push_back(dabAt(x * 512.0 + 256, y * 512.0 + 256));
        return made;
    }
};

void drawBatches(benchmark::State& state, int side, bool sorted)
{
    StrokeDocument document(side);
    document.drawable->sorted = sorted;
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    const auto batch = [&] {
        document.drawable->drawStrokeArraySecondBrushDisplayPredicted(document.dabs(kDabsPerBatch, 1000), false, true, false);
        gl.glFinish();
    };
    batch();
    for (auto _ : state) batch();
    state.SetItemsProcessed(int64_t(state.iterations()) * kDabsPerBatch);
}

// Each commit is one undo step, closed by the event loop as the canvas's is. With a full history
// every commit drops the oldest step, and its undo copies' textures serve the new ones: a painter
// deep in a session (one step kept stands for the hundred of the default setting, which hold the
// same tiles many times over). Without, every undo copy is memory the history did not hold
// before: the first strokes, whose textures the recycler makes ahead while the event loop waits
// between strokes, as it does between the canvas's.
void commitStroke(benchmark::State& state, int tilesPerSide, bool fullHistory)
{
    StrokeDocument document(24);
    if (fullHistory) document.image->undoManager()->setLevelsOfUndo(1);
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        document.layer->setBlitReason(QStringLiteral("Brush"));
        document.drawable->drawStrokeArraySecondBrushDisplayPredicted(document.dabsInTiles(tilesPerSide), false, true, false);
        gl.glFinish();
        state.ResumeTiming();
        document.drawable->doBlit();
        gl.glFinish();
    }
    QCoreApplication::processEvents();
    state.SetItemsProcessed(int64_t(state.iterations()) * tilesPerSide * tilesPerSide);
}

// A stroke already drawn into the paint drawable; each iteration marks one of its tiles changed, as
// a batch does, and renders what the canvas shows of it.
void refreshTile(benchmark::State& state)
{
    StrokeDocument document(24);
    document.layer->deleteDrawable();
    document.layer->addDrawableWithModeAndClass(5, TavDrawable3::classNamed(QStringLiteral("TavPaintDrawable")));
    const auto drawable = std::static_pointer_cast<TavStrokeDrawable>(document.layer->drawable());
    drawable->drawStrokeArraySecondBrushDisplayPredicted(document.dabs(kDabsPerBatch, 400), false, true, false);
    const auto processor = TavGraphProcessor::create();
    const auto display = document.image->displayNode();
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    const auto refresh = [&] {
        drawable->contentNode()->dirtyRect(TavRect(0, 0, 512, 512));
        document.image->updateGraphIfNecessary();
        processor->processDirtyTilesInNodeInLevel(display, 1);
        gl.glFinish();
    };
    display->dirtyAll();
    refresh();
    for (auto _ : state) refresh();
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// The dab pass of a real stroke: the paint drawable with the freehand tool's default brush draws
// batches of the dabs BM_Stroke_DrawDabs draws, or with alongStroke of dabs that follow one
// another along a stroke at the brush's spacing, through tip preparation and its tile loop; each
// batch ends with the textures of the tiles it reached up to date, as the canvas brings them up to
// date when it shows them, whose uploads "upload_us" times per batch.
void paintDabs(benchmark::State& state, int side, bool alongStroke)
{
    StrokeDocument document(side);
    document.layer->deleteDrawable();
    document.layer->addDrawableWithModeAndClass(5, TavDrawable3::classNamed(QStringLiteral("TavPaintDrawable")));
    const auto drawable = std::static_pointer_cast<TavStrokeDrawable>(document.layer->drawable());
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    long drawn = 0;
    BenchPartTimer uploads;
    const auto batch = [&] {
        drawable->drawStrokeArraySecondBrushDisplayPredicted(alongStroke ? document.dabsAlongStroke(drawn, kDabsPerBatch, side)
                                                                         : document.dabsInFirstTile(kDabsPerBatch, side),
                                                             false, true, false);
        drawn += kDabsPerBatch;
        // The dabs the CPU drew reach the tiles' textures through the call of a pass that shows them;
        // the GPU's dabs are waited for first, so that their drawing is not counted as uploads.
        gl.glFinish();
        uploads.time([&] {
            const auto tiles = drawable->contentNode()->mipmapBuffer()->bufferInLevel(1);
            for (const auto& tile : tiles->storagesInRect(drawable->dirtyRect())) tile->textureToRead();
        });
        gl.glFinish();
    };
    batch();
    uploads.reset();
    for (auto _ : state) batch();
    state.SetItemsProcessed(int64_t(state.iterations()) * kDabsPerBatch);
    uploads.report(state, "upload_us");
}

const bool registered = [] {
    benchmark::RegisterBenchmark("BM_Stroke_RefreshTile", refreshTile)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const int side : {8, 32, 128, 512}) {
        benchmark::RegisterBenchmark(("BM_Stroke_DrawDabsLoop/" + std::to_string(side)).c_str(),
                                     [side](benchmark::State& state) { drawBatches(state, side, false); })
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_Stroke_DrawDabsSortedLoop/" + std::to_string(side)).c_str(),
                                     [side](benchmark::State& state) { drawBatches(state, side, true); })
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_PaintStroke_DrawDabs/" + std::to_string(side)).c_str(),
                                     [side](benchmark::State& state) { paintDabs(state, side, false); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_PaintStroke_DrawDabsAlongStroke/" + std::to_string(side)).c_str(),
                                     [side](benchmark::State& state) { paintDabs(state, side, true); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    for (const int tilesPerSide : {1, 4, 8}) {
        const std::string name = "BM_Stroke_Commit/" + std::to_string(tilesPerSide * tilesPerSide);
        benchmark::RegisterBenchmark(name.c_str(), [tilesPerSide](benchmark::State& state) { commitStroke(state, tilesPerSide, false); })
            ->UseRealTime();
        benchmark::RegisterBenchmark((name + "/fullhistory").c_str(),
                                     [tilesPerSide](benchmark::State& state) { commitStroke(state, tilesPerSide, true); })
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
