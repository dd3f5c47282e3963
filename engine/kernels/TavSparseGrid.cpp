/*
 * Works out the spacing of a coarse blur grid and the rects that its passes read and draw.
 */
#include "engine/kernels/TavSparseGrid.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavKernelGrowth.h"

#include <algorithm>
#include <cmath>

float TavSparseGrid::spacing(float levelRadius)
{
    return std::trunc(levelRadius / 20.0f + 1.0f);
}

TavRect TavSparseGrid::sourceRect(const TavRect& rect, float radius, int level)
{
    // The reach of the spread taps and of the interpolation: about one grid step more.
    const double margin = std::trunc(radius / 20.0f + std::ceil(radius));
    // A radius of 30 gives trunc(1.5 + 30) = 31 document pixels of margin; level 0 counts as 1.
    return TavKernelGrowth::grownToWholeLevelPixels(rect, margin, std::max(level, 1));
}

TavRect TavSparseGrid::phaseRect(const TavRect& rect, int phase, int phases, float radius, int level)
{
    const double levelPixel = std::ldexp(1.0, std::max(level - 1, 0));
    // The spacing is in level pixels and the reach in document pixels: a spacing of 3 at level 3
    // reaches 3 * 4 = 12.
    const double reach =
        phases == 3 ? spacing(float(TavOperation2::valueForMipmapLevel(radius, level))) * levelPixel : 0;
    return TavKernelGrowth::separablePhaseRect(rect, phase, phases, reach);
}
