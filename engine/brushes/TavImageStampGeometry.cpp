#include "engine/brushes/TavImageStampGeometry.h"

#include "engine/brushes/TavStamp.h"

#include <algorithm>
#include <cmath>

TavImageStampGeometry TavImageStampGeometry::forPicture(int pictureWidth, int pictureHeight, int targetSize, float squeeze, bool allowBorder)
{
    TavImageStampGeometry g;
    const double aspect = double(pictureWidth) / double(pictureHeight);
    const double s = targetSize;
    const double width = pictureWidth > pictureHeight ? s : s * aspect;
    const double height = pictureWidth > pictureHeight ? s / aspect : s;
    g.drawnWidth = std::max(1, int(std::round(width)));
    g.drawnHeight = std::max(1, int(std::round(double(squeeze) * height)));
    if (pictureWidth % 2 == 1 && g.drawnWidth % 2 == 0) {
        ++g.drawnWidth;
        g.fixHorizontal = true;
    }
    if (pictureHeight % 2 == 1 && g.drawnHeight % 2 == 0) {
        ++g.drawnHeight;
        g.fixVertical = true;
    }
    const double magnification = double(g.drawnWidth) / double(pictureWidth);
    if (magnification > 1 && allowBorder) {
        g.hasMargin = true;
        // A half-pixel fix can take the drawn side past the largest rendering; the margin then
        // is none rather than negative, which would shrink the destination off centre.
        g.margin = std::max(0, std::min(int(std::ceil(magnification - 1)),
                                        TavStamp::kMaxRenderedSize - std::max(g.drawnWidth, g.drawnHeight)));
        g.cropInset = g.margin / 2;
    }
    return g;
}
