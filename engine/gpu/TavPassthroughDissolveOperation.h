#pragma once
// Copies input 1 with every pixel either fully shown or hidden, with the probability of its alpha
// times "inputAlpha".

#include "engine/gpu/TavOperation2.h"

class TavPassthroughDissolveOperation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavPassthroughDissolveOperation() = default;
    void init() override;
    void setUniforms() override;
};
