#include "util/TavColorAdditions.h"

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

TavColor brushPreviewBackgroundColor() { return TavColor::grey(0.1, 1); }
TavColor tavloraDarkerGrayColor() { return TavColor::grey(0.2, 1); }

}  // namespace color
