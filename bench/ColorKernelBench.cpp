// The colour kernels: one GPU pass of curves, hue/saturation (every range, tone and the master
// active, its worst case) and levels over a 512 x 512 tile, read against a copy pass
// (BM_CopyOperation_Tile512); and the automatic levels and lightness kernels over a 4096 x 4096
// layer in main memory, histogram and per-pixel map, read against BM_Memcpy_64MiB.

#include "BenchSupport.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavHueSaturationOperation.h"

#include <QStringList>

#include <cstring>

namespace {

constexpr int kTileSide = 512;
// At four bytes a pixel the layer takes 4096 x 4096 x 4 = 67,108,864 bytes, the 64 MiB of the
// memcpy it is compared with.
constexpr int kLayerSide = 4096;

// Callers dereference the result at once, so the name must be one the registry knows.
std::shared_ptr<TavOperation2> kernelNamed(const char* name)
{
    return TavOperationRegistry::createRequiredOperationWithName(QLatin1String(name));
}

// One pass of the kernel from a painted tile into another.
void benchColourTile(benchmark::State& state, TavOperation2& kernel)
{
    // The caller sets the kernel's parameters beforehand; only the two storages are bound here.
    // Input and output are separate tiles, unlike the in-place copy pass this is read against.
    auto input = benchFilledStorage(kTileSide, kTileSide, 0x7B);
    auto output = benchFilledStorage(kTileSide, kTileSide, 0);
    if (!input || !output) {
        state.SkipWithError("no memory for the tiles");
        return;
    }
    kernel.setInputStorage1(input);
    kernel.setOutputStorage(output);
    benchTimeTilePass(state, kernel, kTileSide);
    // Counts the input tile alone, once per pass, not the bytes written as well.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input->sizeInBytes()));
    input->cleanup();
    output->cleanup();
}

void BM_ColorKernel_Curves_Tile512(benchmark::State& state)
{
    auto curve = TavStorage2::createWithSizeColorFormat(TavSize(256, 5), std::nullopt, 1);
    if (!curve->lockInRAMToWrite()) {
        state.SkipWithError("no memory for the curve");
        return;
    }
    // Every row gets the same inverting curve: entry 0 holds 255, entry 100 holds 155, entry 255
    // holds 0. Rows are found through bytesPerRow(), since a row may be longer than its 256
    // entries.
    for (int row = 0; row < 5; ++row)
        for (int k = 0; k < 256; ++k) curve->data8()[row * curve->bytesPerRow() + k] = uint8_t(255 - k);
    curve->unlock();
    auto kernel = kernelNamed("TavCurvesOperation");
    kernel->setAuxStorage(curve);
    kernel->setParameterForName(true, QStringLiteral("processAlpha"));
    benchColourTile(state, *kernel);
    // The kernel reads the curve during the timed passes, so it is released only after them.
    curve->cleanup();
}
BENCHMARK(BM_ColorKernel_Curves_Tile512)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ColorKernel_HueSaturation_Tile512(benchmark::State& state)
{
    auto kernel = kernelNamed("TavHueSaturationOperation");
    // The cast is unchecked and relies on the registry making a TavHueSaturationOperation for this
    // name; the slider names come from the object itself.
    const QStringList sliders = static_cast<TavHueSaturationOperation&>(*kernel).colorPropertyNames();
    // Sliders whose names start with "colorize" keep their defaults; the others are all moved to
    // 0.25.
    for (const QString& name : sliders)
        if (!name.startsWith(QLatin1String("colorize"))) kernel->setParameterForName(0.25, name);
    // The value follows from the bound's name: outer bounds get -0.15 and 0.15, the rest -0.05 and
    // 0.05, so each inner span lies within its outer one. A name that does not end in "Min" counts
    // as an upper bound.
    for (const QString& bound : TavHueSaturationOperation::hueRangePropertyNames())
        kernel->setParameterForName(bound.contains(QLatin1String("Outer")) ? (bound.endsWith(QLatin1String("Min")) ? -0.15 : 0.15)
                                                                          : (bound.endsWith(QLatin1String("Min")) ? -0.05 : 0.05),
                                    bound);
    kernel->setParameterForName(true, QStringLiteral("preserveLuminosity"));
    benchColourTile(state, *kernel);
}
BENCHMARK(BM_ColorKernel_HueSaturation_Tile512)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ColorKernel_Levels_Tile512(benchmark::State& state)
{
    auto kernel = kernelNamed("TavLevelsOperation");
    kernel->setParameterForName(true, QStringLiteral("processAlpha"));
    kernel->setParameterForName(0.1, QStringLiteral("blackLevel"));
    kernel->setParameterForName(0.9, QStringLiteral("whiteLevel"));
    kernel->setParameterForName(1.4, QStringLiteral("gamma"));
    kernel->setParameterForName(1.0, QStringLiteral("outputWhiteLevel"));
    // The property names are assembled per channel, "R" giving minRLevel, maxRLevel, gammaR and
    // outputMaxRLevel. These settings come on top of the overall levels above, so both stages have
    // work to do.
    for (const char* channel : {"R", "G", "B", "A"}) {
        kernel->setParameterForName(0.05, QStringLiteral("min%1Level").arg(QLatin1String(channel)));
        kernel->setParameterForName(0.95, QStringLiteral("max%1Level").arg(QLatin1String(channel)));
        kernel->setParameterForName(0.8, QStringLiteral("gamma%1").arg(QLatin1String(channel)));
        kernel->setParameterForName(1.0, QStringLiteral("outputMax%1Level").arg(QLatin1String(channel)));
    }
    benchColourTile(state, *kernel);
}
BENCHMARK(BM_ColorKernel_Levels_Tile512)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A 4096 x 4096 layer held in main memory, its channels spanning 30 … 220 in a varied pattern.
std::shared_ptr<TavStorage2> layerInMemory(bool painted)
{
    auto layer = TavStorage2::createWithSizeColorFormat(TavSize(kLayerSide, kLayerSide), std::nullopt, 5);
    layer->allocRAM();
    // A failed allocation shows as a null pointer here and is passed on as a null layer, which the
    // caller must test for.
    if (!layer->data8()) return nullptr;
    // Touched once, as a layer in use is: the first write to fresh pages is the kernel's cost, not the map's.
    std::memset(layer->data8(), 0, size_t(layer->sizeInBytes()));
    // Without painting the loop ends at once and the layer stays all zero, which is enough for an
    // output.
    for (int y = 0; painted && y < kLayerSide; ++y) {
        uint8_t* row = layer->data8() + size_t(y) * size_t(layer->bytesPerRow());
        for (int x = 0; x < kLayerSide; ++x) {
            // The remainder modulo 191 is 0 to 190, hence values from 30 to 220. At x = 10, y = 5
            // the bytes are 105, 55, 80 and an opaque 255.
            row[x * 4 + 0] = uint8_t(30 + (x * 7 + y) % 191);
            row[x * 4 + 1] = uint8_t(30 + (x + y * 3) % 191);
            row[x * 4 + 2] = uint8_t(30 + (x * y) % 191);
            row[x * 4 + 3] = 255;
        }
    }
    return layer;
}

// Times a kernel over whole layers rather than a tile, calling process() directly without the tile
// helper.
void benchAutoKernel(benchmark::State& state, const char* name)
{
    auto layer = layerInMemory(true);
    auto output = layerInMemory(false);
    if (!layer || !output) {
        state.SkipWithError("no memory for the layer");
        return;
    }
    auto kernel = kernelNamed(name);
    kernel->setInputStorage1(layer);
    // With a separate output, each iteration starts from the painted pixels again instead of the
    // previous pass's result.
    kernel->setOutputStorage(output);
    for (auto _ : state) kernel->process();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(layer->sizeInBytes()));
    layer->cleanup();
    output->cleanup();
}

void BM_AutoLevels_4096(benchmark::State& state) { benchAutoKernel(state, "TavAutoLevelsOperation"); }
// Real time bases the rate on the wall clock, so work done on other threads is not left out of the
// figure.
BENCHMARK(BM_AutoLevels_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AutoLightness_4096(benchmark::State& state) { benchAutoKernel(state, "TavAutoLightnessOperation"); }
BENCHMARK(BM_AutoLightness_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
