#pragma once
// Levels: red, green and blue each through their own five values (input min and max, gamma,
// output min and max), alpha through its own when "processAlpha" is set, then red, green and blue
// through the master values. Equal input levels make a channel that level itself. Absent gammas
// read 1.

#include "engine/kernels/TavChannelTableOperation.h"

class TavLevelsOperation : public TavChannelTableOperation {
protected:
    friend class TavOperation2;
    TavLevelsOperation() = default;
    void init() override;
    float channelValue(int channel, float value) const override;
};
