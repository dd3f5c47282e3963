#pragma once
// The gaussian blur filter: "radius" (0.1 to 500 px) and "edgeMode". The live preview blurs a
// sparse grid and interpolates between its pixels; the apply computes every pixel.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/blur/TavGaussianBlurFastOperation.h"

class TavGaussianBlurFilter : public TavFilterKind<TavGaussianBlurFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavGaussianBlurFilter", "GaussianBlur", TavFilterNaming::Filters, "TLGaussianBlurFilterController", "TavGaussianBlurFastOperation", "Gaussian Blur Node",
                                                 {"Blur", 20010, "filterGaussianBlurClicked", "GaussianBlur", "Gaussian Blur...", 2001}};
    static constexpr const auto& kParameters = TavGaussianBlurFastOperation::kParameters;
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;
};
