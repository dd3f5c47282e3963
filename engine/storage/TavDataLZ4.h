#pragma once
// LZ4 frames of pixel bytes: the compression of the storage dictionary form.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace zip {
// One LZ4 frame: blocks of at most 4 MiB, independent, no checksums, no content size, level 1.
QByteArray compressLZ4(QByteArrayView bytes);
// The bytes of any valid LZ4 frame, cut after maxBytes; nothing when the input is not one whole
// frame (damaged, truncated, or another format).
std::optional<QByteArray> decompressLZ4(QByteArrayView frame, uint64_t maxBytes);
}  // namespace zip
