#pragma once
// The patch-matching denoise, started by its own menu command: "strength", "smoothing",
// "threshold" and a "quality" (1 to 10) that picks the window and patch radii, from a smaller
// table in the live preview than in the apply.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/noise/TavDenoiseOperation.h"

class TavDenoiseFilter : public TavFilterKind<TavDenoiseFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavDenoiseFilter", "DenoiseAdvanced", TavFilterNaming::Filters, "TLDenoiseFilterController", "TavDenoiseOperation", "Filter Node",
                                                 {"Noise", 24005, "filterDenoiseClicked", "DenoiseAdvanced", "Reduce Noise...", 0}};
    static constexpr const auto& kParameters = TavDenoiseOperation::kParameters;
    int applyPopup() const override { return 2; }
    void updateOperationsParameters() override;
    struct Radii {
        int window;
        int patch;
    };
    // The window and patch radii of a quality (1 … 10) in the live preview or the apply.
    static Radii radiiForQuality(int quality, bool applying);
};
