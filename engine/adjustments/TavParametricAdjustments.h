#pragma once
// The adjustments whose operation takes a few numbers (and, for some, a colour or a gradient):
// brightness and contrast, exposure and gamma, shadows and highlights, vibrance, colour balance,
// temperature and tint, black and white, invert, posterize, threshold, gradient map and colour
// to transparency. Each kind's parameters are its table (kParameters, see TavAdjustmentParameters.h).

#include "engine/adjustments/TavAdjustmentKind.h"

class TavBriConAdjustment : public TavAdjustmentKind<TavBriConAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavBriConAdjustment", "brightness-contrast", "BrightnessContrast", false,
                                                     "TLBrightnessContrastAdjustmentController", "AdjBrightnessContrast", "TavBriConOperation",
                                                     {10, "BrightnessContrast", "Brightness/Contrast..."}};
    static constexpr TavAdjustmentParameter kParameters[]{
        adjustmentparameter::percent("brightness", "Brightness"),
        adjustmentparameter::percent("contrast", "Contrast"),
        adjustmentparameter::onOff("linear", "Linear"),
    };
};

class TavExposureGammaAdjustment : public TavAdjustmentKind<TavExposureGammaAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavExposureGammaAdjustment", "exposure-gamma", "ExposureGamma", false,
                                                     "TLExposureGammaAdjustmentController", "AdjExposureGamma", "TavExposureGammaOperation",
                                                     {40, "ExposureGamma", "Exposure/Gamma..."}};
    static constexpr TavAdjustmentParameter kParameters[]{
        {"exposure", "Exposure", -2, 2, 0, 0.1f, TavParameterConversion::Float, true, 1},
        adjustmentparameter::tenths("gamma", "Gamma", 0.1f, 1),
        adjustmentparameter::tenths("multiply", "Multiply", 1, 1),
        adjustmentparameter::tenths("divide", "Divide", 1, 1),
    };
};

class TavShadowsHighlightsAdjustment : public TavAdjustmentKind<TavShadowsHighlightsAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavShadowsHighlightsAdjustment",        "shadows-highlights",
                                                     "ShadowsHighlights",                     false,
                                                     "TLShadowsHighlightsAdjustmentController", "AdjShadowsHighlights",
                                                     "TavShadowsHighlightsOperation",
                                                     {50, "ShadowsHighlights", "Shadows/Highlights..."}};
    static constexpr TavAdjustmentParameter kParameters[]{
        adjustmentparameter::percent("shadows", "Shadows"),
        adjustmentparameter::percent("highlights", "Highlights"),
    };
};

class TavVibranceAdjustment : public TavAdjustmentKind<TavVibranceAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavVibranceAdjustment", "vibrance", "Vibrance", false,
                                                     "TLVibranceAdjustmentController", "AdjVibrance", "TavVibranceOperation",
                                                     {30, "Vibrance", "Vibrance..."}};
    static constexpr TavAdjustmentParameter kParameters[]{adjustmentparameter::percent("vibrance", "Vibrance")};
};

class TavColorBalanceAdjustment : public TavAdjustmentKind<TavColorBalanceAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavColorBalanceAdjustment", "color-balance", "ColorBalance", false,
                                                     "TLColorBalanceAdjustmentController", "AdjColorBalance", "TavColorBalanceOperation",
                                                     {90, "ColorBalance", "Color Balance..."}};
    static constexpr TavAdjustmentParameter kParameters[]{
        // Which tone range's three values the window shows; the list's fourth range, all, lies
        // beyond the limits.
        {"range", "Range", 1, 3, 2, 0, TavParameterConversion::PanelOnly, false, -1, "toneRangesContainer", "Range"},
        adjustmentparameter::inGroup(1, adjustmentparameter::percent("shaCyanRed", "Shadows Cyan Red")),
        adjustmentparameter::inGroup(1, adjustmentparameter::percent("shaMagentaGreen", "Shadows Magenta Green")),
        adjustmentparameter::inGroup(1, adjustmentparameter::percent("shaYellowBlue", "Shadows Yellow Blue")),
        adjustmentparameter::inGroup(2, adjustmentparameter::percent("midCyanRed", "Midtones Cyan Red")),
        adjustmentparameter::inGroup(2, adjustmentparameter::percent("midMagentaGreen", "Midtones Magenta Green")),
        adjustmentparameter::inGroup(2, adjustmentparameter::percent("midYellowBlue", "Midtones Yellow Blue")),
        adjustmentparameter::inGroup(3, adjustmentparameter::percent("higCyanRed", "Highlights Cyan Red")),
        adjustmentparameter::inGroup(3, adjustmentparameter::percent("higMagentaGreen", "Highlights Magenta Green")),
        adjustmentparameter::inGroup(3, adjustmentparameter::percent("higYellowBlue", "Highlights Yellow Blue")),
        adjustmentparameter::onOff("preserveLuminosity", "preserveLuminosity"),
    };
};

