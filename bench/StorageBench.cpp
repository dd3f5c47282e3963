// Storage residency: one 512 x 512 RGBA 8-bit tile to a texture and back to memory.

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/storage/TavStorage2.h"

#include <benchmark/benchmark.h>

#include <cstring>

// Each timed pass fills the tile in RAM, releases it and locks it again for reading, so one figure
// covers both directions.
static void BM_Storage_UploadReadback_512(benchmark::State& state)
{
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(512, 512), std::nullopt, 5);
    for (auto _ : state) {
        if (!storage->lockInRAMToWrite()) {
            state.SkipWithError("no memory for the lock");
            // SkipWithError does not leave the loop by itself; breaking instead of returning still
            // reaches the cleanup below.
            break;
        }
        std::memset(storage->data8(), 0x5A, storage->sizeInBytes());
        storage->unlock();   // upload
        if (!storage->lockInRAMToRead()) {
            state.SkipWithError("no memory for the lock");
            break;
        }
        benchmark::DoNotOptimize(storage->data8()[12345]);   // read-back done
        storage->unlock();
    }
    TavGPUContext::sharedContext().gl().glFinish();
    // Counted twice for the two directions: 512 x 512 x 4 bytes is 1 MiB, so 2 MiB per iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(storage->sizeInBytes()) * 2);
    storage->cleanup();
}
BENCHMARK(BM_Storage_UploadReadback_512)->Unit(benchmark::kMillisecond);
