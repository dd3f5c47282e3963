/*
 * Applies shared unit, step and slider conventions to properties made elsewhere, and adds the two
 * parameters common to the tips; it keeps no state of its own.
 */
#include "engine/brushes/TavBrushPropertyKinds.h"

#include "engine/properties/TavCurvature.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavPropertyDisplay.h"
#include "engine/properties/TavUnitProcessor.h"

#include <cmath>

namespace brushproperty {

void makePercent(TavProperty& property)
{
    property.setDefaultUnit(TavUnitPercent);
    property.setDisplayUnit(TavUnitPercent);
}

void makePixels(TavProperty& property)
{
    property.setIncrementStep(1);
    property.setConversionFactor(1);
    property.setDefaultUnit(TavUnitPixels);
    property.setDisplayUnit(TavUnitPixels);
    // Processor type 1 is only the starting point: the brush table swaps in type 0 afterwards for
    // rows that do not ask for length units.
    property.setUnitProcessor(TavUnitProcessor::createWithType(1));
}

void makeBrushSizeCurvature(TavProperty& property)
{
    // The limits are read at this moment, so the property's range has to be set before the call.
    property.setCurvature(TavCurvature::createWithTypeWithMinWithMax(TavCurvature::BrushSize, property.minimumValue(),
                                                                     property.maximumValue()));
}

void addSqueezeAndAngle(TavProperties& properties)
{
    makePercent(*properties.addRangedPropertyWithKey(QStringLiteral("squeeze"), QStringLiteral("Squeeze"), 0, 1, 1, 100));
    propertydisplay::showAsDegrees(*properties.addRangedPropertyWithKey(QStringLiteral("angle"), QStringLiteral("Angle"), float(-M_PI), float(M_PI), 0, 1));
}

}  // namespace brushproperty
