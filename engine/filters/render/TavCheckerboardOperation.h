#pragma once
// A checkerboard of squares "size" pixels across from the corner "origin": the squares of the
// origin's kind take "color" at "checkerboardOpacity", the others "color2" at
// "checkerboardOpacity2"; "invert" swaps the two. Each is painted over the layer.

#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavGeneratorOperation.h"

class TavCheckerboardOperation : public TavGeneratorOperation {
public:
    // The checkerboard filter's rows; the filter sends its two colours and the board's "origin"
    // beside them.
    static constexpr TavFilterParameter kSize = filterparameter::pixels("size", "Size", 1, 200, 10, 0, TavFilterValue::Float);
    static constexpr TavFilterParameter kOpacity = filterparameter::percent("checkerboardOpacity", "Opacity", 0, 1, 1, TavFilterValue::Float);
    static constexpr TavFilterParameter kOpacity2 = filterparameter::percent("checkerboardOpacity2", "Opacity 2", 0, 1, 1, TavFilterValue::Float);
    static constexpr TavFilterParameter kInvert = filterparameter::number("invert", "Invert", 0, 1, 0, TavFilterValue::Boolean);
    static constexpr TavFilterParameter kParameters[]{kSize, kOpacity, kOpacity2, kInvert};
    static inline const QString kColor = QStringLiteral("color");
    static inline const QString kColor2 = QStringLiteral("color2");
    static inline const QString kOrigin = QStringLiteral("origin");

protected:
    friend class TavOperation2;
    TavCheckerboardOperation() = default;
    void init() override;
    void setUniforms() override;
};
