#pragma once
// Colour to transparency: the pixel's distance from "inputColor" becomes its alpha, the
// colour pushed out so that the result composited over "inputColor" gives the pixel back.

#include "engine/kernels/TavColorOperation.h"

class TavColTranspOperation : public TavColorOperation {
protected:
    friend class TavOperation2;
    TavColTranspOperation() = default;
    void init() override;
};
