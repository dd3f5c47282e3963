#pragma once
// Bilinear sampling on alpha-weighted colour, and bilinear reading of vector fields kept as
// packed fixed-point numbers (row 2j: x components of vector row j, row 2j + 1: y components).

#include "engine/storage/TavSampler.h"

class TavLinearSampler final : public TavSampler {
public:
    explicit TavLinearSampler(const TavStorage2& storage);

    // The 2 × 2 pixels around (x − 0.5, y − 0.5), read with the edge mode and weighted by alpha;
    // straight alpha out, (0, 0, 0, 0) where no alpha is left.
    uint32_t sampleAt(double x, double y) const;
    // The vector at (x, y), between the centres of the field's cells, the position held to the
    // field's extent.
    TavPoint samplePointAt(double x, double y) const;

    uint32_t sampleAtXAndY(double x, double y) const override { return sampleAt(x, y); }
    TavPoint samplePointAtXAndY(double x, double y) const override { return samplePointAt(x, y); }

private:
    static double bilinear(double v00, double v10, double v01, double v11, double dx, double dy)
    {
        return (1.0 - dy) * (v00 + (v10 - v00) * dx) + dy * (v01 + (v11 - v01) * dx);
    }
};
