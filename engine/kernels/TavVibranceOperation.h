#pragma once
// Vibrance from -1 to 1: colours pushed away from their luminance grey (skin tones
// protected) or towards it, the largest channel kept; 0 changes nothing.

#include "engine/kernels/TavPixelVectorOperation.h"

class TavVibranceOperation : public TavPixelVectorOperation {
protected:
    friend class TavOperation2;
    TavVibranceOperation() = default;
    void init() override;
    TavPixelWords::Words mapped(TavPixelWords::Words pixels) const override;
};
