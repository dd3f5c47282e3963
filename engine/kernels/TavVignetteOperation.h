#pragma once
// A vignette: "color" at "vignetteOpacity" painted over the layer outside an ellipse around
// "vignetteCenter", rising smoothly from nothing to full. The ellipse is the area
// "vignetteWidth" × "vignetteHeight" scaled by "radius" (a circle of its larger side without
// "proportional"); the inner "hardness" share of it stays untouched.

#include "engine/kernels/TavGeneratorOperation.h"

class TavVignetteOperation : public TavGeneratorOperation {
protected:
    friend class TavOperation2;
    TavVignetteOperation() = default;
    void init() override;
    void setUniforms() override;
};
