#pragma once
// A soft band mask from the coverage (alpha) of its input, in two phases: phase 1 writes for every
// pixel the nearest covered pixel of its row and of its column (the distance records), phase 2
// joins them into an approximate euclidean distance D and the mask. "position" 1 measures from the
// covered pixels (outside), 2 from the uncovered ones (inside), 3 from the edge the kernel marks
// itself, with the radius halved (centred). The band reaches "radius" + 1 pixels: opaque up to
// "hardness" × (radius + 1), falling linearly to 0 there, the last pixel faded by its overlap;
// "invertOutput" 1 gives 1 minus the mask. Only the output's alpha is meaningful.

#include "engine/kernels/TavDistanceKernel.h"

class TavDistanceOperation : public TavDistanceKernel {
public:
    int processingPhases() const override { return 2; }
    // A selection mask comes in as one channel: the kernel reads and writes RGBA.
    bool needsRGBAInput1() const override { return true; }
    bool needsRGBAOutput() const override { return true; }

protected:
    friend class TavOperation2;
    TavDistanceOperation() = default;
    void init() override;
    void setUniforms() override;
};
