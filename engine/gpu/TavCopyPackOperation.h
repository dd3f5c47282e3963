#pragma once
// Copies input 1 into a half-packed output, its alpha scaled by "inputAlpha".

#include "engine/gpu/TavOperation2.h"

class TavCopyPackOperation : public TavOperation2 {
public:
    bool packOutput() const override { return true; }

protected:
    friend class TavOperation2;
    TavCopyPackOperation() = default;
    void init() override;
    void setUniforms() override;
};
