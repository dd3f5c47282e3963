#pragma once
// A fixed 3 x 3 binomial blur of one pixel's reach: the centre weighs 1/4, the four edge
// neighbours 1/8 each, the four corners 1/16 each, averaged on premultiplied colour and written
// with straight alpha. "edgeMode" 1 (and absent) reads transparency outside the input; callers may
// pass "strength", which the blur does not read. The pixel step is taken from the output's size.

#include "engine/gpu/TavOperation2.h"

class Tav1pxBlurOperation : public TavOperation2 {
public:
    int processingMode() const override { return kModeGPU; }
    bool needsOutputStorageDetails() const override { return true; }
    int edgeMode() const override;
    // The rect grown by one pixel on every side.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    // A change spreads one pixel around itself.
    TavRect destRectFromRect(const TavRect& rect) const override;

protected:
    friend class TavOperation2;
    Tav1pxBlurOperation() = default;
    void init() override;
    void setUniforms() override;
};
