#pragma once
// A storage whose pixels sit in main memory (zeroed) for as long as the test holds it.

#include "engine/storage/TavSampler.h"
#include "engine/storage/TavStorage2.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace samplertest {

constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return TavSampler::packPixel(r, g, b, a); }

class RamStorage {
public:
    RamStorage(int width, int height, int64_t format)
        : m_storage(TavStorage2::createWithSizeColorFormat(TavSize(width, height), std::nullopt, format))
    {
        m_storage->allocRAM();
    }
    ~RamStorage() { m_storage->cleanup(); }
    RamStorage(const RamStorage&) = delete;
    RamStorage& operator=(const RamStorage&) = delete;

    const TavStorage2& operator*() const { return *m_storage; }

    uint8_t* at(int x, int y) const
    {
        return m_storage->data8() + y * m_storage->bytesPerRow() + x * m_storage->bytesPerPixel();
    }
    // An RGBA 8-bit pixel, or the A byte for a one-byte format.
    void set(int x, int y, uint32_t pixel)
    {
        if (m_storage->bytesPerPixel() == 1)
            *at(x, y) = uint8_t(pixel >> 24);
        else
            std::memcpy(at(x, y), &pixel, 4);
    }
    uint32_t get(int x, int y) const
    {
        uint32_t pixel;
        std::memcpy(&pixel, at(x, y), 4);
        return pixel;
    }
    std::vector<uint8_t> bytes() const
    {
        return {m_storage->data8(), m_storage->data8() + m_storage->sizeInBytes()};
    }

private:
    std::shared_ptr<TavStorage2> m_storage;
};

}   // namespace samplertest
