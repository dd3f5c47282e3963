#pragma once
// The zoom blur filter: rays away from a centre that may lie up to a document's size outside it,
// reaching 2 × "radius" pixels a side at the document's longest side from the centre (0.1 to
// 500, default 40; the kernel limits it to what a GPU texture holds), and "edgeMode".

#include "engine/filters/blur/TavCentredBlurFilter.h"
#include "engine/filters/TavFilterKind.h"
#include "engine/filters/blur/TavZoomBlurOperation.h"

class TavZoomBlurFilter : public TavFilterKind<TavZoomBlurFilter, TavCentredBlurFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavZoomBlurFilter", "ZoomBlur", TavFilterNaming::Filters, "TLZoomBlurFilterController", "TavZoomBlurOperation", "Zoom Blur Node",
                                                 {"Blur", 20030, "filterZoomBlurClicked", "ZoomBlur", "Zoom Blur...", 2003}};
    // The radius is sent doubled.
    static constexpr TavFilterParameter kRadius = filterparameter::curvedRadius("Radius", 40, TavFilterValue::Unsent);
    static constexpr TavFilterParameter kParameters[]{kRadius, filterparameter::edgeMode(), centerX(-1, 2), centerY(-1, 2)};
    void updateOperationsParameters() override;
};
