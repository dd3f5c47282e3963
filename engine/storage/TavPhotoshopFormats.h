#pragma once
// Pixel formats of layered-document channel data: which format a colour mode, channel count,
// depth and alpha flag give, and how a layer with one channel more than its mode widens it.

#include <cstdint>

class TavPhotoshopFormats {
public:
    // Colour modes: 1 grey, 3 RGB, 4 CMYK; any other mode gives 5.
    static int64_t formatFromColorModelAndNumberOfChannelsAndDepthAndAlpha(unsigned colorModel, int channels,
                                                                             int depth, bool alpha);
    // With alpha, a format given one channel more than it has becomes its alpha variant (1 → 9,
    // 3 → 16, 17 → 18, 10 → 5, 14 → 7, 13 → 15, 11 → 12, 19 → 20); anything else is unchanged.
    static int64_t fixedFormatWithSrcFormatAndChannelsAndAlpha(int64_t format, int channels, bool alpha);
};
