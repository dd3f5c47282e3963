#pragma once
// Paints a repeated pattern into the output tile. The pattern image (aux storage 1, premultiplied)
// carries a one-texel border on every side, so it repeats every ("patternWidth" - 2) x
// ("patternHeight" - 2) document pixels at "scale" 1; the output is straight colour.

#include "engine/gpu/TavOperation2.h"

class TavPatternOperation : public TavOperation2 {
public:
    int processingMode() const override { return kModeGPU; }
    bool needsOutputStorageDetails() const override { return true; }

protected:
    friend class TavOperation2;
    TavPatternOperation() = default;
    void init() override;
    void setUniforms() override;
};
