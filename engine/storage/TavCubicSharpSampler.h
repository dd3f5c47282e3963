#pragma once
// Cubic sampling with B = 0, C = 0.5 (Catmull-Rom).

#include "engine/storage/TavCubicSampler.h"

class TavCubicSharpSampler final : public TavCubicSampler {
public:
    explicit TavCubicSharpSampler(const TavStorage2& storage);
};
