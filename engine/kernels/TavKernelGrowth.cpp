#include "engine/kernels/TavKernelGrowth.h"

#include <algorithm>
#include <cmath>

TavRect TavKernelGrowth::grownBy(const TavRect& rect, double reach)
{
    return rect.insetBy(-reach, -reach);
}

TavRect TavKernelGrowth::grownToWholeLevelPixels(const TavRect& rect, double margin, int level)
{
    const double levelPixel = std::ldexp(1.0, std::max(level - 1, 0));
    return grownBy(rect, levelPixel * std::ceil(margin / levelPixel));
}
