#pragma once
// Cuts the alpha of the content (input 1) by the alpha of a mask (input 2) at the "inputAlpha"
// strength; TavMaskSwappedOperation takes the content from input 2 and the mask from input 1.

#include "engine/gpu/TavOperation2.h"

class TavMaskOperation : public TavOperation2 {
protected:
    friend class TavOperation2;
    TavMaskOperation() = default;
    void init() override;
    void setUniforms() override;
    // The content is input 2 and the mask input 1.
    virtual bool swapsInputs() const { return false; }
};
