#pragma once
// The box blur filter: "radius" (0.1 to 500 px) and "edgeMode". The live preview blurs a sparse
// grid and interpolates; the apply runs the two-phase box blur on every pixel. Layers also run it
// synchronously over their own buffer to pre-blur before scaling down.

#include "engine/filters/TavFilterKind.h"
#include "engine/kernels/TavBoxBlurFastOperation.h"

class TavBoxBlurFilter : public TavFilterKind<TavBoxBlurFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavBoxBlurFilter", "BoxBlur", TavFilterNaming::Filters, "TLBoxBlurFilterController", "TavBoxBlurFastOperation", "Box Blur Node",
                                                 {"Blur", 20020, "filterBoxBlurClicked", "BoxBlur", "Box Blur...", 2002}};
    static constexpr const auto& kParameters = TavBoxBlurFastOperation::kParameters;
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;
};
