#pragma once
// The adjustments whose operation takes a few numbers (and, for some, a colour or a gradient):
// brightness and contrast, exposure and gamma, shadows and highlights, vibrance, colour balance,
// temperature and tint, black and white, invert, posterize, threshold, gradient map and colour
// to transparency.

#include "engine/adjustments/TavAdjustmentKind.h"

class TavBriConAdjustment : public TavAdjustmentKind<TavBriConAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavBriConAdjustment", "brightness-contrast", "BrightnessContrast", false,
                                                     "TLBrightnessContrastAdjustmentController", "AdjBrightnessContrast", "TavBriConOperation"};
};

class TavExposureGammaAdjustment : public TavAdjustmentKind<TavExposureGammaAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavExposureGammaAdjustment", "exposure-gamma", "ExposureGamma", false,
                                                     "TLExposureGammaAdjustmentController", "AdjExposureGamma", "TavExposureGammaOperation"};
};

class TavShadowsHighlightsAdjustment : public TavAdjustmentKind<TavShadowsHighlightsAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavShadowsHighlightsAdjustment",        "shadows-highlights",
                                                     "ShadowsHighlights",                     false,
                                                     "TLShadowsHighlightsAdjustmentController", "AdjShadowsHighlights",
                                                     "TavShadowsHighlightsOperation"};
};

class TavVibranceAdjustment : public TavAdjustmentKind<TavVibranceAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavVibranceAdjustment", "vibrance", "Vibrance", false,
                                                     "TLVibranceAdjustmentController", "AdjVibrance", "TavVibranceOperation"};
};

class TavColorBalanceAdjustment : public TavAdjustmentKind<TavColorBalanceAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavColorBalanceAdjustment", "color-balance", "ColorBalance", false,
                                                     "TLColorBalanceAdjustmentController", "AdjColorBalance", "TavColorBalanceOperation"};
};

class TavTemperatureTintAdjustment : public TavAdjustmentKind<TavTemperatureTintAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavTemperatureTintAdjustment",        "temperature-tint",
                                                     "TemperatureTint",                     false,
                                                     "TLTemperatureTintAdjustmentController", "AdjTemperatureTint",
                                                     "TavTemperatureTintOperation"};
};

class TavBlackAndWhiteAdjustment : public TavAdjustmentKind<TavBlackAndWhiteAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavBlackAndWhiteAdjustment", "black-and-white", "BlackAndWhite", false,
                                                     "TLBlackAndWhiteAdjustmentController", "AdjBlackAndWhite", "TavBlackAndWhiteOperation"};
    bool needsColor() const override { return true; }
};

class TavInvertAdjustment : public TavAdjustmentKind<TavInvertAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavInvertAdjustment", "invert", "Invert", false, nullptr, "AdjInvert", "TavInvertOperation"};
};

class TavPosterizeAdjustment : public TavAdjustmentKind<TavPosterizeAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavPosterizeAdjustment", "posterize", "Posterize", false,
                                                     "TLPosterizeAdjustmentController", "AdjPosterize", "TavPosterizeOperation"};
};

class TavThresholdAdjustment : public TavAdjustmentKind<TavThresholdAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavThresholdAdjustment", "threshold", "Threshold", false,
                                                     "TLThresholdAdjustmentController", "AdjThreshold", "TavThresholdOperation"};
};

class TavGradientMapAdjustment : public TavAdjustmentKind<TavGradientMapAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavGradientMapAdjustment", "gradient-map", "GradientMap", false,
                                                     "TLGradientMapAdjustmentController", "AdjGradientMap", "TavGradientMapOperation"};
    bool needsGradient() const override { return true; }
};

// A quick adjustment only: it has no layer type.
class TavColorToTransparencyAdjustment : public TavAdjustmentKind<TavColorToTransparencyAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavColorToTransparencyAdjustment", nullptr, "ColorToTransparency", false,
                                                     "TLColorToTransparencyAdjustmentController", nullptr, "TavColTranspOperation"};
    bool needsColor() const override { return true; }
};
