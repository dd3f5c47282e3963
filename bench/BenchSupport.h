#pragma once
// Fixtures shared by the benchmarks.

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavStorage2.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QRandomGenerator>

#include <cstdint>
#include <cstring>
#include <memory>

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

// An RGBA picture of random bytes, so that no file made from it compresses to nothing.
inline QImage benchNoisePicture(int width, int height, quint32 seed)
{
    QImage picture(width, height, QImage::Format_RGBA8888);
    QRandomGenerator generator(seed);
    for (int y = 0; y < height; ++y) generator.fillRange(reinterpret_cast<quint32*>(picture.scanLine(y)), width);
    return picture;
}
