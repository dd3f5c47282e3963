#pragma once
// Filters > Find Edges: edge detect with fixed values, per-channel edges dark on white with no
// pre-blur and clamped borders, applied at once (no window, no preview, no parameters).

#include "engine/filters/TavFilterKind.h"

class TavEdgeDetectSimpleFilter : public TavFilterKind<TavEdgeDetectSimpleFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavEdgeDetectSimpleFilter", "Edge Detect", TavFilterNaming::Fixed, nullptr, "TavEdgeDetectOperation", "Filter Node",
                                                 {"Sharpen", 22000, "filterEdgeDetectSimpleClicked", "EdgeDetectSimple", "Find Edges", 2200}};
    void updateOperationsParameters() override;
};
