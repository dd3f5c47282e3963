#pragma once
// The twirl filter: "angle" (−720° to 720°, default 180°) of rotation at the centre, falling to
// none at the rim; the kernel switches to its CPU pass while the filter applies.

#include "engine/filters/distort/TavEllipticAreaFilter.h"
#include "engine/filters/TavFilterKind.h"
#include "engine/filters/distort/TavTwirlOperation.h"

class TavTwirlFilter : public TavFilterKind<TavTwirlFilter, TavEllipticAreaFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavTwirlFilter", "Twirl", TavFilterNaming::Filters, "TLTwirlFilterController", "TavTwirlOperation", "Filter Node",
                                                 {"Distort", 23000, "filterTwirlClicked", "Twirl", "Twirl...", 2300}};
    void updateOperationsParameters() override;

    static constexpr const auto& kParameters = TavTwirlOperation::kParameters;
    TavTwirlFilter() : TavFilterKind(TavTwirlOperation::kPrefix) {}
};
