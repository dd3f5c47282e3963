#pragma once
// Pointer shapes drawn at run time (part of the image additions): crosses, dots,
// the brush outline, concentric rings and a direction wedge. The tool framework turns them into
// cursors and places the hot spot. Sizes are in points; the images have the given scale (the
// screen's by default). Angles are radians; a positive angle turns clockwise on screen.

#include "platform/TavColor.h"
#include "util/TavBitmapImage.h"
#include "util/TavImageAdditions.h"

#include <QSizeF>

namespace exif {

// 7 × 7: a black plus sign one point thick.
TavBitmapImage smallCrossCursorImage(double scale = screenScale());
// 19 × 19: four black arms around an empty centre five points wide.
TavBitmapImage bigCrossCursorImage(double scale = screenScale());
// 20 × 20: the big cross in black with a white edge above and left of it.
TavBitmapImage crosshairCursorImage(double scale = screenScale());
// 2 × 2: a black dot.
TavBitmapImage dotCursorImage(double scale = screenScale());
// 3 × 3: a dot of the colour.
TavBitmapImage dotCursorImageWithColor(const TavColor& color, double scale = screenScale());

// The brush outline: a white ring with a black ring inside it, in a square image of side
// ceil(max(w, h) + 4). A size beyond 500 points is shown at 500 (aspect kept) as four fading
// rings instead, which tells that the brush is larger than its outline.
TavBitmapImage circleCursorImageWithSizeAngle(const QSizeF& size, float angle, double scale = screenScale());
// Four fading double rings at a quarter, half, three quarters and all of the size; no limit.
TavBitmapImage concentricCirclesCursorImageWithSizeAngle(const QSizeF& size, float angle, double scale = screenScale());
// 40 × 40: a wedge with its tip at the centre and its base on the bottom edge, pointing up at
// angle 0.
TavBitmapImage triangleCursorImageWithAngle(float angle, double scale = screenScale());

}  // namespace exif
