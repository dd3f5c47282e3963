// Value items: rebuilding a curve's 256 samples after a change and the per-dab lookup on them,
// building a pattern's wrapped storage at a scale (what the first dab of a textured stroke pays),
// and saving and reading a group of 100 pictures (MD5 and upload per picture on save; Base64 and
// LZ4 once per picture on read).

#include "BenchSupport.h"
#include "engine/presets/TavImagesPresetGroup.h"
#include "engine/values/TavCurvePresetItem.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "util/TavDirectoryUtility.h"

#include <QTemporaryDir>

#include <cmath>

namespace {

std::shared_ptr<TavCurvePresetItem> benchCurve()
{
    TavCurvePresetItem::Points points;
    for (TavPoint p : {TavPoint(0, 0.1), TavPoint(0.2, 0.5), TavPoint(0.45, 0.4), TavPoint(0.7, 0.9), TavPoint(1, 0.8)})
        points.append(TavCurvePointPresetItem::createWithPoint(p));
    return TavCurvePresetItem::createWithPointsArray(points);
}

void BM_Curve_FlatSamples(benchmark::State& state)
{
    const auto curve = benchCurve();
    for (auto _ : state) {
        curve->invalidate();
        benchmark::DoNotOptimize(curve->flatSamples().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * TavCurveSamples::kCount);
}
BENCHMARK(BM_Curve_FlatSamples);

void BM_Curve_ValueAtLocation(benchmark::State& state)
{
    constexpr int kLookups = 1024;
    const auto curve = benchCurve();
    float x = 0;
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kLookups; ++i) sum += curve->valueAtLocation(float(i) / kLookups + x);
        benchmark::DoNotOptimize(sum);
        x = x > 0.5f ? 0 : x + 1e-4f;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}
BENCHMARK(BM_Curve_ValueAtLocation);

// A 512 x 512 RGBA pattern; each iteration builds the storage again (the invert argument
// alternates, which changes nothing in a four-channel result but misses the cache).
void patternStorageForScale(benchmark::State& state, double scale)
{
    const auto source = benchFilledStorage(512, 512, 0x80);
    if (!source) return state.SkipWithError("no memory");
    const auto pattern = TavImagePresetItem::createWithStorage<TavPatternPresetItem>(*source);
    source->cleanup();
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    bool invert = false;
    for (auto _ : state) {
        invert = !invert;
        benchmark::DoNotOptimize(pattern->storageForScaleMonoInvertPremultiply(scale, false, invert, false).get());
        gl.glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

const bool patternBenchmarksRegistered = [] {
    for (double scale : {0.25, 1.0, 2.0})
        benchmark::RegisterBenchmark(QStringLiteral("BM_Pattern_StorageForScale/%1").arg(scale).toStdString().c_str(),
                                     patternStorageForScale, scale)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// 100 distinct 256 x 256 RGBA pictures.
constexpr int kPictures = 100;
constexpr int kPictureSide = 256;

struct BenchPictureGroup {
    QTemporaryDir folder{TavDirectoryUtility::temporaryDirectory() + QStringLiteral("/bench-pictures-XXXXXX")};
    std::shared_ptr<TavImagesPresetGroup> group =
        TavPresetGroup::createEmptyWithURLWithItemClass<TavImagesPresetGroup>(folder.filePath(QStringLiteral("Bench.tavlora_images")),
                                                                              TavImagePresetItem::presetItemClass());
    BenchPictureGroup()
    {
        for (int i = 0; i < kPictures; ++i) {
            const auto storage = benchFilledStorage(kPictureSide, kPictureSide, uint8_t(i));
            if (!storage) return;
            group->addItemQuiet(TavImagePresetItem::createWithStorage(*storage));
            storage->cleanup();
        }
    }
};

void setPictureBytes(benchmark::State& state)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * kPictures);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPictures * kPictureSide * kPictureSide * 4);
}

void BM_Presets_ImageGroupSave(benchmark::State& state)
{
    BenchPictureGroup pictures;
    if (pictures.group->count() != kPictures) return state.SkipWithError("no memory");
    for (auto _ : state)
        if (pictures.group->saveJSON()) return state.SkipWithError("save failed");
    setPictureBytes(state);
}
BENCHMARK(BM_Presets_ImageGroupSave)->Arg(kPictures)->Unit(benchmark::kMillisecond);

void BM_Presets_ImageGroupLoad(benchmark::State& state)
{
    BenchPictureGroup pictures;
    if (pictures.group->count() != kPictures || pictures.group->saveJSON()) return state.SkipWithError("no group file");
    for (auto _ : state) {
        auto group = TavPresetGroup::createWithURLWithItemClass<TavImagesPresetGroup>(pictures.group->url(),
                                                                                     TavImagePresetItem::presetItemClass());
        if (group->count() != kPictures) return state.SkipWithError("short read");
    }
    setPictureBytes(state);
}
BENCHMARK(BM_Presets_ImageGroupLoad)->Arg(kPictures)->Unit(benchmark::kMillisecond);

}  // namespace
