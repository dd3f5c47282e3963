#pragma once
// The seamless pattern filter: makes the layer tile without visible seams by covering its
// wrap-around seams with feathered patches from its inside. "overlap" (patch size), "hardness"
// and "scatter" as fractions, "iterations" candidates per patch when applied (the preview tries
// 10), and "offsetPreview", which shows the former edges crossing in the middle while the window is
// open; the applied result is never offset. The kernel works on the whole layer at once, whatever
// the selection, which masks the result as in every filter.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/render/TavSeamlessPatternOperation.h"

class TavSeamlessPatternFilter : public TavFilterKind<TavSeamlessPatternFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavSeamlessPatternFilter", "SeamlessPattern", TavFilterNaming::Filters, "TLSeamlessPatternFilterController", "TavSeamlessPatternOperation", "Filter Node",
                                                 {"Render", 25070, "filterSeamlessPatternClicked", "SeamlessPattern", "Seamless Pattern...", 2507}};
    static constexpr const auto& kParameters = TavSeamlessPatternOperation::kParameters;
    static constexpr int kPreviewIterations = 10;
    int applyPopup() const override { return 1; }
    bool isFast() const override { return true; }
    // The layer's rectangle.
    TavRect plainBufferRect() const override;
    void updateOperationsParameters() override;
};
