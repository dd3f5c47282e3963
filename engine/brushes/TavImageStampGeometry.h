#pragma once
// Where an image tip's picture lands in its rendering: the drawn size for a target size and
// squeeze, the half-pixel fixes that keep an odd picture's centre pixel on the rendering's centre
// pixel, and the transparent margin of a magnified picture, which fades it out over the margin
// and is half cropped afterwards.

#include "platform/TavGeometry.h"

struct TavImageStampGeometry {
    int drawnWidth = 1;    // Wd, after the half-pixel fix
    int drawnHeight = 1;   // Hd, after the half-pixel fix
    bool fixHorizontal = false;
    bool fixVertical = false;
    bool hasMargin = false;
    int margin = 0;        // k: added on every side of the destination
    int cropInset = 0;     // trimmed off every side afterwards

    // For a picture of pictureWidth x pictureHeight drawn at the target size (the longer side)
    // squeezed vertically; a margin only when the picture is enlarged and borders are allowed.
    static TavImageStampGeometry forPicture(int pictureWidth, int pictureHeight, int targetSize, float squeeze, bool allowBorder);

    TavSize destinationSize() const { return TavSize(drawnWidth + 2 * margin, drawnHeight + 2 * margin); }
    TavPoint fixHalf() const { return TavPoint(fixHorizontal ? 1 : 0, fixVertical ? 1 : 0); }
};
