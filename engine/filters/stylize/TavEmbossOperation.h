#pragma once
// The emboss kernel: relief from the difference of two bilinear samples "height" document pixels
// apart along the light direction "angle" (radians), times "amount", around mid grey; per colour
// channel with "color", else on the luminance. The pixel keeps its own alpha. "edgeMode" pads the
// gathered source.

#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavStylizeOperation.h"

class TavEmbossOperation : public TavStylizeOperation {
public:
    // The relief's parameters, which the bump map shares, and the emboss filter's rows.
    static constexpr TavFilterParameter kAngle =
        filterparameter::angle("angle", "Angle", -std::numbers::pi_v<float>, std::numbers::pi_v<float>, std::numbers::pi_v<float> / 2, 0);
    static constexpr TavFilterParameter kHeight = filterparameter::number("height", "Height", 1, 100, 4, TavFilterValue::Integer, 1);
    static constexpr TavFilterParameter kAmount = filterparameter::percent("amount", "Amount", 0, 3, 1, TavFilterValue::Float);
    static constexpr TavFilterParameter kColor = filterparameter::checkBox("color", "color");
    static constexpr TavFilterParameter kEdgeMode = filterparameter::edgeMode();
    static constexpr TavFilterParameter kParameters[]{kAngle, kHeight, kAmount, kColor, kEdgeMode};

protected:
    friend class TavOperation2;
    TavEmbossOperation() = default;
    void init() override;
    void setUniforms() override;
    // height + 1.
    double reach() const override;
    // "angle", "height" and "amount", the uniforms the bump map shares.
    void setReliefUniforms();
};
