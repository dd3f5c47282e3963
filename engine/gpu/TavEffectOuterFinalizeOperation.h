#pragma once
// Colours an outer effect: "inputColor" (black when missing) at the alpha of its mask (input 1).
// Input 2, the layer's content, takes no part.

#include "engine/gpu/TavOperation2.h"

class TavEffectOuterFinalizeOperation : public TavOperation2 {
protected:
    friend class TavOperation2;
    TavEffectOuterFinalizeOperation() = default;
    void init() override;
    void setUniforms() override;
};
