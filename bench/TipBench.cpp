// Brush tip renderings: round (8-bit) and square (16-bit) masks drawn on the CPU over all cores,
// image tips resampled on the GPU, and the pyramid of reduced renderings. Each figure is one
// rendering of the tip at the given size, paid at the first dab after a change of the tip.

#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavImageStamp.h"
#include "engine/brushes/TavSquareStamp.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/values/TavImagePresetItem.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void finishGPU()
{
    TavGPUContext::sharedContext().gl().glFinish();
}

// Renders the tip once per iteration and counts the pixels of the rendering.
void timeRendering(benchmark::State& state, TavStamp& tip)
{
    tip.render();
    finishGPU();
    const auto pixels = int64_t(tip.storage()->width()) * int64_t(tip.storage()->height());
    for (auto _ : state) {
        tip.render();
        finishGPU();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * pixels);
    state.counters["pixels"] = double(pixels);
}

template <class Tip>
std::shared_ptr<Tip> shapeTip(float size)
{
    auto tip = TavPresetItem::create<Tip>();
    tip->properties()->setFloatForKey(size, QStringLiteral("diameter"));
    tip->properties()->setFloatForKey(0.5f, QStringLiteral("hardness"));
    return tip;
}

void BM_Tip_RenderCircle(benchmark::State& state)
{
    auto tip = shapeTip<TavCircleStamp>(float(state.range(0)));
    timeRendering(state, *tip);
}

void BM_Tip_RenderSquare(benchmark::State& state)
{
    auto tip = shapeTip<TavSquareStamp>(float(state.range(0)));
    timeRendering(state, *tip);
}

// A 1000 x 1000 picture drawn at the size: reductions below 1000, enlargements above.
void BM_Tip_RenderImage(benchmark::State& state)
{
    auto picture = TavStorage2::createWithSizeColorFormat(TavSize(1000, 1000), TavColor::clear(), 1);
    {
        const TavStorageLock lock(*picture, TavStorageLock::Kind::Write);
        if (!lock.hasPixels()) {
            state.SkipWithError("no memory for the picture");
            return;
        }
        for (int y = 0; y < 1000; ++y)
            std::memset(picture->data8() + size_t(y) * size_t(picture->bytesPerRow()), (y * 7) % 256, 1000);
    }
    picture->markNotPlain();
    auto tip = TavImageStamp::createWithFixedImageItem(TavImagePresetItem::createWithStorage(*picture));
    picture->cleanup();
    tip->properties()->setFloatForKey(float(state.range(0)), QStringLiteral("size"));
    timeRendering(state, *tip);
}

void BM_Tip_BuildPyramid(benchmark::State& state)
{
    auto tip = shapeTip<TavCircleStamp>(float(state.range(0)));
    tip->addMipmapStorages();
    finishGPU();
    const auto pixels = int64_t(tip->storage()->width()) * int64_t(tip->storage()->height());
    for (auto _ : state) {
        tip->addMipmapStorages();
        finishGPU();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * pixels);
}

}  // namespace

BENCHMARK(BM_Tip_RenderCircle)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tip_RenderSquare)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tip_RenderImage)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tip_BuildPyramid)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
