#pragma once
// Cubic sampling with B = 0, C = 0: the softest of the three, with no overshoot.

#include "engine/storage/TavCubicSampler.h"

class TavCubicSmoothSampler final : public TavCubicSampler {
public:
    explicit TavCubicSmoothSampler(const TavStorage2& storage);
};
