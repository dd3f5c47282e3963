#pragma once
// The allocator of every storage's RAM pixels. Bytes come zeroed, so row padding never
// carries stale heap contents into files or content keys.

#include <cstddef>
#include <cstdint>

namespace TavPixelMemory {
// Zeroed bytes from the system allocator (release with std::free), or null when there are none.
uint8_t* allocate(size_t bytes);
// Asks the system to back the whole 2 MiB pages inside [bytes, bytes + size) with large pages
// where it offers them on request. Meant for fresh buffers the size of a layer, before their
// first write: each small page faulted in on first touch costs far more than its copy.
void adviseLargePages(void* bytes, size_t size);
// Makes every following allocation fail until switched off; lets tests reach out-of-memory paths.
void setFailAllocationsForTesting(bool fail);
}  // namespace TavPixelMemory
