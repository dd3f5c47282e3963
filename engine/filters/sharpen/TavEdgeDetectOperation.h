#pragma once
// Edge detect: phases 1 and 2 pre-blur with a gaussian of "blurRadius" document pixels (scaled
// to the level of input 1; no taps, as at 0, copies), phase 3 turns every channel's 3 x 3
// gradient into an edge strength with "amount" (gain) and "threshold" (0–100: weak edges vanish,
// the rest steepen), drawn by "colorMode" (1 grey, 2 per channel, 3 the pixel's colour) light on
// black ("black" 1) or dark on white, with the blurred alpha; "edgeMode" 1–4.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavGaussCurveCache.h"

class TavEdgeDetectOperation : public TavOperation2 {
public:
    // The edge detect filter's rows; the one applied at once sends fixed values under the same keys.
    static constexpr TavFilterParameter kBlurRadius = filterparameter::pixels("blurRadius", "Blur Radius", 0, 50, 0, 1, TavFilterValue::Float);
    static constexpr TavFilterParameter kAmount = filterparameter::percent("amount", "Amount", 0.1f, 5, 1, TavFilterValue::Float);
    static constexpr TavFilterParameter kThreshold = filterparameter::number("threshold", "Threshold", 0, 100, 0, TavFilterValue::Integer, 1);
    static constexpr TavFilterParameter kColorMode = [] {
        TavFilterParameter row = filterparameter::choice("colorMode", "Color Mode", 1, 3, 1, "edgeDetectColorModesContainer");
        row.step = 0;
        return row;
    }();
    static constexpr TavFilterParameter kBlack = filterparameter::number("black", "black", 0, 1, 0, TavFilterValue::Boolean, 1);
    static constexpr TavFilterParameter kParameters[]{kBlurRadius, kAmount, kThreshold, filterparameter::edgeMode(), kColorMode, kBlack};

    bool needsOutputStorageDetails() const override { return true; }
    int processingPhases() const override { return 3; }
    int edgeMode() const override;
    // All three grown by max(1, ceil("blurRadius")): the 3 × 3 pass reads one pixel around.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect destRectFromRect(const TavRect& rect) const override;
    void processGPU() override;

    // The cached curve for the blur radius at the level of input 1.
    const std::shared_ptr<TavStorage2>& gaussCurveStorage();

protected:
    friend class TavOperation2;
    TavEdgeDetectOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    float blurRadius() const;
    float levelRadius() const;

    TavGaussCurveCache m_curve;
};
