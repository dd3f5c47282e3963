#pragma once
// Storages with given pixels for the interchange tests.

#include "engine/storage/TavStorage2.h"

#include <cstring>
#include <memory>
#include <vector>

namespace interchange {

// A storage whose rows hold `pixels` (width × bytes per pixel bytes a row, no padding), left on
// the GPU like any storage at rest.
inline std::shared_ptr<TavStorage2> storageWithPixels(int w, int h, int64_t format, const std::vector<uint8_t>& pixels)
{
    auto s = TavStorage2::createWithSizeColorFormat(TavSize(w, h), std::nullopt, format);
    s->allocRAM();
    const size_t rowBytes = size_t(w) * size_t(s->bytesPerPixel());
    for (int y = 0; y < h; ++y) std::memcpy(s->data8() + size_t(y) * size_t(s->bytesPerRow()), pixels.data() + y * rowBytes, rowBytes);
    s->markNotPlain();
    if (format >= 1 && format <= 8) s->moveToVRAM();
    return s;
}

// The pixel bytes of a storage without row padding.
inline std::vector<uint8_t> pixelsOf(TavStorage2& s)
{
    const bool lockedHere = !s.isLocked();
    if (lockedHere && !s.lockInRAMToRead()) return {};
    std::vector<uint8_t> out;
    const size_t rowBytes = size_t(s.width()) * size_t(s.bytesPerPixel());
    for (int y = 0; y < s.height(); ++y)
        out.insert(out.end(), s.data8() + size_t(y) * size_t(s.bytesPerRow()), s.data8() + size_t(y) * size_t(s.bytesPerRow()) + rowBytes);
    if (lockedHere) s.unlock();
    return out;
}

inline std::vector<uint8_t> pattern(size_t n, uint8_t seed = 7)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 37 + seed + i / 251);
    return v;
}

template <typename T>
T fieldAt(const QByteArray& d, size_t offset)
{
    T v;
    std::memcpy(&v, d.constData() + offset, sizeof v);
    return v;
}

}  // namespace interchange
