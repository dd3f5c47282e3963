#pragma once
// Automatic lightness and saturation, from the layer's own statistics (see
// TavAutoAdjustmentPass): lightness maps the darkest brightness (the largest channel) to 0 and
// the brightest to 1, keeping hue and saturation; saturation raises the most saturated colour to
// full saturation, keeps the least saturated where it is and stretches those between, leaving
// near-greys (a channel spread of 10 or less) alone. The subclasses each do one; this class's own
// run does both. A CPU kernel run once over the whole layer.

#include "engine/gpu/TavOperation2.h"

class TavAutoLightnessSaturationOperation : public TavOperation2 {
public:
    void processCPU() override;
    void processWithSaturationAndLightness(bool saturation, bool lightness);

protected:
    friend class TavOperation2;
    TavAutoLightnessSaturationOperation() = default;
};
