// The perspective distortion's passes: the CPU fast path (a 32-bit copy per pixel) moving a 4096²
// RGBA 8-bit picture, the cubic sampler path turning it by 30 degrees (against
// BM_TiledBuffer_Transform_Cubic_4096, the same sampler), one 512² GL tile turned by 30 degrees,
// and the nearest-pixel rotation operation turning a 4096² picture held in RAM by 30 degrees.
// Read against BM_Memcpy_64MiB: the fast path reads and writes 64 MiB.

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/storage/TavStorage2.h"
#include "engine/tools/TavDistortOperation.h"
#include "engine/tools/TavFreeTransformOperation.h"
#include "util/TavPerspectiveTransform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int kDistortSide = 4096;
constexpr int kDistortTile = 512;

// Where a picture's pixels live: a storage with a texture, its pixels brought to main memory
// once; main memory only, as the CPU pass's input and output are when the storage code resamples
// through it (a texture-backed output's lock would add its upload to the pass); on the GPU.
enum class Residence { kTextureBacked, kMainMemoryOnly, kOnGPU };

// A side × side RGBA 8-bit storage at the document origin, of varied bytes.
std::shared_ptr<TavStorage2> distortPicture(int side, Residence where)
{
    const bool mainMemoryOnly = where == Residence::kMainMemoryOnly;
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(side, side), mainMemoryOnly ? std::nullopt : std::optional(TavColor::clear()), 5);
    storage->setLevel(1);
    storage->setRectInDocumentSpace(TavRect(0, 0, side, side));
    storage->setUntrimmedRectInDocumentSpace(TavRect(0, 0, side, side));
    if (mainMemoryOnly) storage->allocRAM();
    if (mainMemoryOnly ? storage->data8() != nullptr : storage->lockInRAMToWrite()) {
        for (uint64_t i = 0; i < storage->sizeInBytes(); ++i) storage->data8()[i] = uint8_t((i * 7) >> 6) | 0x40;
        storage->markNotPlain();
        if (!mainMemoryOnly) storage->unlock();
    }
    if (where == Residence::kOnGPU) storage->allocVRAM();
    return storage;
}

TavPerspectiveTransform turnBy30DegreesAbout(double c)
{
    const double a = std::numbers::pi / 6, cs = std::cos(a), sn = std::sin(a);
    return {cs, -sn, c - cs * c + sn * c, sn, cs, c - sn * c - cs * c, 0, 0, 1};
}

void benchDistortion(benchmark::State& state, const TavPerspectiveTransform& transform, int64_t interpolation, bool highestQuality,
                     int side, bool onGPU)
{
    const Residence where = onGPU ? Residence::kOnGPU : Residence::kMainMemoryOnly;
    const auto input = distortPicture(side, where);
    const auto output = distortPicture(side, where);
    auto op = TavOperation2::createOperation<TavDistortOperation>();
    op->setParameterForName(QVariant::fromValue(transform), QStringLiteral("perspectiveTransform"));
    op->setParameterForName(QVariant::fromValue(TavRect(0, 0, side, side)), QStringLiteral("contentBounds"));
    op->setParameterForName(qlonglong(interpolation), QStringLiteral("interpolation"));
    op->setParameterForName(highestQuality, QStringLiteral("highestQuality"));
    op->setForceCPUProcessing(!onGPU);
    op->setInputStorage1(input);
    op->setOutputStorage(output);
    op->setInputRect(TavRect(0, 0, side, side));
    op->setOutputRect(TavRect(0, 0, side, side));
    const auto run = [&] {
        op->process();
        if (onGPU) TavGPUContext::sharedContext().gl().glFinish();
    };
    run();  // untimed: the program and the first touch of the pixels
    for (auto _ : state) run();
    state.SetItemsProcessed(int64_t(state.iterations()) * side * side);
    state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 4 * 2);
    op->setInputStorage1(nullptr);
    op->setOutputStorage(nullptr);
    input->cleanup();
    output->cleanup();
}

}  // namespace

static void BM_Distort_CPUFast_4096_Translate(benchmark::State& state)
{
    benchDistortion(state, TavPerspectiveTransformMakeTranslation(10.25, -3.5), 1, false, kDistortSide, false);
}
BENCHMARK(BM_Distort_CPUFast_4096_Translate)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Distort_CPUCubic_4096_Rotate30(benchmark::State& state)
{
    benchDistortion(state, turnBy30DegreesAbout(kDistortSide / 2.0), 3, true, kDistortSide, false);
}
BENCHMARK(BM_Distort_CPUCubic_4096_Rotate30)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Distort_GPU_Tile512_Rotate30(benchmark::State& state)
{
    benchDistortion(state, turnBy30DegreesAbout(kDistortTile / 2.0), 2, false, kDistortTile, true);
}
BENCHMARK(BM_Distort_GPU_Tile512_Rotate30)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_RotationOperation_4096(benchmark::State& state)
{
    const auto input = distortPicture(kDistortSide, Residence::kTextureBacked);
    const auto output = distortPicture(kDistortSide, Residence::kTextureBacked);
    auto op = TavOperation2::createOperation<TavFreeTransformOperation>();
    op->setParameterForName(std::numbers::pi / 6, QStringLiteral("angle"));
    op->setParameterForName(kDistortSide / 2.0, QStringLiteral("centerX"));
    op->setParameterForName(kDistortSide / 2.0, QStringLiteral("centerY"));
    op->setInputStorage1(input);
    op->setOutputStorage(output);
    // Both held in RAM, as rows of a graph evaluation are: the operation's own work, without the
    // texture read-back and upload that locking a texture-held storage costs.
    if (!input->lockInRAMToRead() || !output->lockInRAMToWrite()) {
        state.SkipWithError("no RAM pixels");
        return;
    }
    op->process();
    for (auto _ : state) op->process();
    // The 8-bit RGBA output written.
    state.SetBytesProcessed(int64_t(state.iterations()) * kDistortSide * kDistortSide * 4);
    input->unlock();
    output->unlock();
    op->setInputStorage1(nullptr);
    op->setOutputStorage(nullptr);
    input->cleanup();
    output->cleanup();
}
BENCHMARK(BM_RotationOperation_4096)->Unit(benchmark::kMillisecond)->UseRealTime();
