#pragma once
// The high pass: the unsharp mask's two blur phases over "radius" document pixels, then
// (source − blur) × "amount" + 0.5 with the source's alpha, edges always clamped; not clamped.

#include "engine/filters/sharpen/TavUnsharpMaskOperation.h"
#include "engine/kernels/TavFilterParameter.h"

class TavHighPassOperation : public TavUnsharpMaskOperation {
public:
    // The high pass filter's rows.
    static constexpr TavFilterParameter kParameters[]{
        filterparameter::curvedRadius("Radius", 20), filterparameter::percent(kAmount.key, "Amount", 0.01f, 2, 1, TavFilterValue::Float)};

    int edgeMode() const override { return 2; }

protected:
    friend class TavOperation2;
    TavHighPassOperation() = default;
    void init() override { initWithFragmentShader("TavHighPassOperation.glsl", false); }
};
