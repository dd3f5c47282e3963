#include "engine/storage/TavPixelMemory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {
std::atomic<bool> failAllocations{false};
}

uint8_t* TavPixelMemory::allocate(size_t bytes)
{
    if (failAllocations.load(std::memory_order_relaxed)) return nullptr;
    return static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
}

uint8_t* TavPixelMemory::allocateRows(size_t rowBytes, size_t bytesPerRow, size_t rows)
{
    if (failAllocations.load(std::memory_order_relaxed)) return nullptr;
    const size_t bytes = bytesPerRow * rows;
    auto* data = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
    if (data && bytesPerRow > rowBytes)
        for (size_t y = 0; y < rows; ++y) std::memset(data + y * bytesPerRow + rowBytes, 0, bytesPerRow - rowBytes);
    return data;
}

void TavPixelMemory::setFailAllocationsForTesting(bool fail) { failAllocations = fail; }
