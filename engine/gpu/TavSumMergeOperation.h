#pragma once
// Lays input 2, at the "inputAlpha" opacity, over input 1; the alphas add up.

#include "engine/gpu/TavOperation2.h"

class TavSumMergeOperation : public TavOperation2 {
protected:
    friend class TavOperation2;
    TavSumMergeOperation() = default;
    void init() override;
    void setUniforms() override;
};
