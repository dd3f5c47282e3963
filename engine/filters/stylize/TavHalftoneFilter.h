#pragma once
// The halftone filter: dots (or lines) of "size" pixels at "angle", grey or one screen per colour
// channel, on white or transparent paper, optionally keeping the layer's alpha and with hard
// dot borders; "brightness" (−100 to 100) lightens or darkens every sample before screening.
// Its parameter update skips the base's, which the filter's merge does not need.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/stylize/TavHalftoneOperation.h"

class TavHalftoneFilter : public TavFilterKind<TavHalftoneFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavHalftoneFilter", "Halftone", TavFilterNaming::Menu, "TLHalftoneFilterController", "TavHalftoneOperation", "Filter Node",
                                                 {"Stylize", 24070, "filterHalftoneClicked", "Halftone", "Halftone...", 2407}};
    static constexpr const auto& kParameters = TavHalftoneOperation::kParameters;
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;
};
