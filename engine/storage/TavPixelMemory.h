#pragma once
// The allocator of every storage's RAM pixels. Bytes come zeroed, so row padding never
// carries stale heap contents into files or content keys.

#include <cstddef>
#include <cstdint>

namespace TavPixelMemory {
// Zeroed bytes from the system allocator (release with std::free), or null when there are none.
uint8_t* allocate(size_t bytes);
// Rows whose pixel bytes the caller overwrites at once: only the padding at the end of each row
// is zeroed, which saves a pass over the whole buffer.
uint8_t* allocateRows(size_t rowBytes, size_t bytesPerRow, size_t rows);
// Makes every following allocation fail until switched off; lets tests reach out-of-memory paths.
void setFailAllocationsForTesting(bool fail);
}  // namespace TavPixelMemory
