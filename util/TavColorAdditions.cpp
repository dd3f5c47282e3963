#include "util/TavColorAdditions.h"

#include "util/TavImageAdditions.h"

#include <QColorSpace>
#include <QColorTransform>
#include <QRandomGenerator>

#include <algorithm>

namespace color {

TavColor randomColor()
{
    auto component = [] { return double(QRandomGenerator::global()->generate() % 255) / 255.0; };
    const double red = component();
    const double green = component();
    const double blue = component();
    return {red, green, blue, 1};
}

ColorSpaceModel colorSpaceModel(const TavColor&) { return RGB; }
bool canProvideRGBComponents(const TavColor& color) { return colorSpaceModel(color) != CMYK; }
bool canProvideCMYKComponents(const TavColor& color) { return colorSpaceModel(color) == CMYK; }

double luminance(const TavColor& color) { return 0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue(); }
TavColor convertToGrayscale(const TavColor& color) { return TavColor::grey(luminance(color), color.alpha()); }
double minRGB(const TavColor& color) { return std::min({color.red(), color.green(), color.blue()}); }
double maxRGB(const TavColor& color) { return std::max({color.red(), color.green(), color.blue()}); }
double saturation(const TavColor& color) { return maxRGB(color) - minRGB(color); }

std::optional<TavColor> matchToSRGBFromColorSpace(const TavColor& color, const QByteArray& colorSpace)
{
    const QColorSpace target = QColorSpace::fromIccProfile(colorSpace);
    if (!target.isValid()) return std::nullopt;
    const QColor converted = QColorSpace(QColorSpace::SRgb)
                                 .transformationToColorSpace(target)
                                 .map(QColor::fromRgbF(float(color.red()), float(color.green()), float(color.blue()), 1.f));
    return TavColor(converted.redF(), converted.greenF(), converted.blueF(), 1);
}

TavColor colorByAssigningColorSpaceSrgbOutput(const TavColor& color, const QByteArray& colorSpace, bool)
{
    if (colorSpace.isEmpty()) return color;
    QImage pixel(1, 1, QImage::Format_RGBA8888);
    pixel.fill(QColor::fromRgbF(float(color.red()), float(color.green()), float(color.blue()), 1.f));
    const QImage proof = exif::matchSRGBCGImageToCMYKProfileCgImage(colorSpace, pixel);
    // Not a CMYK space: the values stay as they are.
    if (proof.isNull()) return color;
    const QColor printed = proof.pixelColor(0, 0);
    return TavColor(printed.redF(), printed.greenF(), printed.blueF(), color.alpha());
}

TavColor brushPreviewBackgroundColor() { return TavColor::grey(0.1, 1); }
TavColor tavloraDarkerGrayColor() { return TavColor::grey(0.2, 1); }

}  // namespace color
