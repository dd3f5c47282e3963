#pragma once
// Filters > High Pass...: "radius" (0.1 to 500 px) and "amount" (1 % to 200 %); the edges are
// always clamped.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/sharpen/TavHighPassOperation.h"

class TavHighPassFilter : public TavFilterKind<TavHighPassFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavHighPassFilter", "HighPass", TavFilterNaming::Filters, "TLHighPassFilterController", "TavHighPassOperation", "HighPass Node",
                                                 {"Sharpen", 21030, "filterHighPassClicked", "HighPass", "High Pass...", 2103}};
    static constexpr const auto& kParameters = TavHighPassOperation::kParameters;
};
