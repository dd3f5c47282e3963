#pragma once
// LZ4 frames: how layer pixel files and the pixels of a storage's dictionary form are compressed.
// Frames are standard: independent blocks of at most 4 MiB, no checksums, no content size,
// compression level 1.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <limits>
#include <optional>

namespace zip {
// One frame; inputs under 4 MiB get the smallest block size that holds them. Nothing on failure.
std::optional<QByteArray> compressLZ4(QByteArrayView bytes);

// The bytes of one frame (anything after its end mark is ignored). Nothing for input that is not
// an LZ4 frame, is damaged or ends early. With chargeMemory, the storage manager is told about
// every decoded piece before it is kept, so other storages make room. Decoding stops once
// maxBytes are decoded: readers that know the size they expect never inflate more than that.
std::optional<QByteArray> decompressLZ4(QByteArrayView frame, bool chargeMemory,
                                        uint64_t maxBytes = std::numeric_limits<uint64_t>::max());
}  // namespace zip
