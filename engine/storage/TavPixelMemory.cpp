#include "engine/storage/TavPixelMemory.h"

#include <atomic>
#include <cstdlib>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace {
std::atomic<bool> failAllocations{false};
}

uint8_t* TavPixelMemory::allocate(size_t bytes)
{
    if (failAllocations.load(std::memory_order_relaxed)) return nullptr;
    return static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
}

uint8_t* TavPixelMemory::allocateToOverwrite(size_t bytes)
{
    if (failAllocations.load(std::memory_order_relaxed)) return nullptr;
    return static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
}

void TavPixelMemory::prepareForFirstWrite(void* bytes, size_t size)
{
    const auto start = reinterpret_cast<uintptr_t>(bytes);
    const auto whole = [start, size](uintptr_t page) {
        return std::pair{(start + page - 1) & ~(page - 1), (start + size) & ~(page - 1)};
    };
    const auto [largeFirst, largeEnd] = whole(uintptr_t(2) << 20);
    if (largeEnd > largeFirst) (void)madvise(reinterpret_cast<void*>(largeFirst), largeEnd - largeFirst, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    const auto [first, end] = whole(uintptr_t(sysconf(_SC_PAGESIZE)));
    if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
}

void TavPixelMemory::setFailAllocationsForTesting(bool fail) { failAllocations = fail; }
