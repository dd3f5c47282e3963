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

#include "engine/filters/render/TavCloudsRows.h"
#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavGeneratorOperation.h"

class TavCloudsOperation : public TavGeneratorOperation {
public:
    // The rows of the clouds filter and of the Perlin noise (one octave, no blend: no blend mode,
    // octaves or details, and a smaller cell); the filters send the seed beside them.
    static constexpr TavFilterParameter kBlending = [] {
        TavFilterParameter row = filterparameter::choice("blending", "Blend Mode", 1, 20, 1, "cloudBlendingsContainer", "Blend Mode");
        row.step = 0;
        row.temporaryValues = true;
        return row;
    }();
    static constexpr TavFilterParameter kOctaves = filterparameter::number("octaves", "octaves", 1, 10, 10, TavFilterValue::Integer, 1);
    static constexpr TavFilterParameter kBrightness = [] {
        TavFilterParameter row = filterparameter::percent("brightness", "brightness", -1, 1, 0, TavFilterValue::Float);
        row.biDirectional = true;
        return row;
    }();
    static constexpr TavFilterParameter kContrast = [] {
        TavFilterParameter row = filterparameter::percent("contrast", "contrast", -1, 1, 0, TavFilterValue::Float);
        row.biDirectional = true;
        return row;
    }();
    static constexpr TavFilterParameter kDetails = filterparameter::percent("details", "details", 0, 1, 0.5f, TavFilterValue::Float);
    // The cell size, at most the document's longer side: 100 px for the clouds, 20 for the noise.
    static constexpr TavFilterParameter kCloudsSize = [] {
        TavFilterParameter row = filterparameter::pixels("size", "size", 1, 1, 100, 1, TavFilterValue::Float);
        row.span = TavFilterSpan::LongerSideMaximum;
        return row;
    }();
    static constexpr TavFilterParameter kPerlinSize = [] {
        TavFilterParameter row = kCloudsSize;
        row.defaultValue = 20;
        return row;
    }();
    static constexpr TavFilterParameter kSeamless = filterparameter::number("seamless", "seamless", 0, 1, 0, TavFilterValue::Boolean);
    static constexpr TavFilterParameter kTurbulence = filterparameter::number("turbulence", "turbulence", 0, 1, 0, TavFilterValue::Boolean);
    static constexpr TavFilterParameter kColors = filterparameter::number("colors", "colors", 0, 1, 0, TavFilterValue::Boolean);
    static constexpr TavFilterParameter kRatio = [] {
        TavFilterParameter row = filterparameter::percent("ratio", "Aspect Ratio", -1, 1, 0, TavFilterValue::Float);
        row.biDirectional = true;
        row.step = 0.001f;
        row.decimals = 1;
        return row;
    }();
    static constexpr TavFilterParameter kCloudsParameters[]{kBlending, kOctaves,   kBrightness, kContrast, kDetails,
                                                            kCloudsSize, kSeamless, kTurbulence, kColors, kRatio};
    static constexpr TavFilterParameter kPerlinParameters[]{kPerlinSize, kBrightness, kContrast, kSeamless, kTurbulence, kColors, kRatio};
    static inline const QString kRandomSeed = QStringLiteral("randomSeed");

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
