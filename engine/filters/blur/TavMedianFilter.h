/*
 * Describes the median filter through constants and one override; the parameter table is a
 * reference to the operation's own, so a range or default changed in TavMedianOperation changes
 * here as well.
 */
#pragma once
// The median filter: "radius" (1 to 100 px) and "edgeMode"; preview and apply alike.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/blur/TavMedianOperation.h"

class TavMedianFilter : public TavFilterKind<TavMedianFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavMedianFilter", "Median", TavFilterNaming::Filters, "TLMedianFilterController", "TavMedianOperation", "Median Node",
                                                 {"Blur", 20090, "filterMedianClicked", "Median", "Median...", 2009}};
    static constexpr const auto& kParameters = TavMedianOperation::kParameters;
    int applyPopup() const override { return 2; }
};
