#pragma once
// Cuts the alpha of the content (input 2) by the alpha of a mask (input 1) at the "inputAlpha"
// strength.

#include "engine/gpu/TavOperation2.h"

class TavMaskSwappedOperation : public TavOperation2 {
protected:
    friend class TavOperation2;
    TavMaskSwappedOperation() = default;
    void init() override;
    void setUniforms() override;
};
