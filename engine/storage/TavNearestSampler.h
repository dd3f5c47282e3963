#pragma once
// Nearest-pixel sampling: the pixel whose cell holds the position.

#include "engine/storage/TavSampler.h"

class TavNearestSampler final : public TavSampler {
public:
    explicit TavNearestSampler(const TavStorage2& storage);

    // The per-pixel form: the coordinates truncated toward zero, and (0, 0, 0, 0) outside the
    // storage whatever the edge mode. So −0.5 reads pixel 0 here, where sampleAtXAndY reads
    // pixel −1 through the edge mode.
    uint32_t sampleAt(double x, double y) const
    {
        if (!(x > -1.0 && x < width() && y > -1.0 && y < height())) return 0;   // NaN too
        return pixelInside(static_cast<int>(x), static_cast<int>(y));
    }

    // The pixel at (floor(x), floor(y)), read with the edge mode.
    uint32_t sampleAtXAndY(double x, double y) const override;
};
