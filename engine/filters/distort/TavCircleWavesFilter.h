#pragma once
// The circle waves filter: "count" (1 to 100, default 10) concentric waves of rotation up to
// "angle" (−180° to 180°, default 30°).

#include "engine/filters/distort/TavEllipticAreaFilter.h"
#include "engine/filters/TavFilterKind.h"
#include "engine/filters/distort/TavCircleWavesOperation.h"

class TavCircleWavesFilter : public TavFilterKind<TavCircleWavesFilter, TavEllipticAreaFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavCircleWavesFilter", "CircleWaves", TavFilterNaming::Filters, "TLCircleWavesFilterController", "TavCircleWavesOperation", "Filter Node",
                                                 {"Distort", 23020, "filterCircleWavesClicked", "CircleWaves", "Circle Waves...", 2302}};

    static constexpr const auto& kParameters = TavCircleWavesOperation::kParameters;
    TavCircleWavesFilter() : TavFilterKind(TavCircleWavesOperation::kPrefix) {}
};
