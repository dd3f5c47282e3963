#pragma once
// Clouds: fractal gradient noise of one to ten "octaves", each of twice the cells of the one
// before and "details" times its weight, in grey or one noise per channel ("colors"), optionally
// turbulent (folded at zero) and "seamless" (a whole number of cells across the image, their
// corners wrapping, so the picture tiles with the image size). Cells are "size" pixels across,
// stretched by "ratio"; "brightness" and "contrast" shape the tone, and "blending" mixes the cloud
// with the layer's colour (1 Normal, 3 Darken, 4 Multiply, 8 Lighten, 9 Screen, 13 Overlay, 20
// Difference). The result is opaque. The lattice is hashed from "randomSeed" and the document
// size ("imageWidth", "imageHeight"). On a software rasteriser the pass runs as CPU rows on RGBA
// 8-bit pixels (TavCloudsRows).

#include "engine/kernels/TavCloudsRows.h"
#include "engine/kernels/TavGeneratorOperation.h"

class TavCloudsOperation : public TavGeneratorOperation {
public:
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override { m_rows.processRow(pass, y); }

protected:
    friend class TavOperation2;
    TavCloudsOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    TavCloudsRows m_rows;
};
