#pragma once
// An effect result (input 2) laid over the backdrop (input 1) at the opacity.
//
// Parameters: "inputAlpha" (1 when absent) and "resultMode" (1 keeps the backdrop's alpha,
// 2 makes the result opaque, 3 lets the effect result replace the backdrop).

#include "engine/gpu/TavOperation2.h"

class TavFullBlendMergeOperation final : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavFullBlendMergeOperation() = default;
    void init() override;
    void setUniforms() override;
};
