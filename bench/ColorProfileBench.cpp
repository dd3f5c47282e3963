// The colour-profile catalogue: building a 512 x 512 look-up table, RGB to RGB and through a
// CMYK space, with the colour transforms made anew (argument 0: creation and application) or
// kept from the previous table (argument 1: application alone, what a preview click in the
// assign dialog costs); scanning the ICC folders; and matching a 4096 x 4096 layer (one table,
// one look-up pass per tile). Read against BM_Memcpy_64MiB.

#include "BenchLayers.h"
#include "BenchSupport.h"

#include "engine/layers/TavContentMerger.h"
#include "engine/storage/ColorProfileUtils.h"

namespace {

void benchLookupTable(benchmark::State& state, const QString& destination)
{
    const QByteArray source = ColorProfileUtils::profileDataForProfileWithName(ColorProfileUtils::srgbProfileName());
    const QByteArray target = ColorProfileUtils::profileDataForProfileWithName(destination);
    const bool cached = state.range(0) == 1;
    ColorProfileUtils::clearCaches();
    benchmark::DoNotOptimize(ColorProfileUtils::lookupTableBytesFromTo(source, target));
    for (auto _ : state) {
        if (!cached) ColorProfileUtils::clearCaches();
        benchmark::DoNotOptimize(ColorProfileUtils::lookupTableBytesFromTo(source, target));
    }
    state.SetLabel(cached ? "transforms kept" : "transforms made");
    state.SetBytesProcessed(int64_t(state.iterations()) * ColorProfileUtils::kLookupTableBytes);
}

void BM_ColorProfile_LUT_RGB(benchmark::State& state) { benchLookupTable(state, QStringLiteral("DCI P3")); }
BENCHMARK(BM_ColorProfile_LUT_RGB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColorProfile_LUT_CMYK(benchmark::State& state) { benchLookupTable(state, QStringLiteral("Generic CMYK")); }
BENCHMARK(BM_ColorProfile_LUT_CMYK)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColorProfile_InstalledScan(benchmark::State& state)
{
    qsizetype found = 0;
    // Argument 0: every file read and parsed; 1: the files known from the previous scan.
    const bool cached = state.range(0) == 1;
    ColorProfileUtils::clearCaches();
    for (auto _ : state) {
        if (!cached) ColorProfileUtils::clearCaches();
        found = ColorProfileUtils::allInstalledProfiles().size();
    }
    state.SetLabel(cached ? "files known" : "files read");
    state.counters["profiles"] = double(found);
}
BENCHMARK(BM_ColorProfile_InstalledScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MatchColorProfile_4096(benchmark::State& state)
{
    constexpr int kSide = 4096;
    const auto image = TavImage3::createWithSize({kSide, kSide});
    const auto layer = benchPatternedLayer(image, kSide);
    const QByteArray source = ColorProfileUtils::profileDataForProfileWithName(ColorProfileUtils::srgbProfileName());
    const QString destination = QStringLiteral("DCI P3");
    const QByteArray target = ColorProfileUtils::profileDataForProfileWithName(destination);
    for (auto _ : state) {
        const auto table = ColorProfileUtils::lookupTableFromTo(source, target);
        layer->applyMatchColorProfileWithNameTransformLut(destination, *table);
        TavGPUContext::sharedContext().gl().glFinish();
        table->cleanup();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSide) * kSide * 4);
}
BENCHMARK(BM_MatchColorProfile_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
