#pragma once
// The surface blur filter's kernel: a square-window average whose weights fall with a sample's
// difference from the centre pixel and vanish at "threshold" (0 … 255), so that noise is smoothed
// while edges keep their contrast. Colour is weighted by the distance of the colours (scaled so
// that black to white is 1), alpha by the difference of the alphas. The window spans the integer
// "radius" (document pixels, at least one level pixel) plus one sample step, sampled every step
// pixels: the step grows by one per 50 document pixels of radius with "highestQuality", per 20
// level pixels in the preview.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"

class TavSurfaceBlurOperation : public TavOperation2 {
public:
    // The surface blur filter's rows.
    static constexpr TavFilterParameter kThreshold = filterparameter::number("threshold", "Threshold", 2, 255, 50, TavFilterValue::Integer, 1);
    static constexpr TavFilterParameter kParameters[]{
        filterparameter::pixels(TavKernelParameters::kRadius, "Radius", 1, 100, 15, 0, TavFilterValue::Float), kThreshold, filterparameter::edgeMode()};

    bool needsOutputStorageDetails() const override { return true; }
    int edgeMode() const override;
    // The rect grown by the window's reach at the level, so that tiles meet without seams.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect destRectFromRect(const TavRect& rect) const override;

protected:
    friend class TavOperation2;
    TavSurfaceBlurOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    // The shader's radius and sample step in level pixels at the level.
    struct Window {
        int radius;
        int step;
        // How far the samples reach: (radius div step + 1) × step.
        int reach() const { return (radius / step + 1) * step; }
    };
    Window windowInLevel(int level) const;
    int documentRadius() const;
};
