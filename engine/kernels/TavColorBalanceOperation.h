#pragma once
// Colour balance: shifts towards red, green, blue (positive) or cyan, magenta, yellow (negative)
// in the shadows ("sha…"), midtones ("mid…") and highlights ("hig…"), optionally keeping the
// luminance.

#include "engine/kernels/TavChannelTableOperation.h"

class TavColorBalanceOperation : public TavChannelTableOperation {
protected:
    friend class TavOperation2;
    TavColorBalanceOperation() = default;
    void init() override;
    float channelValue(int channel, float value) const override;
    bool preservesLuminosity() const override { return parameter(9) != 0.0f; }
};
