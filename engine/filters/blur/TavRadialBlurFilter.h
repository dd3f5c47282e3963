#pragma once
// The radial (spin) blur filter: a sweep of "angle" in all (1° up to 45°, less where the
// document is so large that the arc at its far side would outgrow a GPU texture; default 5°)
// around a centre inside the document, and "edgeMode".

#include "engine/filters/blur/TavCentredBlurFilter.h"
#include "engine/filters/TavFilterKind.h"
#include "engine/filters/blur/TavRadialBlurOperation.h"

class TavRadialBlurFilter : public TavFilterKind<TavRadialBlurFilter, TavCentredBlurFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavRadialBlurFilter", "RadialBlur", TavFilterNaming::Filters, "TLRadialBlurFilterController", "TavRadialBlurOperation", "Radial Blur Node",
                                                 {"Blur", 20040, "filterRadialBlurClicked", "RadialBlur", "Radial Blur...", 2004}};
    static constexpr TavFilterParameter kParameters[]{TavRadialBlurOperation::kAngle, filterparameter::edgeMode(), centerX(0, 1), centerY(0, 1)};

protected:
    // The sweep kept within a texture.
    void addPropertiesAfterRows() override;
};
