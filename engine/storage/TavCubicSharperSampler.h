#pragma once
// Cubic sampling with B = 0, C = 1, the sharpest of the three and the one that overshoots most.

#include "engine/storage/TavCubicSampler.h"

class TavCubicSharperSampler final : public TavCubicSampler {
public:
    explicit TavCubicSharperSampler(const TavStorage2& storage);
};
