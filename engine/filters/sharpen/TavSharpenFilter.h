#pragma once
// Filters > Sharpen...: the 3 x 3 sharpen, "strength" 1–100 (handed to the kernel as
// (strength − 1) / 100, so 1 changes nothing) and "edgeMode". Layers scaled down with a cubic
// interpolation run it as their post-sharpen.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/sharpen/TavSharpenOperation.h"

class TavSharpenFilter : public TavFilterKind<TavSharpenFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavSharpenFilter", "Sharpen", TavFilterNaming::Filters, "TLSharpenFilterController", "TavSharpenOperation", "Sharpen Node",
                                                 {"Sharpen", 21000, "filterSharpenClicked", "SharpenAdvanced", "Sharpen...", 2100}};
    bool isFast() const override { return true; }
    static constexpr const auto& kParameters = TavSharpenOperation::kParameters;
    void updateOperationsParameters() override;
};
