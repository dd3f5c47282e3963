#pragma once
// The quick-mask overlay: tints the picture (input 1) red at 70 % where a one-component selection
// mask (input 2) is not selected.

#include "engine/gpu/TavOperation2.h"

class TavRedMaskMonoOperation : public TavOperation2 {
public:
    int processingMode() const override;
    // Without a GPU the picture is shown untinted.
    void processCPU() override {}

protected:
    friend class TavOperation2;
    TavRedMaskMonoOperation() = default;
    void init() override;
};
