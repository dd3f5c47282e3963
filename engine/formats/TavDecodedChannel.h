#pragma once
// One channel's samples as decoded from a file: exactly the channel's rectangle (rows of
// width × depth / 8 bytes, little-endian samples), or empty. `damaged` tells that the stored data
// did not fit the rectangle: it was cut, completed with zeros, or could not be decoded at all.

#include <QByteArray>

#include <cstdint>
#include <optional>

struct TavDecodedChannel {
    QByteArray data;
    bool damaged = false;
};

// The byte count of a width × height rectangle of depth-bit samples; nothing when it overflows.
inline std::optional<uint64_t> channelByteCount(uint32_t width, uint32_t height, int depth)
{
    if (depth <= 0 || depth % 8 != 0) return std::nullopt;
    uint64_t rowBytes = 0, total = 0;
    if (__builtin_mul_overflow(uint64_t(width), uint64_t(depth / 8), &rowBytes)) return std::nullopt;
    if (__builtin_mul_overflow(rowBytes, uint64_t(height), &total)) return std::nullopt;
    return total;
}
