// Liquify: one dab into a field of the largest grid (1000 x 1000 cells: 1000 x 2000 texels), as
// the tool paints it (the pass over the dab's square, then the same square copied back into the
// scratch copy the next dab reads) against the whole-field pass; and the CPU pass of the liquify
// operation over a 4096² layer, once as one storage and once tile by tile as the commit renders
// it. A dab and its preview refresh must stay well under the 16.7 ms of the 60-a-second repeat.
// Read against BM_Memcpy_64MiB and, for the CPU pass, BM_Sampler_Bilinear_4096.

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"
#include "engine/tools/TavElastifyVectors.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kFieldSide = 1000;
constexpr int kLayerSide = 4096;

// A field of side x side cells whose every cell displaces by a few cells, swirling.
std::shared_ptr<TavStorage2> swirlField(int side, bool onGPU)
{
    auto field = TavStorage2::createWithSizeColorFormat(TavSize(side, 2 * side), TavColor::clear(), 5);
    if (field->lockInRAMToWrite()) {
        for (int row = 0; row < 2 * side; ++row)
            for (int x = 0; x < side; ++x) {
                const int y = row / 2;
                const double cells = 3 * std::sin((row % 2 ? x : y) * 0.01);
                const auto texel = TavElastifyVectors::encode(cells / side);
                std::copy(texel.begin(), texel.end(), field->data8() + size_t(row) * size_t(field->bytesPerRow()) + size_t(x) * 4);
            }
        field->markNotPlain();
        field->unlock();
    }
    if (onGPU) field->allocVRAM();
    return field;
}

std::shared_ptr<TavOperation2> dabOperation(double size)
{
    auto op = TavOperationRegistry::createRequiredOperationWithName(QStringLiteral("TavElastifyPaintOperation"));
    op->setParameterForName(QVariant::fromValue(TavPoint(500.3, 420.7)), QStringLiteral("paintLocation"));
    op->setParameterForName(QVariant::fromValue(TavPoint(1.5, 0.5)), QStringLiteral("paintDirection"));
    op->setParameterForName(2, QStringLiteral("paintMode"));
    op->setParameterForName(0.05, QStringLiteral("paintStrength"));
    op->setParameterForName(size, QStringLiteral("paintSize"));
    op->setParameterForName(1.0 / kFieldSide, QStringLiteral("storingMultiplier"));
    op->setParameterForName(4.0, QStringLiteral("pixelsPerVector"));
    op->setParameterForName(QVariant::fromValue(TavSize(kFieldSide, kFieldSide)), QStringLiteral("vectorsSize"));
    return op;
}

// Dabs of 100 cells into the field, read from the scratch copy over the texels given.
void benchDab(benchmark::State& state, bool square)
{
    const auto field = swirlField(kFieldSide, true);
    const auto scratch = TavStorage2::createWithStorage(*field);
    const auto op = dabOperation(100);
    const TavRect texels = square ? TavRect(450, 2 * 370, 101, 2 * 101) : TavRect(0, 0, kFieldSide, 2 * kFieldSide);
    op->setInputStorage1(scratch);
    op->setOutputStorage(field);
    op->setInputRect(texels);
    op->setOutputRect(TavRect(0, 0, kFieldSide, 2 * kFieldSide));
    const auto dab = [&] {
        op->process();
        field->copyToRect(*scratch, texels);
        TavGPUContext::sharedContext().gl().glFinish();
    };
    dab();  // untimed: the program is built once
    for (auto _ : state) dab();
    op->setInputStorage1(nullptr);
    op->setOutputStorage(nullptr);
    field->cleanup();
    scratch->cleanup();
}

