#pragma once
// Cuts the alpha of the content (input 1) by a one-component mask (input 2).

#include "engine/gpu/TavOperation2.h"

class TavMaskMonoOperation : public TavOperation2 {
public:
    int processingMode() const override;
    // Without a GPU the content stays unmasked.
    void processCPU() override {}

protected:
    friend class TavOperation2;
    TavMaskMonoOperation() = default;
    void init() override;
    void setUniforms() override;
};
