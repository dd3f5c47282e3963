#pragma once
// Additions to colours over the engine's RGBA colour value,
// plus the two theme colours the engine's images use.

#include "platform/TavColor.h"

#include <QByteArray>

#include <optional>

namespace color {

// Colour-space models; the engine's colours are RGB.
enum ColorSpaceModel { Monochrome = 0, RGB = 1, CMYK = 2 };

// Red, green and blue each an independent random integer modulo 255 divided by 255 (never 1), alpha 1.
TavColor randomColor();
ColorSpaceModel colorSpaceModel(const TavColor& color);
bool canProvideRGBComponents(const TavColor& color);
bool canProvideCMYKComponents(const TavColor& color);
// 0.299 red + 0.587 green + 0.114 blue.
double luminance(const TavColor& color);
// A grey of the luminance with the same alpha.
TavColor convertToGrayscale(const TavColor& color);
double minRGB(const TavColor& color);
double maxRGB(const TavColor& color);
// maxRGB - minRGB.
double saturation(const TavColor& color);

// The colour's red, green and blue taken as sRGB with alpha 1, converted into the RGB or grey
// space given as ICC data; nothing for a space that cannot hold the result here (CMYK).
std::optional<TavColor> matchToSRGBFromColorSpace(const TavColor& color, const QByteArray& colorSpace);
// No space: the colour itself; a CMYK space: how the colour prints, seen in sRGB (alpha kept);
// another space: the same values (assignment, no conversion).
TavColor colorByAssigningColorSpaceSrgbOutput(const TavColor& color, const QByteArray& colorSpace, bool srgbOutput);

// White 0.1: the background of brush previews.
TavColor brushPreviewBackgroundColor();
// White 0.2, alpha 1: the background of label badges.
TavColor tavloraDarkerGrayColor();

}  // namespace color
