#pragma once
// Storages with known pixels for the storage edit tests, and read-backs of them.

#include "engine/storage/TavStorage2.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace storageops {

using Storage = std::shared_ptr<TavStorage2>;
using Pixel = std::array<uint8_t, 4>;

// Ends every storage made through it, also when a test fails half-way.
class Jar {
public:
    ~Jar()
    {
        for (const Storage& s : m_storages) s->cleanup();
    }
    Storage keep(Storage s)
    {
        m_storages.push_back(s);
        return s;
    }
    Storage make(int w, int h, int64_t format, std::optional<TavColor> color = std::nullopt)
    {
        return keep(TavStorage2::createWithSizeColorFormat(TavSize(w, h), color, format));
    }
    // A texture storage whose RGBA 8-bit pixel (x, y) is pixel(x, y).
    Storage rgba(int w, int h, const std::function<Pixel(int, int)>& pixel)
    {
        Storage s = make(w, h, 5);
        EXPECT_TRUE(s->lockInRAMToWrite());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                std::memcpy(s->data8() + size_t(y) * size_t(s->bytesPerRow()) + size_t(x) * 4, pixel(x, y).data(), 4);
        s->unlock();
        return s;
    }
    // A one-component 8-bit texture storage.
    Storage mono(int w, int h, const std::function<uint8_t(int, int)>& value)
    {
        Storage s = make(w, h, 1);
        EXPECT_TRUE(s->lockInRAMToWrite());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s->data8()[size_t(y) * size_t(s->bytesPerRow()) + size_t(x)] = value(x, y);
        s->unlock();
        return s;
    }

private:
    std::vector<Storage> m_storages;
};

// The pixel bytes (without row padding), read back through a lock unless the storage is locked.
inline std::vector<uint8_t> bytesOf(TavStorage2& s)
{
    const bool lockedHere = !s.isLocked();
    if (lockedHere && !s.lockInRAMToRead()) {
        ADD_FAILURE() << "cannot read storage";
        return {};
    }
    std::vector<uint8_t> bytes;
    const size_t rowBytes = size_t(s.width()) * size_t(s.bytesPerPixel());
    for (int y = 0; y < s.height(); ++y) {
        const uint8_t* row = s.data8() + size_t(y) * size_t(s.bytesPerRow());
        bytes.insert(bytes.end(), row, row + rowBytes);
    }
    if (lockedHere) s.unlock();
    return bytes;
}

inline Pixel rgbaAt(const std::vector<uint8_t>& bytes, int width, int x, int y)
{
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
}

inline void expectNear(const Pixel& actual, const Pixel& expected, const char* where)
{
    for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(int(actual[c]), int(expected[c]), 1) << where << " channel " << c;
}

}  // namespace storageops
