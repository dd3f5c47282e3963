#pragma once
// The eyedropper's loupe: a round cursor picture 126 x 126 points centred on the pointer. Its
// upper half shows the sampled colour, its lower half the colour the tool holds, and its middle
// either the pixels around the pointer magnified (sharp squares, turned and mirrored as the canvas
// shows them, the centre pixel framed) or a thin crosshair. A transparent sample shows the
// crosshair alone. Drawn in points with a top-left origin at the given screen scale.

#include "platform/TavColor.h"
#include "util/TavBitmapImage.h"

#include <QByteArray>
#include <QList>
#include <QRectF>

#include <array>
#include <optional>

class TavEyedropperLoupe {
public:
    static constexpr double kSide = 126;
    static constexpr double kCentre = kSide / 2;

    struct View {
        // Device pixels per point.
        double scale = 1;
        // The canvas's rotation in radians, and whether it is mirrored.
        float angle = 0;
        bool mirror = false;
        // The magnified pixels; off shows the two-colour ring instead.
        bool zoomed = true;
        // The ICC data of the picture's colour space; empty for sRGB.
        QByteArray colorSpace;
    };

    // Null when there is neither a sample nor an area. The area is m x m colours row by row.
    static TavBitmapImage imageWithColorAreaToolColor(const std::optional<TavColor>& sample, const QList<TavColor>& area,
                                                      const TavColor& toolColor, const View& view);
    // The four bars of the crosshair around the centre: left, right, top, bottom.
    static std::array<QRectF, 4> crosshairBars();
};
