#include "engine/storage/TavTiledBuffer.h"

std::shared_ptr<TavTiledBuffer> TavTiledBuffer::createWithLevel(int32_t level)
{
    return std::shared_ptr<TavTiledBuffer>(new TavTiledBuffer(level));
}
