#pragma once
// A sparse grid of 512 x 512 tile storages of one mipmap level.

#include <cstdint>
#include <memory>

class TavMipmapBuffer;

class TavTiledBuffer {
public:
    static std::shared_ptr<TavTiledBuffer> createWithLevel(int32_t level);

    int32_t level() const { return m_level; }
    std::shared_ptr<TavMipmapBuffer> mipmapBuffer() const { return m_mipmapBuffer.lock(); }
    void setMipmapBuffer(const std::shared_ptr<TavMipmapBuffer>& buffer) { m_mipmapBuffer = buffer; }

private:
    explicit TavTiledBuffer(int32_t level) : m_level(level) {}

    int32_t m_level;
    std::weak_ptr<TavMipmapBuffer> m_mipmapBuffer;
};
