#include "engine/storage/TavMipmapBuffer.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<TavMipmapBuffer> TavMipmapBuffer::create() { return std::shared_ptr<TavMipmapBuffer>(new TavMipmapBuffer); }

TavRect TavMipmapBuffer::rectInPixelsForRectInLevel(const TavRect& rect, int level)
{
    if (level <= 1 || rect.isNull()) return rect;
    const double f = 1.0 / std::ldexp(1.0, level - 1);
    return {std::round(rect.origin.x * f), std::round(rect.origin.y * f),
            std::max(1.0, std::round(rect.size.width * f)), std::max(1.0, std::round(rect.size.height * f))};
}
