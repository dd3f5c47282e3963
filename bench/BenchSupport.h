#pragma once
// Fixtures shared by the benchmarks.

#include "engine/storage/TavStorage2.h"

#include <cstdint>
#include <cstring>
#include <memory>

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
