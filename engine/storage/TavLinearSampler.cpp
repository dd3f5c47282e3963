/*
 * Blends the four pixels or field vectors around a position. Colours are weighted by alpha before
 * the blend and divided by the blended coverage after it; vector components are blended as they
 * stand.
 */
#include "engine/storage/TavLinearSampler.h"

TavLinearSampler::TavLinearSampler(const TavStorage2& storage) : TavSampler(storage) {}

uint32_t TavLinearSampler::sampleAt(double x, double y) const
{
    // Pixel centres lie at half positions: x = 3.0 becomes 2.5, so columns 2 and 3 count equally.
    const Cell cx = cellOf(x - 0.5), cy = cellOf(y - 0.5);
    const int x0 = cx.index, y0 = cy.index;
    const double dx = cx.fraction, dy = cy.fraction;

    double p00[4], p10[4], p01[4], p11[4];
    premultiply(getPixelAt(x0, y0), p00);
    premultiply(getPixelAt(x0 + 1, y0), p10);
    premultiply(getPixelAt(x0, y0 + 1), p01);
    premultiply(getPixelAt(x0 + 1, y0 + 1), p11);

    double v[4];
    for (int c = 0; c < 4; ++c) v[c] = bilinear(p00[c], p10[c], p01[c], p11[c], dx, dy);
    const double a = v[3];
    // Catches NaN as well, and keeps the division by coverage below away from zero.
    if (!(a > 0.0)) return 0;
    uint32_t pixel = alphaByte(a) << 24;
    if (componentsPerPixel() != 4) return pixel;
    const double coverage = a / 255.0;
    // Opaque 200 beside a clear pixel at dx = 0.5 gives v = 100 and coverage 0.5, so the colour
    // stays 200.
    for (int c = 0; c < 3; ++c) pixel |= colourByte(v[c] / coverage) << (8 * c);
    return pixel;
}

TavPoint TavLinearSampler::samplePointAt(double x, double y) const
{
    // The limits are single-precision values; an odd height leaves half a vector row.
    const double maxX = static_cast<float>(width()) - 1.0f;
    const double maxY = static_cast<float>(height()) / 2.0f - 1.0f;
    const Cell cx = cellOf(std::min(maxX, std::max(0.0, x - 0.5)));   // NaN → 0
    const Cell cy = cellOf(std::min(maxY, std::max(0.0, y - 0.5)));
    const int x0 = cx.index, row = 2 * cy.index;
    const auto component = [&](int r) {
        // r + 2 is the same component one vector row further down.
        return bilinear(getDoubleAt(x0, r), getDoubleAt(x0 + 1, r), getDoubleAt(x0, r + 2), getDoubleAt(x0 + 1, r + 2),
                        cx.fraction, cy.fraction);
    };
    return {component(row), component(row + 1)};
}
