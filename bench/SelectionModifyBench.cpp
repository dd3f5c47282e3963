// The selection modify commands on a 4096 x 4096 document (64 tiles), end to end: the undo step,
// the GPU passes over every tile, the copy of the result into the mask's tiles and the ants
// marked; against one copy pass over the same 64 tiles in the same run, the floor of any pass.
// Real time: the shading runs on the driver's threads, not on the calling one.

#include "SelectionBenchDocument.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavMipmapBuffer.h"

namespace {

void paintDisc(SelectionDocument& document)
{
    document.paint([](int x, int y) {
        const double dx = x - 2048.0;
        const double dy = y - 2048.0;
        return uint8_t(dx * dx + dy * dy < 1800.0 * 1800.0 ? 255 : 0);
    });
}

template <class Command>
void runModify(benchmark::State& state, Command command)
{
    SelectionDocument document;
    paintDisc(document);
    runCommand(state, document, [&] { command(*document.mask); });
}

void BM_SelectionModify_CopyPass_4096(benchmark::State& state)
{
    SelectionDocument document;
    paintDisc(document);
    const auto output = document.mask->contentBuffer()->copyWithZone();
    auto copy = TavOperation2::createOperation<TavOperation2>();
    copy->setGPUProgramWithFragmentShader(TavOperation2::passthroughFragmentShader());
    for (auto _ : state)
        TavTiledBuffer::applyOperationInput1Input2OutputEdgeMode(*copy, *document.mask->getTiledBuffer(), nullptr, *output->bufferInLevel(1), 1);
    output->cleanup();
}
BENCHMARK(BM_SelectionModify_CopyPass_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectionModify_Expand5_4096(benchmark::State& state)
{
    runModify(state, [](TavSelectable& mask) { mask.expandWithRadiusKeepSmoothness(5, false); });
}
BENCHMARK(BM_SelectionModify_Expand5_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectionModify_Feather20_4096(benchmark::State& state)
{
    runModify(state, [](TavSelectable& mask) { mask.blurWithRadius(20); });
}
BENCHMARK(BM_SelectionModify_Feather20_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectionModify_Smooth10_4096(benchmark::State& state)
{
    runModify(state, [](TavSelectable& mask) { mask.smoothWithRadiusKeepSmoothness(10, false); });
}
BENCHMARK(BM_SelectionModify_Smooth10_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
