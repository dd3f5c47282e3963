#pragma once
// Fills a half-packed output with "inputColor" at "inputAlpha".

#include "engine/gpu/TavOperation2.h"

class TavFillAndPackOperation : public TavOperation2 {
public:
    bool packOutput() const override { return true; }

protected:
    friend class TavOperation2;
    TavFillAndPackOperation() = default;
    void init() override;
    void setUniforms() override;
};
