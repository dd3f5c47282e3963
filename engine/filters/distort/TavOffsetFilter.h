#pragma once
// The offset filter: the layer shifted by whole pixels, "offsetX" and "offsetY" each up to the
// canvas side (and to what a tile's source within a GPU texture allows); "edgeMode" says what
// comes in at the edges, by default the picture repeated, so that a pattern tile shows its seams
// in the middle.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/distort/TavOffsetOperation.h"

class TavOffsetFilter : public TavFilterKind<TavOffsetFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavOffsetFilter", "Offset", TavFilterNaming::Filters, "TLOffsetFilterController", "TavOffsetOperation", "Filter Node",
                                                 {"Distort", 23040, "filterOffsetClicked", "Offset", "Offset...", 2304}};
    static constexpr const auto& kParameters = TavOffsetOperation::kParameters;
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    // The largest shift a tile's source keeps within a texture of the largest size:
    // trunc(largest − 512 − 20).
    static int largestOffset();

protected:
    // The shifts kept within largestOffset().
    void addPropertiesAfterRows() override;
};
