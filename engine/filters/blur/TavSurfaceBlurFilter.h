#pragma once
// The surface blur filter: "radius" (1 to 100 px), "threshold" (2 to 255) and "edgeMode". The
// live preview samples its window with a coarser step than the apply.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/blur/TavSurfaceBlurOperation.h"

class TavSurfaceBlurFilter : public TavFilterKind<TavSurfaceBlurFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavSurfaceBlurFilter", "SurfaceBlur", TavFilterNaming::Filters, "TLSurfaceBlurFilterController", "TavSurfaceBlurOperation", "Surface Blur Node",
                                                 {"Blur", 20025, "filterSurfaceBlurClicked", "SurfaceBlur", "Surface Blur...", 2007}};
    static constexpr const auto& kParameters = TavSurfaceBlurOperation::kParameters;
    int applyPopup() const override { return 2; }
    void updateOperationsParameters() override;
};
