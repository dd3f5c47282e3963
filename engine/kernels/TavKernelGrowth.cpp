#include "engine/kernels/TavKernelGrowth.h"

#include <algorithm>
#include <cmath>

TavRect TavKernelGrowth::grownBy(const TavRect& rect, double reach)
{
    return rect.insetBy(-reach, -reach);
}

TavRect TavKernelGrowth::separablePhaseRect(const TavRect& rect, int phase, int phases, double reach)
{
    if (phase >= phases) return rect;
    const TavRect grown = grownBy(rect, reach);
    if (phase > 1) return grown;
    const TavRect allRows = TavRect::infinite();
    return TavRect(grown.minX(), allRows.minY(), grown.width(), allRows.height());
}

TavRect TavKernelGrowth::grownToWholeLevelPixels(const TavRect& rect, double margin, int level)
{
    const double levelPixel = std::ldexp(1.0, std::max(level - 1, 0));
    return grownBy(rect, levelPixel * std::ceil(margin / levelPixel));
}
