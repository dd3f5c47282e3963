#pragma once
// Applies a mask layer (input 2) to a layer's result (input 1): the mask's luminance, faded toward 1
// where the mask is transparent or its opacity low, scales the alpha, or becomes it for adjustment
// layers ("adjustment" 1).

#include "engine/gpu/TavOperation2.h"

class TavLayerFinalMaskOperation : public TavOperation2 {
protected:
    friend class TavOperation2;
    TavLayerFinalMaskOperation() = default;
    void init() override;
    void setUniforms() override;
};
