#pragma once
// The pinch filter: "amount" (−100 % to 100 %, default 50 %) pulls the area towards its centre or,
// negative, pushes it outwards.

#include "engine/filters/distort/TavEllipticAreaFilter.h"
#include "engine/filters/TavFilterKind.h"
#include "engine/filters/distort/TavPinchOperation.h"

class TavPinchFilter : public TavFilterKind<TavPinchFilter, TavEllipticAreaFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavPinchFilter", "Pinch", TavFilterNaming::Filters, "TLPinchFilterController", "TavPinchOperation", "Filter Node",
                                                 {"Distort", 23010, "filterPinchClicked", "Pinch", "Pinch...", 2301}};

    static constexpr const auto& kParameters = TavPinchOperation::kParameters;
    TavPinchFilter() : TavFilterKind(TavPinchOperation::kPrefix) {}
};
