#include "engine/storage/TavCubicSampler.h"

TavCubicSampler::TavCubicSampler(const TavStorage2& storage, double b, double c) : TavSampler(storage), m_b(b), m_c(c) {}

uint32_t TavCubicSampler::sampleAt(double x, double y) const
{
    const Cell cx = cellOf(x - 0.5), cy = cellOf(y - 0.5);
    Neighbourhood pixels;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) premultiply(getPixelAt(cx.index - 1 + i, cy.index - 1 + j), pixels[j][i]);

    double values[4];
    for (int step = 0; step < 4; ++step) values[step] = cubicStepDxDy(pixels, step, cx.fraction, cy.fraction);

    const double a = values[3];
    if (!(a > 0.0)) return 0;
    uint32_t pixel = alphaByte(a) << 24;
    if (componentsPerPixel() != 4) return pixel;
    const double coverage = a / 255.0;
    for (int c = 0; c < 3; ++c) pixel |= colourByte(static_cast<float>(values[c] / coverage)) << (8 * c);
    return pixel;
}
