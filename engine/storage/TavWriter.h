#pragma once
// The plain sampler of kernels that read and write pixels at integer coordinates: the base's
// reads and writes, no interpolation (asking it for an interpolated sample throws).

#include "engine/storage/TavSampler.h"

class TavWriter final : public TavSampler {
public:
    explicit TavWriter(const TavStorage2& storage);
};
