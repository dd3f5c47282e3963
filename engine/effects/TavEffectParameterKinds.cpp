#include "engine/effects/TavEffectParameterKinds.h"

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace effectparameter {

void showAsPercent(TavProperty& property)
{
    property.setIncrementStep(0.01f);
    property.setDefaultUnit(TavUnitPercent);
    property.setDisplayUnit(TavUnitPercent);
}

void showInPixels(TavProperty& property)
{
    property.setIncrementStep(1);
    property.setDefaultUnit(TavUnitPixels);
    property.setDisplayUnit(TavUnitPixels);
}

float angleUnderTransform(float angle, const QTransform& transform)
{
    // The linear part alone: a move of the layer turns nothing.
    const double x = std::cos(double(angle));
    const double y = std::sin(double(angle));
    const double turned = std::atan2(transform.m12() * x + transform.m22() * y, transform.m11() * x + transform.m21() * y);
    // atan2 answers in (-pi, pi]; the half turn itself is kept as -pi.
    return float(turned >= std::numbers::pi ? turned - 2 * std::numbers::pi : turned);
}

void scaleBySmallerFactor(TavProperties& properties, const QString& key, TavPoint scale)
{
    properties.setFloatForKey(properties.floatForKey(key) * float(std::min(scale.x, scale.y)), key);
}

}  // namespace effectparameter