class TavTemperatureTintAdjustment : public TavAdjustmentKind<TavTemperatureTintAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavTemperatureTintAdjustment",        "temperature-tint",
                                                     "TemperatureTint",                     false,
                                                     "TLTemperatureTintAdjustmentController", "AdjTemperatureTint",
                                                     "TavTemperatureTintOperation",
                                                     {60, "TemperatureTint", "Temperature/Tint..."}};
    static constexpr TavAdjustmentParameter kParameters[]{
        adjustmentparameter::percent("temperature", "Temperature"),
        adjustmentparameter::percent("tint", "tint"),
        adjustmentparameter::onOff("preserveLuminosity", "preserveLuminosity"),
    };
};

// Its tint colour (white to start with) is the colour item, which a reset keeps.
class TavBlackAndWhiteAdjustment : public TavAdjustmentKind<TavBlackAndWhiteAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavBlackAndWhiteAdjustment", "black-and-white", "BlackAndWhite", false,
                                                     "TLBlackAndWhiteAdjustmentController", "AdjBlackAndWhite", "TavBlackAndWhiteOperation",
                                                     {120, "BlackAndWhite", "Black & White...", true}};
    static constexpr TavAdjustmentParameter kParameters[]{
        adjustmentparameter::onOff("tint", "Tint"),
        {"method", "Method", 1, 5, 1, 0, TavParameterConversion::Integer, false, -1, "grayscaleMethodsPresetContainer",
         "Method for converting color to grayscale"},
        adjustmentparameter::percent("red", "Red"),
        adjustmentparameter::percent("green", "Green"),
        adjustmentparameter::percent("blue", "Blue"),
        adjustmentparameter::percent("cyan", "Cyan"),
        adjustmentparameter::percent("magenta", "Magenta"),
        adjustmentparameter::percent("yellow", "Yellow"),
    };
    bool needsColor() const override { return true; }
    // The colour first, then the method, the tint switch and the six weights.
    void updateOperationsParameters() override;
    // The method, the tint switch and the weights; the colour stays and the active tool shows it.
    void resetAdjustments() override;

private:
    // The rows in the order they are sent and reset: the method before the tint switch.
    template<class Fn>
    static void forEachInValueOrder(Fn fn);
};

class TavInvertAdjustment : public TavAdjustmentKind<TavInvertAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavInvertAdjustment", "invert", "Invert", false, nullptr, "AdjInvert", "TavInvertOperation",
                                                     {140, "Invert", "Invert"}};
};

class TavPosterizeAdjustment : public TavAdjustmentKind<TavPosterizeAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavPosterizeAdjustment", "posterize", "Posterize", false,
                                                     "TLPosterizeAdjustmentController", "AdjPosterize", "TavPosterizeOperation",
                                                     {150, "Posterize", "Posterize..."}};
    static constexpr TavAdjustmentParameter kParameters[]{{"levels", "Levels", 2, 255, 2, 1, TavParameterConversion::Integer}};
    // The levels, and no posterising of alpha.
    void updateOperationsParameters() override;
};

class TavThresholdAdjustment : public TavAdjustmentKind<TavThresholdAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavThresholdAdjustment", "threshold", "Threshold", false,
                                                     "TLThresholdAdjustmentController", "AdjThreshold", "TavThresholdOperation",
                                                     {160, "Threshold", "Threshold..."}};
    static constexpr TavAdjustmentParameter kParameters[]{{"level", "Level", 1, 255, 127, 1, TavParameterConversion::Integer}};
    // The level, and no thresholding of alpha.
    void updateOperationsParameters() override;
};

// Maps the picture's tones onto its gradient (the default gradient to start with), which a reset
// keeps.
class TavGradientMapAdjustment : public TavAdjustmentKind<TavGradientMapAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavGradientMapAdjustment", "gradient-map", "GradientMap", false,
                                                     "TLGradientMapAdjustmentController", "AdjGradientMap", "TavGradientMapOperation",
                                                     {130, "GradientMap", "Gradient Map..."}};
    static constexpr TavAdjustmentParameter kParameters[]{
        adjustmentparameter::onOff("invert", "Invert"),
        adjustmentparameter::onOff("dither", "Dither"),
    };
    bool needsGradient() const override { return true; }
    // The gradient's look-up table, filtered linearly, then the switches. The operation draws its
    // own dither seed, which is left alone.
    void updateOperationsParameters() override;
};

// A quick adjustment only: it has no layer type. The colour to remove (white to start with) is
// taken with a click on the canvas.
class TavColorToTransparencyAdjustment : public TavAdjustmentKind<TavColorToTransparencyAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavColorToTransparencyAdjustment", nullptr, "ColorToTransparency", false,
                                                     "TLColorToTransparencyAdjustmentController", nullptr, "TavColTranspOperation",
                                                     {170, "ColorToTransparency", "Color to Transparency..."}};
    bool needsColor() const override { return true; }
    void updateOperationsParameters() override;
    // Every value and the colour back to their defaults, announced; the active tool shows the
    // colour.
    void resetAdjustments() override;
    // Releasing the pointer takes the colour of the active layer there; presses and drags take
    // nothing.
    void endWithEvent(const std::shared_ptr<TavEvent>& event, TavPoint location) override;
};
