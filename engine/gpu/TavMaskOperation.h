#pragma once
// Cuts the alpha of the content (input 1) by the alpha of a mask (input 2) at the "inputAlpha"
// strength.

#include "engine/gpu/TavOperation2.h"

class TavMaskOperation : public TavOperation2 {
protected:
    friend class TavOperation2;
    TavMaskOperation() = default;
    void init() override;
    void setUniforms() override;
};
