#include "engine/storage/TavPixelMemory.h"

#include <atomic>
#include <cstdlib>

#include <sys/mman.h>

namespace {
std::atomic<bool> failAllocations{false};
}

uint8_t* TavPixelMemory::allocate(size_t bytes)
{
    if (failAllocations.load(std::memory_order_relaxed)) return nullptr;
    return static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
}

void TavPixelMemory::adviseLargePages(void* bytes, size_t size)
{
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    const auto start = reinterpret_cast<uintptr_t>(bytes);
    const uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (start + size) & ~(kLargePage - 1);
    // Only a hint: where the system has no large pages the buffer keeps its small ones.
    if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void TavPixelMemory::setFailAllocationsForTesting(bool fail) { failAllocations = fail; }