std::shared_ptr<TavOperation2> liquifyOperation(const std::shared_ptr<TavStorage2>& field, const std::shared_ptr<TavStorage2>& source)
{
    auto op = TavOperationRegistry::createRequiredOperationWithName(QStringLiteral("TavElastifyOperation"));
    op->setParameterForName(QVariant::fromValue(TavPoint(0, 0)), QStringLiteral("elastifyBoundsOrigin"));
    op->setParameterForName(QVariant::fromValue(TavSize(kLayerSide, kLayerSide)), QStringLiteral("elastifyBoundsSize"));
    op->setParameterForName(QVariant::fromValue(TavSize(kFieldSide, kFieldSide)), QStringLiteral("vectorsSize"));
    op->setParameterForName(1.0 / kFieldSide, QStringLiteral("storingMultiplier"));
    op->setParameterForName(double(kLayerSide) / kFieldSide, QStringLiteral("pixelsPerVector"));
    op->setParameterForName(1.0, QStringLiteral("multiplier"));
    op->setParameterForName(2, QStringLiteral("interpolation"));
    op->setParameterForName(true, QStringLiteral("highestQuality"));
    op->setAuxStorage(field);
    op->setAuxStorage2(source);
    return op;
}

// The layer's pixels in main memory only, as the commit's source is.
std::shared_ptr<TavStorage2> layerSource()
{
    const auto painted = TavStorage2::createWithSizeColorFormat(TavSize(kLayerSide, kLayerSide), TavColor::clear(), 5);
    if (painted->lockInRAMToWrite()) {
        for (uint64_t i = 0; i < painted->sizeInBytes(); ++i) painted->data8()[i] = uint8_t((i * 7) >> 6) | 0x40;
        painted->markNotPlain();
        painted->unlock();
    }
    auto source = TavStorage2::createWithRAMStorage(*painted);
    painted->cleanup();
    source->setLevel(1);
    source->setRectInPixels(TavRect(0, 0, kLayerSide, kLayerSide));
    return source;
}

std::shared_ptr<TavStorage2> outputAt(const TavRect& rect)
{
    auto output = TavStorage2::createWithSizeColorFormat(rect.size, TavColor::clear(), 5);
    output->setLevel(1);
    output->setRectInDocumentSpace(rect);
    output->setUntrimmedRectInDocumentSpace(rect);
    return output;
}

}  // namespace

static void BM_Liquify_Dab_FullField_1000x2000(benchmark::State& state) { benchDab(state, false); }
BENCHMARK(BM_Liquify_Dab_FullField_1000x2000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Liquify_Dab_Square_1000x2000(benchmark::State& state) { benchDab(state, true); }
BENCHMARK(BM_Liquify_Dab_Square_1000x2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The tool's own dab: a grid of 1000 cells and a dab of 100.
static void BM_ElastifyDab_Field1000_Size100(benchmark::State& state) { benchDab(state, true); }
BENCHMARK(BM_ElastifyDab_Field1000_Size100)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Liquify_ApplyCPU_4096(benchmark::State& state)
{
    const auto field = swirlField(kFieldSide, false);
    const auto source = layerSource();
    const auto output = outputAt(TavRect(0, 0, kLayerSide, kLayerSide));
    const auto op = liquifyOperation(field, source);
    op->setOutputStorage(output);
    for (auto _ : state) op->process();
    state.SetItemsProcessed(int64_t(state.iterations()) * kLayerSide * kLayerSide);
    op->setOutputStorage(nullptr);
    for (const auto& s : {field, source, output}) s->cleanup();
}
BENCHMARK(BM_Liquify_ApplyCPU_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The commit's shape: 64 tiles of 512², each its own pass.
static void BM_ElastifyCommit_4096(benchmark::State& state)
{
    const auto field = swirlField(kFieldSide, false);
    const auto source = layerSource();
    const auto op = liquifyOperation(field, source);
    std::vector<std::shared_ptr<TavStorage2>> tiles;
    for (int y = 0; y < kLayerSide; y += TavStorage2::kTileSize)
        for (int x = 0; x < kLayerSide; x += TavStorage2::kTileSize)
            tiles.push_back(outputAt(TavRect(x, y, TavStorage2::kTileSize, TavStorage2::kTileSize)));
    for (auto _ : state)
        for (const auto& tile : tiles) {
            op->setOutputStorage(tile);
            op->process();
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLayerSide * kLayerSide);
    op->setOutputStorage(nullptr);
    for (const auto& s : {field, source}) s->cleanup();
    for (const auto& tile : tiles) tile->cleanup();
}
BENCHMARK(BM_ElastifyCommit_4096)->Unit(benchmark::kMillisecond)->UseRealTime();
