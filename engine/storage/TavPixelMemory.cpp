#include "engine/storage/TavPixelMemory.h"

#include "platform/TavParallel.h"

#include <algorithm>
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

namespace {

constexpr uintptr_t kLargePage = uintptr_t(2) << 20;

// The whole pages of that size inside the bytes, as [first, end).
std::pair<uintptr_t, uintptr_t> wholePages(const void* bytes, size_t size, uintptr_t page)
{
    const auto start = reinterpret_cast<uintptr_t>(bytes);
    return {(start + page - 1) & ~(page - 1), (start + size) & ~(page - 1)};
}

void adviseLargePages(void* bytes, size_t size)
{
    const auto [first, end] = wholePages(bytes, size, kLargePage);
    if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void mapPages(void* bytes, size_t size)
{
#ifdef MADV_POPULATE_WRITE
    const auto [first, end] = wholePages(bytes, size, uintptr_t(sysconf(_SC_PAGESIZE)));
    if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)bytes, (void)size;
#endif
}

}  // namespace

void TavPixelMemory::prepareForFirstWrite(void* bytes, size_t size)
{
    adviseLargePages(bytes, size);
    mapPages(bytes, size);
}

void TavPixelMemory::prepareForFirstWriteOnAllCores(void* bytes, size_t size)
{
    // Small pages: a large page comes from compacting memory wherever the page cache holds most of
    // it, which costs more than the mapping it saves. Mapping pages in only reads the mapping, and
    // runs on every core at once.
    const auto start = reinterpret_cast<uintptr_t>(bytes);
    // Pieces end on large-page boundaries, so that no large page is split between two calls.
    const uintptr_t firstBoundary = std::min(start + size, (start + kLargePage - 1) & ~(kLargePage - 1));
    const size_t pieces = 1 + (start + size - firstBoundary + kLargePage - 1) / kLargePage;
    TavParallel::apply(pieces, [&](size_t piece) {
        const uintptr_t from = piece == 0 ? start : firstBoundary + (piece - 1) * kLargePage;
        const uintptr_t to = piece == 0 ? firstBoundary : std::min(from + kLargePage, start + size);
        if (to > from) mapPages(reinterpret_cast<void*>(from), to - from);
    });
}

void TavPixelMemory::setFailAllocationsForTesting(bool fail) { failAllocations = fail; }
