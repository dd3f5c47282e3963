#pragma once
// Paints a gradient into the output tile from a 2048-entry colour strip (aux storage 1, 2048 x 2:
// row 0 the high part and row 1 the low part of each entry). The location along the gradient
// comes from the document position, so neighbouring tiles continue one another. Parameters:
// "shape" (1 linear, 2 reflected, 3 radial, 4 square, 5 radar, 6 conical), "repeat" (1 none,
// 2 repeated, 3 mirrored), "invert", "dither", "ditherSeed", "point1", "point2" (document units),
// "imageWidth", "imageHeight".

#include "engine/gpu/TavOperation2.h"

#include <array>

class TavGradientOperation : public TavOperation2 {
public:
    // The "ditherSeed" values a gradient picks from at random, so that neighbouring gradients do
    // not share their noise.
    static constexpr std::array<float, 16> kDitherSeeds = {0.692777f, 0.636915f, 0.747793f, 0.238335f, 0.885386f, 0.760492f,
                                                           0.641421f, 0.490027f, 0.520059f, 0.897763f, 0.513927f, 0.383426f,
                                                           0.455736f, 0.595368f, 0.702567f, 0.956429f};
    static float ditherSeedForRandom(uint32_t random) { return kDitherSeeds[random % kDitherSeeds.size()]; }

    int processingMode() const override { return kModeGPU; }
    bool needsOutputStorageDetails() const override { return true; }

protected:
    friend class TavOperation2;
    TavGradientOperation() = default;
    void init() override;
    void setUniforms() override;
};
