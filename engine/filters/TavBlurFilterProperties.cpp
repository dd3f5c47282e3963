/*
 * Builds the ranged properties of the blur filters and copies two of them to a kernel. The add
 * functions stack: addCurvedRadius calls addRadius, which calls addPixelLength, and each step
 * fixes more of the arguments. A filter adds its properties first; writeRadiusAndEdgeMode later
 * reads the radius and edge mode back by key, so both must be in the set by then.
 */
#include "engine/filters/TavBlurFilterProperties.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/properties/TavCurvature.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

namespace blurproperty {

std::shared_ptr<TavProperty> addPixelLength(TavProperties& properties, const QString& key, const QString& title, float minimum,
                                            float maximum, float defaultValue, int decimals)
{
    auto radius = properties.addRangedPropertyWithKey(key, title, minimum, maximum, defaultValue, 1);
    radius->setIncrementStep(1);
    radius->setUnitProcessor(TavUnitProcessor::createWithType(1));
    radius->setDefaultUnit(TavUnitPixels);
    radius->setDisplayUnit(TavUnitPixels);
    radius->setPxUnitDecimalPlaces(decimals);
    return radius;
}

std::shared_ptr<TavProperty> addRadius(TavProperties& properties, const QString& title, float minimum, float maximum, float defaultValue,
                                       int decimals)
{
    return addPixelLength(properties, kRadius, title, minimum, maximum, defaultValue, decimals);
}

std::shared_ptr<TavProperty> addCurvedRadius(TavProperties& properties, const QString& title, float defaultValue)
{
    auto radius = addRadius(properties, title, 0.1f, 500, defaultValue, 1);
    // The curve takes its limits from the finished property, so a change to the range passed above
    // reaches the curve as well.
    radius->setCurvature(TavCurvature::createWithTypeWithMinWithMax(TavCurvature::BlurRadius, radius->minimumValue(), radius->maximumValue()));
    return radius;
}

void addPercentAmount(TavProperties& properties, float minimum, float maximum)
{
    // The stored value stays a fraction: 0.25 is shown as 25 %, and readers of the key get 0.25.
    const auto amount = properties.addRangedPropertyWithKey(kAmount, QStringLiteral("Amount"), minimum, maximum, 1, 100);
    amount->setDefaultUnit(TavUnitPercent);
    amount->setDisplayUnit(TavUnitPercent);
}

void addEdgeMode(TavProperties& properties, float defaultMode)
{
    // The mode is a float because ranged properties hold floats; the step of 1 and the integer
    // read in writeRadiusAndEdgeMode treat it as a whole number.
    const auto edgeMode = properties.addRangedPropertyWithKey(kEdgeMode, QStringLiteral("Edge Mode"), 1, 4, defaultMode, 1);
    edgeMode->setIncrementStep(1);
    edgeMode->setDataObj(TavOptionLists::containerWithName(QStringLiteral("edgeModesContainer")));
}

void writeRadiusAndEdgeMode(const TavProperties& properties, TavOperation2& operation)
{
    // The property key doubles as the kernel's parameter name, so renaming a key also changes what
    // the kernel must look up.
    operation.setParameterForName(properties.integerForKey(kEdgeMode), kEdgeMode);
    operation.setParameterForName(properties.floatForKey(kRadius), kRadius);
}

}  // namespace blurproperty
