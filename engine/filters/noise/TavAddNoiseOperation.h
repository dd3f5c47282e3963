#pragma once
// Adds uniform noise of amplitude "amount" to the colour: one value for red, green and blue, or
// one per channel with "color". The noise is hashed from the pixel's document position and
// "randomSeed", so one seed gives the same grain on every tile, in the preview and in the apply;
// alpha is kept and the colour clamped to [0, 1].

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"

class TavAddNoiseOperation : public TavOperation2 {
public:
    // The add noise filter's rows.
    static constexpr TavFilterParameter kAmount = filterparameter::percent("amount", "Amount", 0, 2, 0.2f, TavFilterValue::Float);
    static constexpr TavFilterParameter kColor = filterparameter::number("color", "Color", 0, 1, 0, TavFilterValue::Boolean);
    static constexpr TavFilterParameter kParameters[]{kAmount, kColor};

    bool needsOutputStorageDetails() const override { return true; }

protected:
    friend class TavOperation2;
    TavAddNoiseOperation() = default;
    void init() override;
    void setUniforms() override;
};
