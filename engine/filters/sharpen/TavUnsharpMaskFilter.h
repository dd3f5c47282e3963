/*
 * Ties the unsharp mask's menu entry and window to its operation, leaving all pixel work and the
 * parameter rows to that operation.
 */
#pragma once
// Filters > Unsharp Mask...: "radius" (0.1 to 500 px), "amount" (1 % to 500 %), "threshold"
// (0 to 255) and "edgeMode".

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/sharpen/TavUnsharpMaskOperation.h"

class TavUnsharpMaskFilter : public TavFilterKind<TavUnsharpMaskFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavUnsharpMaskFilter", "UnsharpMask", TavFilterNaming::Filters, "TLUnsharpMaskFilterController", "TavUnsharpMaskOperation", "Filter Node",
                                                 {"Sharpen", 21010, "filterUnsharpMaskClicked", "UnsharpMask", "Unsharp Mask...", 2101}};
    // A reference to the operation's own rows, so a range or default changed there changes here
    // too.
    static constexpr const auto& kParameters = TavUnsharpMaskOperation::kParameters;
    int applyPopup() const override { return 2; }
};
