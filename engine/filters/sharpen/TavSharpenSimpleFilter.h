#pragma once
// Filters > Sharpen: the sharpen at its default strength and edge mode, applied at once (no
// window, no preview).

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/sharpen/TavSharpenOperation.h"

class TavSharpenSimpleFilter : public TavFilterKind<TavSharpenSimpleFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavSharpenSimpleFilter", "Sharpen", TavFilterNaming::Filters, nullptr, "TavSharpenOperation", "Sharpen Node",
                                                 {"Sharpen", 21005, "filterSimpleSharpenClicked", "SharpenSimple", "Sharpen", 2102}};
    static constexpr const auto& kParameters = TavSharpenOperation::kParametersWithoutControls;
    void updateOperationsParameters() override;
};
