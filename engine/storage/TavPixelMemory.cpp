#include "engine/storage/TavPixelMemory.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<bool> failAllocations{false};
}

uint8_t* TavPixelMemory::allocate(size_t bytes)
{
    if (failAllocations.load(std::memory_order_relaxed)) return nullptr;
    return static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
}

void TavPixelMemory::setFailAllocationsForTesting(bool fail) { failAllocations = fail; }
