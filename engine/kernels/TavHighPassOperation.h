#pragma once
// The high pass: the unsharp mask's two blur phases over "radius" document pixels, then
// (source − blur) × "amount" + 0.5 with the source's alpha, edges always clamped; not clamped.

#include "engine/kernels/TavUnsharpMaskOperation.h"

class TavHighPassOperation : public TavUnsharpMaskOperation {
public:
    int edgeMode() const override { return 2; }

protected:
    friend class TavOperation2;
    TavHighPassOperation() = default;
    void init() override { initWithFragmentShader("TavHighPassOperation.glsl", false); }
};
