#pragma once
// Automatic lightness: the layer's brightness range stretched to the full range, hue and
// saturation kept.

#include "engine/kernels/TavAutoLightnessSaturationOperation.h"

class TavAutoLightnessOperation : public TavAutoLightnessSaturationOperation {
public:
    void processCPU() override;

protected:
    friend class TavOperation2;
    TavAutoLightnessOperation() = default;
};
