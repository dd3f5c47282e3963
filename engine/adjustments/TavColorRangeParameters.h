#pragma once
// The colour ranges the hue/saturation and selective adjustments work on, by their numbers in the
// "Color Ranges" list: 1 master, 2 reds, 3 yellows, 4 greens, 5 cyans, 6 blues, 7 magentas,
// 8 whites, 9 neutrals, 10 blacks. A range's rows show in the window while its number is chosen.

#include "engine/adjustments/TavAdjustmentParameters.h"

namespace colorrange {

// The panel-only "Range" pop-up over the list, from the first range that can be chosen.
constexpr TavAdjustmentParameter chooser(float first)
{
    return {"range", "Range", first, 10, first, 0, TavParameterConversion::PanelOnly, false, -1, "colorRangesContainer", "Range"};
}

// A hue shift in degrees and a saturation and lightness push in percent, titled with their keys.
constexpr std::array<TavAdjustmentParameter, 3> hsl(int range, const char* hue, const char* saturation, const char* lightness)
{
    return {adjustmentparameter::inGroup(range, adjustmentparameter::degrees(hue)),
            adjustmentparameter::inGroup(range, adjustmentparameter::percent(saturation, saturation)),
            adjustmentparameter::inGroup(range, adjustmentparameter::percent(lightness, lightness))};
}

// The cyan/red, magenta/green, yellow/blue and black/white amounts of a range in percent, titled
// with their keys.
constexpr std::array<TavAdjustmentParameter, 4> inks(int range, const char* redCyan, const char* greenMagenta, const char* blueYellow,
                                                     const char* whiteBlack)
{
    return {adjustmentparameter::inGroup(range, adjustmentparameter::percent(redCyan, redCyan)),
            adjustmentparameter::inGroup(range, adjustmentparameter::percent(greenMagenta, greenMagenta)),
            adjustmentparameter::inGroup(range, adjustmentparameter::percent(blueYellow, blueYellow)),
            adjustmentparameter::inGroup(range, adjustmentparameter::percent(whiteBlack, whiteBlack))};
}

// Hue, saturation and lightness of the six hue ranges and the three tonal ranges, reds to blacks.
constexpr auto kHSLOfRanges = adjustmentparameter::joined(
    hsl(2, "redsHue", "redsSaturation", "redsLightness"), hsl(3, "yellowsHue", "yellowsSaturation", "yellowsLightness"),
    hsl(4, "greensHue", "greensSaturation", "greensLightness"), hsl(5, "cyansHue", "cyansSaturation", "cyansLightness"),
    hsl(6, "bluesHue", "bluesSaturation", "bluesLightness"), hsl(7, "magentasHue", "magentasSaturation", "magentasLightness"),
    hsl(8, "whitesHue", "whitesSaturation", "whitesLightness"), hsl(9, "neutralsHue", "neutralsSaturation", "neutralsLightness"),
    hsl(10, "blacksHue", "blacksSaturation", "blacksLightness"));

}  // namespace colorrange
