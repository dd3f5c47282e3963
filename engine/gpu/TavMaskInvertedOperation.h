#pragma once
// Cuts the alpha of the content (input 1) where a mask (input 2) is opaque, at the "inputAlpha"
// strength.

#include "engine/gpu/TavOperation2.h"

class TavMaskInvertedOperation : public TavOperation2 {
public:
    // Without a GPU the content stays unmasked.
    void processCPU() override {}

protected:
    friend class TavOperation2;
    TavMaskInvertedOperation() = default;
    void init() override;
    void setUniforms() override;
};
