#pragma once
// Cubic sampling on alpha-weighted colour over the 4 × 4 pixels around a position, with the
// Mitchell–Netravali family of cubics; each subclass fixes its B and C. Overshoot next to sharp
// edges is limited to 0..255.

#include "engine/storage/TavSampler.h"

class TavCubicSampler : public TavSampler {
public:
    // The 4 × 4 pixels around (x − 0.5, y − 0.5), read with the edge mode and weighted by
    // alpha; straight alpha out, (0, 0, 0, 0) where no alpha is left.
    uint32_t sampleAt(double x, double y) const;
    uint32_t sampleAtXAndY(double x, double y) const override { return sampleAt(x, y); }

    // The cubic through samples p0..p3 at t in 0..1 between p1 and p2.
    static double cubicBCValueJJp1Jp2BCDx(double p0, double p1, double p2, double p3, double b, double c, double t)
    {
        return (b / 6.0) * p0 + (1.0 - b / 3.0) * p1 + (b / 6.0) * p2 + t * ((-b / 2.0 - c) * p0 + (b / 2.0 + c) * p2) +
               t * t * ((b / 2.0 + 2.0 * c) * p0 + (2.0 * b + c - 3.0) * p1 + (3.0 - 5.0 * b / 2.0 - 2.0 * c) * p2 - c * p3) +
               t * t * t *
                   ((-b / 6.0 - c) * p0 + (2.0 - 3.0 * b / 2.0 - c) * p1 + (3.0 * b / 2.0 + c - 2.0) * p2 + (b / 6.0 + c) * p3);
    }

protected:
    TavCubicSampler(const TavStorage2& storage, double b, double c);

private:
    // Premultiplied components of the 4 × 4 neighbourhood: [row][column][component].
    using Neighbourhood = double[4][4][4];

    double cubicValueJJp1Jp2Dx(double p0, double p1, double p2, double p3, double t) const
    {
        return cubicBCValueJJp1Jp2BCDx(p0, p1, p2, p3, m_b, m_c, t);
    }
    // One component: the cubic along each row with dx, then across the row results with dy.
    double cubicStepDxDy(const Neighbourhood& pixels, int step, double dx, double dy) const
    {
        double rows[4];
        for (int j = 0; j < 4; ++j)
            rows[j] = cubicValueJJp1Jp2Dx(pixels[j][0][step], pixels[j][1][step], pixels[j][2][step], pixels[j][3][step], dx);
        return cubicValueJJp1Jp2Dx(rows[0], rows[1], rows[2], rows[3], dy);
    }

    const double m_b;
    const double m_c;
};
