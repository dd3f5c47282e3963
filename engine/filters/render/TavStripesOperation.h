#pragma once
// Stripes: parallel bands of "color" at "stripeOpacity", "thickness" pixels wide with "spacing"
// pixels between them (both measured across the bands), at "angle" radians from the horizontal,
// starting at "origin". The bands' edges are ramps one pixel wide; pixels between bands keep
// their colour.

#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavGeneratorOperation.h"

class TavStripesOperation : public TavGeneratorOperation {
public:
    // The stripes filter's rows; the filter sends its colour and the stripes' "origin" beside them.
    static constexpr TavFilterParameter kThickness = filterparameter::pixels("thickness", "Thickness", 1, 200, 10, 0, TavFilterValue::Float);
    static constexpr TavFilterParameter kSpacing = filterparameter::pixels("spacing", "Spacing", 1, 200, 10, 0, TavFilterValue::Float);
    static constexpr TavFilterParameter kAngle =
        filterparameter::angle("angle", "Angle", -std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 2, 0, -1);
    static constexpr TavFilterParameter kOpacity = filterparameter::percent("stripeOpacity", "Opacity", 0, 1, 1, TavFilterValue::Float);
    static constexpr TavFilterParameter kParameters[]{kThickness, kSpacing, kAngle, kOpacity};
    static inline const QString kColor = QStringLiteral("color");
    static inline const QString kOrigin = QStringLiteral("origin");

protected:
    friend class TavOperation2;
    TavStripesOperation() = default;
    void init() override;
    void setUniforms() override;
};
