#pragma once
// The bump map filter: the emboss's relief added onto the layer, with the emboss's light angle,
// height, amount and edge mode (no colour relief).

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/stylize/TavBumpmapOperation.h"

class TavBumpmapFilter : public TavFilterKind<TavBumpmapFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavBumpmapFilter", "Bumpmap", TavFilterNaming::Filters, "TLBumpmapFilterController", "TavBumpmapOperation", "Filter Node",
                                                 {"Stylize", 24040, "filterBumpmapClicked", "Bumpmap", "Bump Map...", 2404}};
    static constexpr const auto& kParameters = TavBumpmapOperation::kParameters;
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
};
