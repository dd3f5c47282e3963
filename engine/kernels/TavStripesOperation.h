#pragma once
// Stripes: parallel bands of "color" at "stripeOpacity", "thickness" pixels wide with "spacing"
// pixels between them (both measured across the bands), at "angle" radians from the horizontal,
// starting at "origin". The bands' edges are ramps one pixel wide; pixels between bands keep
// their colour.

#include "engine/kernels/TavGeneratorOperation.h"

class TavStripesOperation : public TavGeneratorOperation {
protected:
    friend class TavOperation2;
    TavStripesOperation() = default;
    void init() override;
    void setUniforms() override;
};
