#pragma once
// The 3 x 3 sharpen of the sharpen filters and of the post-sharpen after scaling a layer down:
// "strength" s (0 ≤ s < 1) weighs the centre 1 / (1 − s) and takes the excess evenly from the
// eight neighbours; "edgeMode" 1–4. Alpha passes unchanged; the colour is not clamped.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"

class TavSharpenOperation : public TavOperation2 {
public:
    // The sharpen filters' rows: "strength" 1 to 100 is sent as (strength − 1) / 100. The filter
    // with a window steps it by 1 and offers the edge modes as a list; the one applied at once
    // has no controls.
    static constexpr TavFilterParameter kStrength = filterparameter::number("strength", "Strength", 1, 100, 50, TavFilterValue::Unsent, 1);
    static constexpr TavFilterParameter kParameters[]{kStrength, filterparameter::edgeMode()};
    static constexpr TavFilterParameter kParametersWithoutControls[]{filterparameter::withoutControls(kStrength),
                                                                     filterparameter::withoutControls(filterparameter::edgeMode())};

    bool needsOutputStorageDetails() const override { return true; }
    int edgeMode() const override;
    // The rect grown by one pixel on every side.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect destRectFromRect(const TavRect& rect) const override;

protected:
    friend class TavOperation2;
    TavSharpenOperation() = default;
    void init() override;
    void setUniforms() override;
};
