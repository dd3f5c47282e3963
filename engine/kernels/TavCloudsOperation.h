#pragma once
// Clouds: fractal gradient noise of one to ten "octaves", each of twice the cells of the one
// before and "details" times its weight, in grey or one noise per channel ("colors"), optionally
// turbulent (folded at zero) and "seamless" (a whole number of cells across the image, their
// corners wrapping, so the picture tiles with the image size). Cells are "size" pixels across,
// stretched by "ratio"; "brightness" and "contrast" shape the tone, and "blending" mixes the cloud
// with the layer's colour (1 Normal, 3 Darken, 4 Multiply, 8 Lighten, 9 Screen, 13 Overlay, 20
// Difference). The result is opaque. The lattice is hashed from "randomSeed" and the document
// size ("imageWidth", "imageHeight").

#include "engine/kernels/TavGeneratorOperation.h"

class TavCloudsOperation : public TavGeneratorOperation {
protected:
    friend class TavOperation2;
    TavCloudsOperation() = default;
    void init() override;
    void setUniforms() override;
};
