#pragma once
// What the effect kinds share in their own parameters: how percentages and angles are shown, and
// how an angle follows a transform of the layer.

#include "platform/TavGeometry.h"

#include <QString>
#include <QTransform>

class TavProperties;
class TavProperty;

namespace effectparameter {

// Shown in percent, stepping by a hundredth.
void showAsPercent(TavProperty& property);
// A size in whole pixels, stepping by one.
void showInPixels(TavProperty& property);
// The direction of the transform's linear part applied to the unit vector at the angle, brought
// into -pi <= angle < pi: a horizontal mirror turns 0 into -pi.
float angleUnderTransform(float angle, const QTransform& transform);
// A size parameter after the layer was resized: times the smaller of the two factors, rounded and
// clamped by the parameter as any value set.
void scaleBySmallerFactor(TavProperties& properties, const QString& key, TavPoint scale);

}  // namespace effectparameter
