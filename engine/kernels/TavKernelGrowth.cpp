/*
 * Works out how far a kernel's rectangles must extend for its reach, either exactly or in whole
 * pixels of a level. All functions are pure arithmetic on document coordinates.
 */
#include "engine/kernels/TavKernelGrowth.h"

#include <algorithm>
#include <cmath>

TavRect TavKernelGrowth::grownBy(const TavRect& rect, double reach)
{
    return rect.insetBy(-reach, -reach);
}

TavRect TavKernelGrowth::separablePhaseRect(const TavRect& rect, int phase, int phases, double reach)
{
    // The last phase covers just the result; with two phases, phase 1 takes the grown columns over
    // unlimited rows.
    if (phase >= phases) return rect;
    const TavRect grown = grownBy(rect, reach);
    if (phase > 1) return grown;
    const TavRect allRows = TavRect::infinite();
    return TavRect(grown.minX(), allRows.minY(), grown.width(), allRows.height());
}

namespace {
// Levels 1, 2 and 3 give 1, 2 and 4; lower levels count as 1.
double levelPixelOf(int level) { return std::ldexp(1.0, std::max(level - 1, 0)); }
}  // namespace

TavRect TavKernelGrowth::grownToWholeLevelPixels(const TavRect& rect, double margin, int level)
{
    return grownToWholeLevelPixels(rect, margin, margin, level);
}

TavRect TavKernelGrowth::grownToWholeLevelPixels(const TavRect& rect, double marginX, double marginY, int level)
{
    const double levelPixel = levelPixelOf(level);
    // A margin of 5 at level 3 grows by 4 · ceil(1.25) = 8.
    return rect.insetBy(-levelPixel * std::ceil(marginX / levelPixel), -levelPixel * std::ceil(marginY / levelPixel));
}

TavRect TavKernelGrowth::outwardToWholeLevelPixels(const TavRect& rect, int level)
{
    // Kept null, since rounding could give it an extent.
    if (rect.isNull()) return rect;
    const double levelPixel = levelPixelOf(level);
    const double minX = levelPixel * std::floor(rect.minX() / levelPixel), minY = levelPixel * std::floor(rect.minY() / levelPixel);
    return TavRect(minX, minY, levelPixel * std::ceil(rect.maxX() / levelPixel) - minX, levelPixel * std::ceil(rect.maxY() / levelPixel) - minY);
}
