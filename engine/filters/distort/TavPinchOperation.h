#pragma once
// The pinch: inside the area (r < 1) a pixel at normalised offset n reads f · n with
// f = sin(π/2 · r)^−k, k = "amount" (−1 to 1) doubled when negative. Positive amounts draw the
// content towards the centre, negative ones spread it; f is 1 at the rim. The centre itself,
// where a positive amount leaves f undefined, keeps its place. GPU only.

#include "engine/filters/distort/TavEllipticDistortOperation.h"

class TavPinchOperation : public TavEllipticDistortOperation {
public:
    // The filter's rows and the prefix of its area's parameters.
    static constexpr const char* kPrefix = "pinch";
    static constexpr TavFilterParameter kAmount = filterparameter::percent("amount", "Amount", -1, 1, 0.5f, TavFilterValue::Float);
    static constexpr TavFilterParameter kParameters[]{kAmount, kProportional, kInterpolation, kScale, filterparameter::edgeMode()};

protected:
    friend class TavOperation2;
    TavPinchOperation();
    void init() override;
    bool mapNormalised(TavPoint n, double r, TavPoint& mapped) const override;
};
