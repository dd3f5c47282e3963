#pragma once
// Automatic saturation: the layer's saturation range stretched up to full saturation,
// near-greys left alone.

#include "engine/kernels/TavAutoLightnessSaturationOperation.h"

class TavAutoSaturationOperation : public TavAutoLightnessSaturationOperation {
public:
    void processCPU() override;

protected:
    friend class TavOperation2;
    TavAutoSaturationOperation() = default;
};
