#pragma once
// The diffuse kernel: every pixel is replaced by the whole pixel at most "amount" document pixels
// away, at a distance and in a direction hashed from its document position and "randomSeed", so
// overlapping tiles and every level scatter alike. "edgeMode" pads the gathered source.

#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavStylizeOperation.h"

class TavDiffuseOperation : public TavStylizeOperation {
public:
    // The diffuse filter's rows.
    static constexpr TavFilterParameter kAmount = filterparameter::number("amount", "Amount", 0, 500, 10, TavFilterValue::Integer, 1);
    static constexpr TavFilterParameter kParameters[]{kAmount, filterparameter::edgeMode()};

protected:
    friend class TavOperation2;
    TavDiffuseOperation() = default;
    void init() override;
    void setUniforms() override;
    // amount + 1.
    double reach() const override;
};
