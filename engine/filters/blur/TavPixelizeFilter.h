#pragma once
// The pixelize filter: cells of "size" document pixels at every zoom, narrowed or flattened by
// "ratio" (−100 % to 100 %), each the alpha-weighted mean of its pixels.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/blur/TavPixelizeOperation.h"

class TavPixelizeFilter : public TavFilterKind<TavPixelizeFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavPixelizeFilter", "Pixelize", TavFilterNaming::Filters, "TLPixelizeFilterController", "TavPixelizeOperation", "Pixelize Node",
                                                 {"Blur", 20060, "filterPixelizeClicked", "Pixelize", "Pixelize...", 2006}};
    static constexpr const auto& kParameters = TavPixelizeOperation::kParameters;
    int applyPopup() const override { return 2; }
};
