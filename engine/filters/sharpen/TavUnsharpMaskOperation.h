#pragma once
// The unsharp mask: phase 1 blurs the source along rows with a gaussian of "radius" document
// pixels (scaled to the level of input 1), phase 2 along columns, then adds "amount" times the
// difference between the unblurred source and the blur, less "threshold" / 255, back to the
// source on all four channels; "edgeMode" 1–4. The graph processor hands the unblurred source to
// phase 2 as input 2. Not clamped: an 8-bit output clips, a half-float one keeps the overshoot.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavGaussCurveCache.h"

class TavUnsharpMaskOperation : public TavOperation2 {
public:
    // The unsharp mask filter's rows; the high pass shares the amount's key.
    static constexpr TavFilterParameter kAmount = filterparameter::percent("amount", "Amount", 0.01f, 5, 1, TavFilterValue::Float);
    static constexpr TavFilterParameter kThreshold = filterparameter::number("threshold", "Threshold", 0, 255, 0, TavFilterValue::Integer, 1);
    static constexpr TavFilterParameter kParameters[]{filterparameter::curvedRadius("Radius", 2), kAmount, kThreshold, filterparameter::edgeMode()};

    bool needsOutputStorageDetails() const override { return true; }
    int processingPhases() const override { return 2; }
    bool needsOriginalStorageInAllPhases() const override { return true; }
    int edgeMode() const override;
    // Grown by "radius" (not rounded).
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    // Grown by ceil("radius").
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect destRectFromRect(const TavRect& rect) const override;
    void processGPU() override;

    // The cached curve for the radius at the level of input 1.
    const std::shared_ptr<TavStorage2>& gaussCurveStorage();

protected:
    friend class TavOperation2;
    TavUnsharpMaskOperation() = default;
    void init() override;
    void setUniforms() override;
    // The tile geometry, "amount", "threshold" when the shader reads one, the curve's uniforms,
    // and the program from the fragment shader of that file (which combines the source with the
    // blur of the shared pass, _BLURRED_SOURCE_MAIN_) with the two-input vertex shader.
    void initWithFragmentShader(const char* fileName, bool readsThreshold);

private:
    float levelRadius() const;

    TavGaussCurveCache m_curve;
};
