#pragma once
// A vignette: "color" at "vignetteOpacity" painted over the layer outside an ellipse around
// "vignetteCenter", rising smoothly from nothing to full. The ellipse is the area
// "vignetteWidth" × "vignetteHeight" scaled by "radius" (a circle of its larger side without
// "proportional"); the inner "hardness" share of it stays untouched.

#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavGeneratorOperation.h"

class TavVignetteOperation : public TavGeneratorOperation {
public:
    // The vignette filter's rows; the filter sends its colour and the vignette's centre and
    // size beside them.
    static constexpr TavFilterParameter kRadius = filterparameter::percent(TavKernelParameters::kRadius, "Radius", 0, 3, 1.5f, TavFilterValue::Float);
    static constexpr TavFilterParameter kHardness = filterparameter::percent("hardness", "Hardness", 0, 1, 0.2f, TavFilterValue::Float);
    static constexpr TavFilterParameter kOpacity = filterparameter::percent("vignetteOpacity", "Opacity", 0, 1, 0.8f, TavFilterValue::Float);
    static constexpr TavFilterParameter kProportional = filterparameter::number("proportional", "proportional", 0, 1, 1, TavFilterValue::Boolean);
    static constexpr TavFilterParameter kParameters[]{kRadius, kHardness, kOpacity, kProportional};
    static inline const QString kColor = QStringLiteral("color");
    static inline const QString kCenter = QStringLiteral("vignetteCenter");
    static inline const QString kWidth = QStringLiteral("vignetteWidth");
    static inline const QString kHeight = QStringLiteral("vignetteHeight");

protected:
    friend class TavOperation2;
    TavVignetteOperation() = default;
    void init() override;
    void setUniforms() override;
};
