#pragma once
// Rounds each colour channel to "levels" levels, and alpha to "alphaLevels" when that
// is above 0; fewer than two levels act as two.

#include "engine/kernels/TavChannelTableOperation.h"

class TavPosterizeOperation : public TavChannelTableOperation {
protected:
    friend class TavOperation2;
    TavPosterizeOperation() = default;
    void init() override;
    float channelValue(int channel, float value) const override;
};
