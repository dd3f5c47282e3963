#pragma once
// Fixtures shared by the benchmarks.

#include "engine/canvasview/TLGLDisplayView.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavStorage2.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QRandomGenerator>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Benchmarks made from the engine's registries by name, which fill as the program starts, in an
// order it does not choose: a registration given here runs from main, once they are full.
inline std::vector<void (*)()>& benchRegistrationsAfterStartUp()
{
    static std::vector<void (*)()> registrations;
    return registrations;
}
inline bool benchRegistrationAfterStartUp(void (*registration)())
{
    benchRegistrationsAfterStartUp().push_back(registration);
    return true;
}

// The engine's document controller for a fixture's life. The one found at the start goes back at
// the end: a window made earlier in the process (the application's controller registers itself
// only once) keeps reaching its documents in the benchmarks that run after this fixture.
class BenchSharedDocumentController {
public:
    explicit BenchSharedDocumentController(std::shared_ptr<TavDocumentControllerInterface> controller)
        : m_previous(TavDocumentControllerInterface::sharedDocumentController())
    {
        TavDocumentControllerInterface::setSharedDocumentController(std::move(controller));
    }
    ~BenchSharedDocumentController() { TavDocumentControllerInterface::setSharedDocumentController(m_previous); }
    BenchSharedDocumentController(const BenchSharedDocumentController&) = delete;
    BenchSharedDocumentController& operator=(const BenchSharedDocumentController&) = delete;

private:
    std::shared_ptr<TavDocumentControllerInterface> m_previous;
};

// The wall time one part of a timed iteration takes, reported in microseconds per iteration as a
// counter beside the whole: the share of a batch of dabs its texture uploads take, say.
class BenchPartTimer {
public:
    template <class Work>
    void time(Work&& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        m_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Forgets the untimed warm-up.
    void reset() { m_seconds = 0; }
    void report(benchmark::State& state, const char* counter) const
    {
        if (state.iterations() > 0) state.counters[counter] = m_seconds * 1e6 / double(state.iterations());
    }

private:
    double m_seconds = 0;
};

// Waits until the display view's GL work is done, then gives the thread back to the engine's context.
inline void benchFinishDisplayGL(TLGLDisplayView& view)
{
    view.makeCurrent();
    view.context()->functions()->glFinish();
    view.doneCurrent();
    TavGPUContext::useContext();
}

// The value below which the given fraction of the samples lie (0.5 the median, 0.99 the p99).
inline double benchPercentile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0;
    const size_t at = std::min(values.size() - 1, size_t(fraction * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(at), values.end());
    return values[at];
}

// An RGBA 8-bit storage of that size with every byte set, on the GPU; null without memory.
inline std::shared_ptr<TavStorage2> benchFilledStorage(int width, int height, uint8_t byte)
{
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(width, height), std::nullopt, 5);
    if (!storage->lockInRAMToWrite()) {
        storage->cleanup();
        return nullptr;
    }
    std::memset(storage->data8(), byte, storage->sizeInBytes());
    storage->unlock();
    return storage;
}

// Times one pass of the operation over a side x side tile, each pass finished on the GPU. One
// untimed pass first builds whatever the operation makes on first use (programs, tables).
inline void benchTimeTilePass(benchmark::State& state, TavOperation2& operation, int side)
{
    operation.setInputRect(TavRect(0, 0, side, side));
    operation.setOutputRect(TavRect(0, 0, side, side));
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    operation.process();
    gl.glFinish();
    for (auto _ : state) {
        operation.process();
        gl.glFinish();
    }
}

// Times one 512 x 512 tile of the kernel as the graph runs it: every phase over the tile and its
// margins, each phase reading the one before, all finished on the GPU. One untimed run first
// builds what the kernel makes on first use. The input holds bytes of no pattern unless paint
// gives it pixels (from x, y within the tile and its margins).
inline void benchTimeKernelTile512(benchmark::State& state, TavOperation2& kernel,
                                   const std::function<std::array<uint8_t, 4>(int, int)>& paint = nullptr)
{
    const TavRect region = kernel.sourceRectFromRectInLevel(TavRect(0, 0, 512, 512), 1);
    std::array<std::shared_ptr<TavStorage2>, 3> storages;
    for (auto& storage : storages) {
        storage = TavStorage2::createWithSizeColorFormat(region.size, TavColor::clear(), 5);
        storage->setRectInDocumentSpace(region);
        storage->setUntrimmedRectInDocumentSpace(region);
    }
    if (!storages[0]->lockInRAMToWrite()) {
        state.SkipWithError("no memory for the tile");
        return;
    }
    if (paint) {
        for (int y = 0; y < int(region.height()); ++y)
            for (int x = 0; x < int(region.width()); ++x)
                std::memcpy(storages[0]->data8() + size_t(y) * size_t(storages[0]->bytesPerRow()) + size_t(x) * 4, paint(x, y).data(), 4);
    } else {
        for (uint64_t i = 0; i < storages[0]->sizeInBytes(); ++i) storages[0]->data8()[i] = uint8_t(i * 7 + 3) | 0x40;
    }
    storages[0]->unlock();
    const TavRect whole(TavPoint(), region.size);
    const auto tile = [&] {
        for (int phase = 1; phase <= kernel.processingPhases(); ++phase) {
            kernel.setParameterForName(phase, QStringLiteral("phase"));
            kernel.setInputStorage1(storages[size_t(phase == 1 ? 0 : 1 + phase % 2)]);
            // A kernel that reads the gathered source in its later phases gets the tile's input.
            kernel.setInputStorage2(phase > 1 && kernel.needsOriginalStorageInAllPhases() ? storages[0] : nullptr);
            kernel.setOutputStorage(storages[size_t(1 + (phase + 1) % 2)]);
            kernel.setInputRect(whole);
            kernel.setOutputRect(whole);
            kernel.process();
        }
        TavGPUContext::sharedContext().gl().glFinish();
    };
    tile();
    for (auto _ : state) tile();
    state.counters["phases"] = kernel.processingPhases();
    state.SetItemsProcessed(int64_t(state.iterations()));
    kernel.setInputStorage1(nullptr);
    kernel.setInputStorage2(nullptr);
    kernel.setOutputStorage(nullptr);
    for (auto& storage : storages) storage->cleanup();
}

// An RGBA picture of random bytes, so that no file made from it compresses to nothing.
inline QImage benchNoisePicture(int width, int height, quint32 seed)
{
    QImage picture(width, height, QImage::Format_RGBA8888);
    QRandomGenerator generator(seed);
    for (int y = 0; y < height; ++y) generator.fillRange(reinterpret_cast<quint32*>(picture.scanLine(y)), width);
    return picture;
}
