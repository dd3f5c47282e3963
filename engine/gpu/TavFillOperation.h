#pragma once
// Fills the output with "inputColor" at "inputAlpha".

#include "engine/gpu/TavOperation2.h"

class TavFillOperation : public TavOperation2 {
protected:
    friend class TavOperation2;
    TavFillOperation() = default;
    void init() override;
    void setUniforms() override;
};
