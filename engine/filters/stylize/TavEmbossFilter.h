#pragma once
// The emboss filter: grey (or per-channel "color") relief from the light "angle", "height" pixels
// between the two samples and "amount" of gain. The bump map filter shares its relief.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/stylize/TavEmbossOperation.h"

class TavEmbossFilter : public TavFilterKind<TavEmbossFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavEmbossFilter", "Emboss", TavFilterNaming::Filters, "TLEmbossFilterController", "TavEmbossOperation", "Filter Node",
                                                 {"Stylize", 24030, "filterEmbossClicked", "Emboss", "Emboss...", 2403}};
    static constexpr const auto& kParameters = TavEmbossOperation::kParameters;
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
};
