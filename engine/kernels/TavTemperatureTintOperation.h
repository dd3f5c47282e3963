#pragma once
// Warms or cools by "temperature" and tints towards green or magenta by "tint",
// optionally keeping the luminance.

#include "engine/kernels/TavChannelTableOperation.h"

class TavTemperatureTintOperation : public TavChannelTableOperation {
protected:
    friend class TavOperation2;
    TavTemperatureTintOperation() = default;
    void init() override;
    float channelValue(int channel, float value) const override;
    bool preservesLuminosity() const override { return parameter(2) != 0.0f; }
};
