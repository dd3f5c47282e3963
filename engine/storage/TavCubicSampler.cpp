#include "engine/storage/TavCubicSampler.h"

#include "engine/storage/TavPremultipliedWindow.h"

TavCubicSampler::TavCubicSampler(const TavStorage2& storage, double b, double c) : TavSampler(storage), m_cubic(b, c) {}

uint32_t TavCubicSampler::sampleAt(double x, double y) const
{
    const Cell cx = cellOf(x - 0.5), cy = cellOf(y - 0.5);
    double pixels[4][16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) premultiply(getPixelAt(cx.index - 1 + i, cy.index - 1 + j), pixels[j] + 4 * i);
    const double* const rows[4] = {pixels[0], pixels[1], pixels[2], pixels[3]};
    return sampleOfNeighbourhood(rows, cx.fraction, cy.fraction);
}

uint32_t TavCubicSampler::sampleAtInWindow(double x, double y, const TavPremultipliedWindow& window) const
{
    const Cell cx = cellOf(x - 0.5), cy = cellOf(y - 0.5);
    if (!window.holdsSquare(cx.index - 1, cy.index - 1, 4)) return sampleAt(x, y);
    const double* const rows[4] = {window.pixel(cx.index - 1, cy.index - 1), window.pixel(cx.index - 1, cy.index),
                                   window.pixel(cx.index - 1, cy.index + 1), window.pixel(cx.index - 1, cy.index + 2)};
    return sampleOfNeighbourhood(rows, cx.fraction, cy.fraction);
}

namespace {

// Along each row with dx, then across the row results with dy; the four components of a step
// take the same arithmetic, so they go in vector lanes. Built for AVX2 as well, chosen at run
// time: the lanes hold the same IEEE operations either way, so every machine gets the same bits.
__attribute__((target_clones("avx2", "default"))) void cubicOfNeighbourhood(const TavCubicPolynomial& cubic,
                                                                           const double* const rows[4], double dx,
                                                                           double dy, double values[4])
{
    double across[4][4];
    for (int j = 0; j < 4; ++j) cubic.valuesAt(rows[j], rows[j] + 4, rows[j] + 8, rows[j] + 12, dx, across[j]);
    cubic.valuesAt(across[0], across[1], across[2], across[3], dy, values);
}

}  // namespace

uint32_t TavCubicSampler::sampleOfNeighbourhood(const double* const rows[4], double dx, double dy) const
{
    double values[4];
    cubicOfNeighbourhood(m_cubic, rows, dx, dy, values);

    const double a = values[3];
    if (!(a > 0.0)) return 0;
    uint32_t pixel = alphaByte(a) << 24;
    if (componentsPerPixel() != 4) return pixel;
    const double coverage = a / 255.0;
    for (int c = 0; c < 3; ++c) pixel |= colourByte(static_cast<float>(values[c] / coverage)) << (8 * c);
    return pixel;
}
