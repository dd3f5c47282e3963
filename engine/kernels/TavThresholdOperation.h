#pragma once
// White where the luminance reaches "level" / 255, else black; alpha likewise against
// "alphaLevel". A level of 0 leaves its part alone.

#include "engine/kernels/TavPixelVectorOperation.h"

class TavThresholdOperation : public TavPixelVectorOperation {
protected:
    friend class TavOperation2;
    TavThresholdOperation() = default;
    void init() override;
    TavPixelWords::Words mapped(TavPixelWords::Words pixels) const override;
    // A few operations a pixel: a tile's rows run on the calling thread, where its pixels are.
    bool cpuRowsArePerPixel() const override { return true; }
};
