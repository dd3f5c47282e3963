#pragma once
// Additions to colours over the engine's RGBA colour value, and the application's dark theme: its
// named colours, two grey levels and the two checkerboard patterns. Widgets convert a colour to a
// QColor where they paint (qColor).

#include "platform/TavColor.h"

#include <QBrush>
#include <QByteArray>
#include <QColor>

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

// The colour at the widget edge.
QColor qColor(const TavColor& color);

// The theme; every colour opaque. Note that the "lighter grayer" grey is darker than the darker one.
TavColor tavloraDarkestGrayColor();     // white 0.1: dark rules, unselected check-box rows, popover backgrounds
TavColor tavloraDarkerGrayColor();      // white 0.2: light grey views, label badges
TavColor tavloraDarkGrayColor();        // white 0.35: selected check-box rows
TavColor tavloraLightGrayerColor();     // white 0.15: the option strips of dialog windows
TavColor tavloraGrayLineColor();        // white 0.4
TavColor tavloraLightGrayColor();       // white 0.8: titles, knobs and text of the themed controls
TavColor tavloraLighterGrayColor();     // white 0.9: text of the text fields
TavColor tavloraToolIconColor();        // white 0.7: tool bar icons
TavColor tavloraYellowColor();          // yellow: selected favourite tools and preset items
TavColor tavloraOrangeColor();          // (0.9, 0.45, 0): badges, accented buttons, canvas markers
TavColor tavloraDarkOrangeColor();      // (0.5, 0.25, 0): accented buttons
TavColor tavloraLightCheckersColor1();  // white 1
TavColor tavloraLightCheckersColor2();  // white 0.85
float tavloraCanvasCheckersColor1();    // grey level 0.9
float tavloraCanvasCheckersColor2();    // grey level 0.8
TavColor brushPreviewBackgroundColor(); // white 0.1
TavColor brushPreviewBrushColor();      // white 0.8
TavColor curveAdjustmentLineColor();    // white: the curve of the curve editor
// Checkerboards behind what may be transparent, made once and shared: 4-point squares of the light
// checkers colours, and 8-point squares of the canvas checkers grey levels.
const QBrush& tavloraLightCheckersPattern();
const QBrush& tavloraCanvasCheckersPattern();

}  // namespace color
