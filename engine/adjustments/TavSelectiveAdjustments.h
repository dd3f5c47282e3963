#pragma once
// Adjustments of chosen colour ranges: selective colour (ink amounts per range) and selective
// HSL (hue, saturation and lightness per range). Both keep every value in their table; the range
// only tells the window which group of values to show.

#include "engine/adjustments/TavAdjustmentKind.h"
#include "engine/adjustments/TavColorRangeParameters.h"

// Adds or takes away cyan/red, magenta/green, yellow/blue and black/white, in percent, for the
// master, the six hue ranges and the three tonal ranges; relative to the ink there or absolute,
// with the luminosity kept or not.
class TavSelectiveColorAdjustment : public TavAdjustmentKind<TavSelectiveColorAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavSelectiveColorAdjustment",        "selective-color",
                                                     "SelectiveColor",                     false,
                                                     "TLSelectiveColorAdjustmentController", "AdjSelectiveColor",
                                                     "TavSelectiveColorOperation",
                                                     {100, "SelectiveColor", "Selective Color..."}};
    static constexpr auto kParameters = adjustmentparameter::joined(
        std::array{colorrange::chooser(1)},
        colorrange::inks(1, "masterRedCyan", "masterGreenMagenta", "masterBlueYellow", "masterWhiteBlack"),
        colorrange::inks(2, "redsRedCyan", "redsGreenMagenta", "redsBlueYellow", "redsWhiteBlack"),
        colorrange::inks(3, "yellowsRedCyan", "yellowsGreenMagenta", "yellowsBlueYellow", "yellowsWhiteBlack"),
        colorrange::inks(4, "greensRedCyan", "greensGreenMagenta", "greensBlueYellow", "greensWhiteBlack"),
        colorrange::inks(5, "cyansRedCyan", "cyansGreenMagenta", "cyansBlueYellow", "cyansWhiteBlack"),
        colorrange::inks(6, "bluesRedCyan", "bluesGreenMagenta", "bluesBlueYellow", "bluesWhiteBlack"),
        colorrange::inks(7, "magentasRedCyan", "magentasGreenMagenta", "magentasBlueYellow", "magentasWhiteBlack"),
        colorrange::inks(8, "whitesRedCyan", "whitesGreenMagenta", "whitesBlueYellow", "whitesWhiteBlack"),
        colorrange::inks(9, "neutralsRedCyan", "neutralsGreenMagenta", "neutralsBlueYellow", "neutralsWhiteBlack"),
        colorrange::inks(10, "blacksRedCyan", "blacksGreenMagenta", "blacksBlueYellow", "blacksWhiteBlack"),
        std::array{adjustmentparameter::onOff("relative", "relative"), adjustmentparameter::onOff("preserveLuminosity", "preserveLuminosity")});

    // The amounts, then the range, the mode (back to absolute) and luminosity (back to off), each
    // announced.
    void resetAdjustments() override;

};

// Hue in degrees, saturation and lightness in percent for the six hue ranges and the three tonal
// ranges; no master values: the range list's Master lies below the range's minimum.
class TavSelectiveHSLAdjustment : public TavAdjustmentKind<TavSelectiveHSLAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavSelectiveHSLAdjustment", "selective-hsl", "SelectiveHSL", false,
                                                     "TLSelectiveHSLAdjustmentController", "AdjSelectiveHSL", "TavSelectiveHSLOperation",
                                                     {110, "SelectiveHSL", "Selective HSL..."}};
    static constexpr auto kParameters = adjustmentparameter::joined(std::array{colorrange::chooser(2)}, colorrange::kHSLOfRanges);

    // The 27 values, then the range, each announced.
    void resetAdjustments() override;
};
