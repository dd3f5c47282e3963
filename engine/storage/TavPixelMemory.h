#pragma once
// The allocator of every storage's RAM pixels. Bytes come zeroed, so row padding never
// carries stale heap contents into files or content keys; only pixels that are overwritten
// whole skip the zeroing, their padding zeroed by the storage.

#include <cstddef>
#include <cstdint>

namespace TavPixelMemory {
// Zeroed bytes from the system allocator (release with std::free), or null when there are none.
uint8_t* allocate(size_t bytes);
// Bytes left as the allocator hands them over, for pixels that are written whole before anything
// reads them; the caller zeroes whatever it does not write (row padding). Null when there are none.
uint8_t* allocateToOverwrite(size_t bytes);
// Prepares a fresh buffer the size of a layer for its first write: asks the system to back its
// whole 2 MiB pages with large pages where it offers them on request, and to map all its pages
// in one call. Faulting the pages in one by one on first touch costs far more than writing them.
// Only hints: where the system has neither, the buffer is mapped as it is touched.
void prepareForFirstWrite(void* bytes, size_t size);
// Maps all the buffer's pages in small pages, shared over every core in pieces of 2 MiB: one core
// maps and zeroes a layer's pages at a few GB/s, a fraction of the speed the copy then written
// runs at. Calls from inside a parallel loop map on the calling thread alone.
void prepareForFirstWriteOnAllCores(void* bytes, size_t size);
// Makes every following allocation fail until switched off; lets tests reach out-of-memory paths.
void setFailAllocationsForTesting(bool fail);
}  // namespace TavPixelMemory
