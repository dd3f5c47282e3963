/*
 * Maps layered-document channel descriptions to pixel format numbers in two independent steps that
 * keep no state. The first picks a helper by colour mode and falls back to 5 when mode, channel
 * count or depth has no format of its own. The second starts from a known format and widens it
 * through a table.
 */
#include "engine/storage/TavPhotoshopFormats.h"

namespace {

int64_t rgbFormat(int channels, int depth, bool alpha)
{
    // Any depth other than 16 or 32 takes the 8-bit format.
    const int64_t opaque = depth == 16 ? 14 : depth == 32 ? 13 : 10;
    const int64_t withAlpha = depth == 16 ? 7 : depth == 32 ? 15 : 5;
    if (channels < 3) return 5;
    if (channels == 3) return opaque;
    return alpha ? withAlpha : opaque;
}

// No alpha flag comes in: the channel count alone decides, so two channels at depth 8 give 9.
int64_t greyFormat(int channels, int depth)
{
    if (channels == 1) return depth == 16 ? 3 : depth == 32 ? 17 : 1;
    if (channels == 2) return depth == 16 ? 16 : depth == 32 ? 18 : 9;
    return 5;
}

int64_t cmykFormat(int channels, int depth, bool alpha)
{
    if (depth == 32 || channels < 4) return 5;
    if (channels == 4) return depth == 16 ? 19 : 11;
    // The 16-bit formats sit 8 above the 8-bit ones and the alpha variants 1 above the opaque:
    // 16-bit with alpha gives 11 + 8 + 1 = 20.
    return 11 + (depth == 16 ? 8 : 0) + (alpha ? 1 : 0);
}

}  // namespace

int64_t TavPhotoshopFormats::formatFromColorModelAndNumberOfChannelsAndDepthAndAlpha(unsigned colorModel,
                                                                                     int channels, int depth,
                                                                                     bool alpha)
{
    switch (colorModel) {
    case 1: return greyFormat(channels, depth);
    case 3: return rgbFormat(channels, depth, alpha);
    case 4: return cmykFormat(channels, depth, alpha);
    default: return 5;
    }
}

int64_t TavPhotoshopFormats::fixedFormatWithSrcFormatAndChannelsAndAlpha(int64_t format, int channels, bool alpha)
{
    if (!alpha) return format;
    struct Widening {
        int64_t from;
        int channels;
        int64_t to;
    };
    static constexpr Widening kWidenings[] = {{1, 2, 9},   {3, 2, 16},  {17, 2, 18}, {10, 4, 5},
                                              {14, 4, 7},  {13, 4, 15}, {11, 5, 12}, {19, 5, 20}};
    // Both format and count must match: 10 with 4 channels becomes 5, with 5 channels it stays 10.
    for (const Widening& w : kWidenings)
        if (w.from == format && w.channels == channels) return w.to;
    return format;
}
