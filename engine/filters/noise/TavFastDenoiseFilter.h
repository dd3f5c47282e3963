#pragma once
// The denoise of the filter table: the fast L*a*b* smoothing with "threshold", "chromaRadius" and
// "lumaRadius" (0 to 10 px; 0 keeps that component as it is), optional 3 × 3 "patch"
// comparison and re-"sharpen"ing.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/noise/TavFastDenoiseOperation.h"

class TavFastDenoiseFilter : public TavFilterKind<TavFastDenoiseFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavFastDenoiseFilter", "Denoise", TavFilterNaming::Filters, "TLFastDenoiseFilterController", "TavFastDenoiseOperation", "Fast Denoise Filter Node",
                                                 {"Noise", 24010, "filterFastDenoiseClicked", "Denoise", "Denoise...", 2401}};
    static constexpr const auto& kParameters = TavFastDenoiseOperation::kParameters;
    int applyPopup() const override { return 2; }
};
