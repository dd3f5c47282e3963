/*
 * Builds the angle and check box properties that stylize filters add to their own sets. Filters
 * read the values back under the same key.
 */
#include "engine/filters/TavStylizeFilterProperties.h"

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <numbers>

namespace stylizeproperty {

void addAngle(TavProperties& properties, float defaultValue, int decimals)
{
    const float pi = std::numbers::pi_v<float>;
    // Limits and default are radians; the factor 180 / π is for display, so a stored π / 2 shows
    // as 90°.
    const auto angle = properties.addRangedPropertyWithKey(kAngle, QStringLiteral("Angle"), -pi, pi, defaultValue, 180 / pi);
    angle->setUnitProcessor(TavUnitProcessor::createWithType(0));
    angle->setDefaultUnit(TavUnitDegrees);
    angle->setDisplayUnit(TavUnitDegrees);
    angle->setIncrementStep(pi / 180);
    angle->setPxUnitDecimalPlaces(decimals);
}

void addCheckBox(TavProperties& properties, const QString& key, const QString& title)
{
    // A plain 0 to 1 number, so it can be read back as a bool.
    properties.addRangedPropertyWithKey(key, title, 0, 1, 0, 1);
}

}  // namespace stylizeproperty
