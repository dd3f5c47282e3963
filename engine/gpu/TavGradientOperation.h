#pragma once
// Paints a gradient into the output tile from a 2048-entry colour strip (aux storage 1, 2048 x 2:
// row 0 the high part and row 1 the low part of each entry). The location along the gradient
// comes from the document position, so neighbouring tiles continue one another. Parameters:
// "shape" (1 linear, 2 reflected, 3 radial, 4 square, 5 radar, 6 conical), "repeat" (1 none,
// 2 repeated, 3 mirrored), "invert", "dither", "ditherSeed", "point1", "point2" (document units),
// "imageWidth", "imageHeight".

#include "engine/gpu/TavOperation2.h"

class TavGradientOperation : public TavOperation2 {
public:
    int processingMode() const override { return kModeGPU; }
    bool needsOutputStorageDetails() const override { return true; }

protected:
    friend class TavOperation2;
    TavGradientOperation() = default;
    void init() override;
    void setUniforms() override;
};
