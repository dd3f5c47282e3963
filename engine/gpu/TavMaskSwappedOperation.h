#pragma once
// Cuts the alpha of the content (input 2) by the alpha of a mask (input 1) at the "inputAlpha"
// strength.

#include "engine/gpu/TavMaskOperation.h"

class TavMaskSwappedOperation final : public TavMaskOperation {
protected:
    friend class TavOperation2;
    TavMaskSwappedOperation() = default;
    bool swapsInputs() const override { return true; }
};
