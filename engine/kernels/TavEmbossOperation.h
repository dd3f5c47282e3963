#pragma once
// The emboss kernel: relief from the difference of two bilinear samples "height" document pixels
// apart along the light direction "angle" (radians), times "amount", around mid grey; per colour
// channel with "color", else on the luminance. The pixel keeps its own alpha. "edgeMode" pads the
// gathered source.

#include "engine/kernels/TavStylizeOperation.h"

class TavEmbossOperation : public TavStylizeOperation {
protected:
    friend class TavOperation2;
    TavEmbossOperation() = default;
    void init() override;
    void setUniforms() override;
    // height + 1.
    double reach() const override;
    // "angle", "height" and "amount", the uniforms the bump map shares.
    void setReliefUniforms();
};
