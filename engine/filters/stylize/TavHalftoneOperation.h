#pragma once
// The halftone kernel: a screen of round dots (or "lines") "size" document pixels apart at
// "angle" (radians) about the middle of the document, whose dots grow as the layer darkens; one
// grey screen, or with "color" one per colour channel at its own angle. A sample is first laid on
// white paper by its alpha (unless "keepAlpha") and brightened by "brightness" (−1 to 1). The paper
// is white, or transparent with "transparent"; "hardEdges" dithers the dot borders to whole
// pixels. Reads beyond the gathered source clamp to its edge. On a software rasteriser the pass
// runs as CPU rows on RGBA 8-bit pixels, unless hard edges ask for the shader's own hash.

#include "engine/gpu/TavCPURows.h"
#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavStylizeOperation.h"

#include <array>
#include <cmath>

class TavHalftoneOperation : public TavStylizeOperation {
public:
    // The halftone filter's rows; its document size is sent as "imageWidth" and "imageHeight".
    static constexpr TavFilterParameter kSize = filterparameter::number("size", "Size", 3, 100, 10, TavFilterValue::Float, 1);
    static constexpr TavFilterParameter kAngle =
        filterparameter::angle("angle", "Angle", -std::numbers::pi_v<float>, std::numbers::pi_v<float>, 0, 2);
    static constexpr TavFilterParameter kColor = filterparameter::checkBox("color", "Color");
    static constexpr TavFilterParameter kTransparent = filterparameter::checkBox("transparent", "Transparent");
    static constexpr TavFilterParameter kKeepAlpha = filterparameter::checkBox("keepAlpha", "Keep Alpha");
    static constexpr TavFilterParameter kLines = filterparameter::checkBox("lines", "Lines");
    static constexpr TavFilterParameter kHardEdges = filterparameter::checkBox("hardEdges", "Hard Edges");
    static constexpr TavFilterParameter kBrightness = [] {
        TavFilterParameter row = filterparameter::number("brightness", "Brightness", -100, 100, 0, TavFilterValue::Hundredths, 1);
        row.biDirectional = true;
        return row;
    }();
    static constexpr TavFilterParameter kParameters[]{kSize, kAngle, kColor, kTransparent, kKeepAlpha, kLines, kHardEdges, kBrightness};

    // Always clamp: a dot near the layer's edge reads its neighbours' cells beyond it.
    int edgeMode() const override { return 2; }
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;

protected:
    friend class TavOperation2;
    TavHalftoneOperation() = default;
    void init() override;
    void setUniforms() override;
    // "size".
    double reach() const override;

private:
    struct Screen {
        float cosine, sine;
        float weight[3];
    };
    // The five dots around a cell of a screen: where each lies and its radius, none for a clear
    // sample. Neighbouring pixels mostly share a cell, so a row keeps the last one per screen.
    struct CellDots {
        float centreX = NAN, centreY = NAN;
        int count = 0;
        float x[5], y[5], radius[5];
    };
    // The paper the screen leaves at level position (mx, my): 0 inside a dot, 1 on bare paper.
    float paperOf(const TavCPUPixels& source, const Screen& screen, float mx, float my, CellDots& dots) const;

    float m_size = 1;
    float m_brightness = 0;
    bool m_color = false;
    bool m_transparent = false;
    bool m_keepAlpha = false;
    bool m_lines = false;
    float m_centerX = 0;
    float m_centerY = 0;
    std::array<Screen, 3> m_screens{};
};
