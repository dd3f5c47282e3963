/*
 * Leaves the stored radians as they are and sets only the conversion, step, units and decimals.
 */
#include "engine/properties/TavPropertyDisplay.h"

#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

namespace propertydisplay {

void showAsDegrees(TavProperty& property)
{
    // 180 / pi, so a stored 1.5708 shows as 90.
    property.setConversionFactor(57.29578f);
    property.setIncrementStep(0.017453292f);
    property.setDefaultUnit(TavUnitDegrees);
    property.setDisplayUnit(TavUnitDegrees);
    property.setPxUnitDecimalPlaces(2);
    property.setUnitProcessor(TavUnitProcessor::createWithType(0));
}

}  // namespace propertydisplay
