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
// every decoded piece before it is kept, so other storages make room. A frame that decodes to
// more than maxBytes gives nothing, and nothing beyond maxBytes is ever kept: readers of outside
// files pass the most they can expect, so a small crafted frame cannot inflate without bound.
// The output goes into `reuse` when nobody else holds it and it has room for the expected size:
// memory already mapped is filled far faster than fresh pages are faulted in.
std::optional<QByteArray> decompressLZ4(QByteArrayView frame, bool chargeMemory,
                                        uint64_t maxBytes = std::numeric_limits<uint64_t>::max(), QByteArray reuse = {});

// The first byteCount bytes a frame decodes to (all of them when it holds fewer), decoding no
// more than that: enough to read a header and learn how large the whole output may be. Nothing for
// input that is not an LZ4 frame or is damaged before those bytes.
std::optional<QByteArray> decompressLZ4Beginning(QByteArrayView frame, uint64_t byteCount);

// One raw LZ4 block, without magic or length: the reader must know the original size. Empty for
// an input above the block format's limit (LZ4_MAX_INPUT_SIZE bytes).
QByteArray compressLZ4NoHeaders(QByteArrayView bytes);
// Exactly originalSize bytes decoded from a raw block, or nothing when the block is damaged or
// decodes to another size. Never reads outside the block.
std::optional<QByteArray> decompressLZ4NoHeadersWithOriginalSize(QByteArrayView block, qsizetype originalSize);
}  // namespace zip
