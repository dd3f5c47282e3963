/*
 * Computes measures and conversions of colours and supplies the fixed theme values and two
 * checkerboard brushes. RGB and grey profiles are converted by Qt's colour spaces, while a CMYK
 * profile is proofed by passing a one-pixel image through the image additions. The measures and
 * theme colours keep no state; each brush is built on its first request and shared by reference
 * afterwards.
 */
#include "util/TavColorAdditions.h"

#include "util/TavImageAdditions.h"

#include <QColorSpace>
#include <QColorTransform>
#include <QRandomGenerator>

#include <algorithm>
#include <mutex>

namespace color {

TavColor randomColor()
{
    // The remainder runs from 0 to 254, so the largest component is 254 / 255, about 0.996.
    auto component = [] { return double(QRandomGenerator::global()->generate() % 255) / 255.0; };
    const double red = component();
    const double green = component();
    const double blue = component();
    return {red, green, blue, 1};
}

// The answer does not depend on the colour, so the RGB test below is true and the CMYK test false
// for every colour.
ColorSpaceModel colorSpaceModel(const TavColor&) { return RGB; }
bool canProvideRGBComponents(const TavColor& color) { return colorSpaceModel(color) != CMYK; }
bool canProvideCMYKComponents(const TavColor& color) { return colorSpaceModel(color) == CMYK; }

// The weights add up to 1, so a grey keeps its level. The theme's orange (0.9, 0.45, 0) gives
// about 0.533.
double luminance(const TavColor& color) { return 0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue(); }
TavColor convertToGrayscale(const TavColor& color) { return TavColor::grey(luminance(color), color.alpha()); }
double minRGB(const TavColor& color) { return std::min({color.red(), color.green(), color.blue()}); }
double maxRGB(const TavColor& color) { return std::max({color.red(), color.green(), color.blue()}); }
// The plain spread, not divided by the maximum: (0.9, 0.45, 0) gives 0.9, but the darker (0.5,
// 0.25, 0) of the same hue only 0.5.
double saturation(const TavColor& color) { return maxRGB(color) - minRGB(color); }

std::optional<TavColor> matchToSRGBFromColorSpace(const TavColor& color, const QByteArray& colorSpace)
{
    const QColorSpace target = QColorSpace::fromIccProfile(colorSpace);
    // Data that Qt cannot read as a profile ends here as well.
    if (!target.isValid()) return std::nullopt;
    const QColor converted = QColorSpace(QColorSpace::SRgb)
                                 .transformationToColorSpace(target)
                                 .map(QColor::fromRgbF(float(color.red()), float(color.green()), float(color.blue()), 1.f));
    // These numbers are components in the target space; read as sRGB they would mean another
    // colour.
    return TavColor(converted.redF(), converted.greenF(), converted.blueF(), 1);
}

TavColor colorByAssigningColorSpaceSrgbOutput(const TavColor& color, const QByteArray& colorSpace, bool)
{
    if (colorSpace.isEmpty()) return color;
    // The proof works on images, so the colour travels as one opaque pixel and its alpha is put
    // back at the end. Eight bits per channel round the input: 0.45 is stored as 115 / 255, about
    // 0.451.
    QImage pixel(1, 1, QImage::Format_RGBA8888);
    pixel.fill(QColor::fromRgbF(float(color.red()), float(color.green()), float(color.blue()), 1.f));
    const QImage proof = exif::matchSRGBCGImageToCMYKProfileCgImage(colorSpace, pixel);
    // Not a CMYK space: the values stay as they are.
    if (proof.isNull()) return color;
    const QColor printed = proof.pixelColor(0, 0);
    return TavColor(printed.redF(), printed.greenF(), printed.blueF(), color.alpha());
}

QColor qColor(const TavColor& color)
{
    return QColor::fromRgbF(float(color.red()), float(color.green()), float(color.blue()), float(color.alpha()));
}

TavColor tavloraDarkestGrayColor() { return TavColor::grey(0.1, 1); }
TavColor tavloraDarkerGrayColor() { return TavColor::grey(0.2, 1); }
TavColor tavloraDarkGrayColor() { return TavColor::grey(0.35, 1); }
TavColor tavloraLightGrayerColor() { return TavColor::grey(0.15, 1); }
TavColor tavloraGrayLineColor() { return TavColor::grey(0.4, 1); }
TavColor tavloraLightGrayColor() { return TavColor::grey(0.8, 1); }
TavColor tavloraLighterGrayColor() { return TavColor::grey(0.9, 1); }
TavColor tavloraToolIconColor() { return TavColor::grey(0.7, 1); }
TavColor tavloraYellowColor() { return {1, 1, 0, 1}; }
TavColor tavloraOrangeColor() { return {0.9, 0.45, 0, 1}; }
TavColor tavloraDarkOrangeColor() { return {0.5, 0.25, 0, 1}; }
TavColor tavloraLightCheckersColor1() { return TavColor::grey(1.0, 1); }
TavColor tavloraLightCheckersColor2() { return TavColor::grey(0.85, 1); }
// Bare grey levels, which tavloraCanvasCheckersPattern() turns into opaque colours.
float tavloraCanvasCheckersColor1() { return 0.9f; }
float tavloraCanvasCheckersColor2() { return 0.8f; }
TavColor brushPreviewBackgroundColor() { return TavColor::grey(0.1, 1); }
TavColor brushPreviewBrushColor() { return TavColor::grey(0.8, 1); }
TavColor curveAdjustmentLineColor() { return TavColor::white(); }

namespace {
QBrush checkersPattern(double squareSize, const TavColor& color1, const TavColor& color2)
{
    QImage bitmap = exif::imageWithCheckersSizeColor1Color2(squareSize, color1, color2).bitmap();
    // Set on a local QImage, which detaches from the shared data, so the image it came from keeps
    // its own ratio.
    bitmap.setDevicePixelRatio(exif::screenScale());
    return QBrush(bitmap);
}
}  // namespace

const QBrush& tavloraLightCheckersPattern()
{
    static std::once_flag once;
    static QBrush pattern;
    // Callers arriving during the first build wait for it. The screen scale is read in that build
    // only, so a later change of scale does not alter the brush.
    std::call_once(once, [] { pattern = checkersPattern(4, tavloraLightCheckersColor1(), tavloraLightCheckersColor2()); });
    return pattern;
}

const QBrush& tavloraCanvasCheckersPattern()
{
    static std::once_flag once;
    static QBrush pattern;
    std::call_once(once, [] {
        pattern = checkersPattern(8, TavColor::grey(tavloraCanvasCheckersColor1(), 1), TavColor::grey(tavloraCanvasCheckersColor2(), 1));
    });
    return pattern;
}

}  // namespace color
