#pragma once
// Filters > Edge Detect...: "blurRadius" (0 to 50 px of pre-blur), "amount" (10 % to 500 %),
// "threshold" (0 to 100), "edgeMode", "colorMode" (grey, RGB or the pixel's colour) and "black"
// (edges light on black rather than dark on white).

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/sharpen/TavEdgeDetectOperation.h"

class TavEdgeDetectFilter : public TavFilterKind<TavEdgeDetectFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavEdgeDetectFilter", "EdgeDetect", TavFilterNaming::Filters, "TLEdgeDetectFilterController", "TavEdgeDetectOperation", "Filter Node",
                                                 {"Sharpen", 22010, "filterEdgeDetectClicked", "EdgeDetect", "Edge Detect...", 2201}};
    static constexpr const auto& kParameters = TavEdgeDetectOperation::kParameters;
    bool isFast() const override { return true; }
};
