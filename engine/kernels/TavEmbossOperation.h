#pragma once
// The emboss kernel: relief from the difference of two bilinear samples "height" document pixels
// apart along the light direction "angle" (radians), times "amount", around mid grey; per colour
// channel with "color", else on the luminance. The pixel keeps its own alpha. "edgeMode" pads the
// gathered source. On a software rasteriser the pass runs as CPU rows on RGBA 8-bit pixels,
// sampling as the shader does.

#include "engine/kernels/TavStylizeOperation.h"

class TavEmbossOperation : public TavStylizeOperation {
public:
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;

protected:
    friend class TavOperation2;
    TavEmbossOperation() = default;
    void init() override;
    void setUniforms() override;
    // height + 1.
    double reach() const override;
    // "angle", "height" and "amount", the uniforms the bump map shares.
    void setReliefUniforms();
    // The relief's colour from the two samples' colours and the pixel's own straight colour.
    virtual void relief(const float a[3], const float b[3], const float pixel[4], float out[3]) const;

    float m_amount = 0;

private:
    float m_angle = 0;
    int m_height = 0;
    bool m_color = false;
    int m_level = 1;
};
