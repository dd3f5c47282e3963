#pragma once
// Colour to transparency: the pixel's distance from "inputColor" becomes its alpha, the
// colour pushed out so that the result composited over "inputColor" gives the pixel back.

#include "engine/kernels/TavPixelVectorOperation.h"

class TavColTranspOperation : public TavPixelVectorOperation {
protected:
    friend class TavOperation2;
    TavColTranspOperation() = default;
    void init() override;
    bool prepareVectors() override;
    TavPixelWords::Words mapped(TavPixelWords::Words pixels) const override;
    // A few operations a pixel: a tile's rows run on the calling thread, where its pixels are.
    bool cpuRowsArePerPixel() const override { return true; }

private:
    colorterms::Colors m_colour{};
};
