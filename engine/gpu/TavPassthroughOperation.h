#pragma once
// Copies input 1 with its alpha scaled by "inputAlpha". With "lastMaskFix" the output is a mask
// instead: white, with the input's luminance (faded toward 1 where it is transparent) as alpha.

#include "engine/gpu/TavOperation2.h"

class TavPassthroughOperation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavPassthroughOperation() = default;
    void init() override;
    void setUniforms() override;
};
