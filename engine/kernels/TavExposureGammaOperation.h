#pragma once
// Gamma, exposure in stops and a factor "multiply" / "divide"; not clamped. Absent
// gamma, multiply and divide read 1.

#include "engine/kernels/TavChannelTableOperation.h"

class TavExposureGammaOperation : public TavChannelTableOperation {
protected:
    friend class TavOperation2;
    TavExposureGammaOperation() = default;
    void init() override;
    float channelValue(int channel, float value) const override;
};
