#pragma once
// Adds uniform noise of amplitude "amount" to the colour: one value for red, green and blue, or
// one per channel with "color". The noise is hashed from the pixel's document position and
// "randomSeed", so one seed gives the same grain on every tile, in the preview and in the apply;
// alpha is kept and the colour clamped to [0, 1].

#include "engine/gpu/TavOperation2.h"

class TavAddNoiseOperation : public TavOperation2 {
public:
    bool needsOutputStorageDetails() const override { return true; }

protected:
    friend class TavOperation2;
    TavAddNoiseOperation() = default;
    void init() override;
    void setUniforms() override;
};
