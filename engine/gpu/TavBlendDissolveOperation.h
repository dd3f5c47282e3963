#pragma once
// The painting class of the Dissolve mode: each stroke pixel (input 2) is painted fully or not at
// all over the content (input 1), with the probability of its alpha times the opacity.
//
// Parameters: "inputAlpha" (the opacity, also through the inputAlpha property; 1 when neither is
// set), "lockAlpha" (1 keeps the content's alpha), "dissolveSeed" (0.7 when absent) and
// "ditherStrength" (through the automatic dither rule).

#include "engine/gpu/TavOperation2.h"

class TavBlendDissolveOperation final : public TavOperation2 {
protected:
    friend class TavOperation2;
    TavBlendDissolveOperation() = default;
    void init() override;
    void setUniforms() override;
};
