#pragma once
// Filters > Blur: the fixed 3 x 3 blur with clamped edges, applied at once (it has no window,
// no preview and no parameters of its own).

#include "engine/filters/TavFilterKind.h"

class TavBlurSimpleFilter : public TavFilterKind<TavBlurSimpleFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavBlurSimpleFilter", "Blur", TavFilterNaming::Filters, nullptr, "Tav1pxBlurOperation", "Simple Blur Node",
                                                 {"Blur", 20000, "filterBlurClicked", "Blur", "Blur", 2000}};
    void updateOperationsParameters() override;
};
