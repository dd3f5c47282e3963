/*
 * Wraps addRangedPropertyWithKey in three ready-made shapes that differ in display factor, unit
 * and step.
 */
#include "engine/filters/TavNoiseFilterProperties.h"

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

namespace noiseproperty {

void addPercent(TavProperties& properties, const QString& key, const QString& title, float minimum, float maximum, float defaultValue)
{
    // The limits and the default are given in stored units, not in percent: a range of 0 to 5
    // shows as 0 % to 500 %, and a stored 0.25 as 25 %.
    const auto property = properties.addRangedPropertyWithKey(key, title, minimum, maximum, defaultValue, 100);
    property->setDefaultUnit(TavUnitPercent);
    property->setDisplayUnit(TavUnitPercent);
}

void addWholeNumber(TavProperties& properties, const QString& key, const QString& title, float minimum, float maximum, float defaultValue)
{
    properties.addRangedPropertyWithKey(key, title, minimum, maximum, defaultValue, 1)->setIncrementStep(1);
}

void addSwitch(TavProperties& properties, const QString& key, const QString& title, bool defaultValue)
{
    // The bool becomes 1 or 0 because a switch is stored as a ranged number too.
    properties.addRangedPropertyWithKey(key, title, 0, 1, defaultValue ? 1 : 0, 1);
}

}  // namespace noiseproperty
