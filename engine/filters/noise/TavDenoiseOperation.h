#pragma once
// The patch-matching denoise: within a disc of radius "windowRadius" around the pixel it keeps the
// 2 … 15 best-matching pixels ("strength") by 3 × 3, 5 × 5 or 7 × 7 patch distance
// ("patchRadius" 1, 2, 3) in fixed slots, replacing the weakest, averages them and blends in the
// average of the pixels that match better than "threshold" by "smoothing". Both radii are document
// pixels, scaled per level: the window never below 2, the patch never below 1.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"

class TavDenoiseOperation : public TavOperation2 {
public:
    // The denoise filter's rows; its "quality" picks the window and patch radii it sends.
    static constexpr TavFilterParameter kStrength = filterparameter::percent("strength", "Strength", 0, 1, 1, TavFilterValue::Float);
    static constexpr TavFilterParameter kSmoothing = filterparameter::percent("smoothing", "Smoothing", 0, 1, 0.5f, TavFilterValue::Float);
    static constexpr TavFilterParameter kThreshold = filterparameter::percent("threshold", "Threshold", 0, 1, 0.5f, TavFilterValue::Float);
    static constexpr TavFilterParameter kQuality = filterparameter::number("quality", "Quality", 1, 10, 5, TavFilterValue::Unsent, 1);
    static constexpr TavFilterParameter kParameters[]{kStrength, kSmoothing, kThreshold, kQuality};
    static inline const QString kWindowRadius = QStringLiteral("windowRadius");
    static inline const QString kPatchRadius = QStringLiteral("patchRadius");

    bool needsOutputStorageDetails() const override { return true; }
    int edgeMode() const override { return 5; }
    // Grown by windowRadius + patchRadius + 5 document pixels on each side at every level.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect destRectFromRect(const TavRect& rect) const override;

    int windowRadiusInLevel(int level) const;
    int patchRadiusInLevel(int level) const;

protected:
    friend class TavOperation2;
    TavDenoiseOperation() = default;
    void init() override;
    void setUniforms() override;
};
