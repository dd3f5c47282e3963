#pragma once
// A maximum filter of alpha over an octagon approximating a disc of "radius" pixels, in two
// phases: phase 1 takes the maxima along the row, the column and both diagonals of every pixel,
// phase 2 the maxima of those records over a shorter reach across them. "invert" 1 takes the
// minimum instead (an erosion). Only the output's alpha is meaningful.

#include "engine/kernels/TavDistanceKernel.h"

class TavDistanceSmoothOperation : public TavDistanceKernel {
public:
    int processingPhases() const override { return 2; }
    // A selection mask comes in as one channel: the kernel reads and writes RGBA.
    bool needsRGBAInput1() const override { return true; }
    bool needsRGBAOutput() const override { return true; }

protected:
    friend class TavOperation2;
    TavDistanceSmoothOperation() = default;
    void init() override;
    void setUniforms() override;
};
