#pragma once
// Brightness and contrast (-1 to 1 each), by the curved formula or, with "linear", the
// linear one.

#include "engine/kernels/TavChannelTableOperation.h"

class TavBriConOperation : public TavChannelTableOperation {
protected:
    friend class TavOperation2;
    TavBriConOperation() = default;
    void init() override;
    float channelValue(int channel, float value) const override;
};
