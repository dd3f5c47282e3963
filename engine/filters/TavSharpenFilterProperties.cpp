/*
 * Defines the sharpen properties in one place and converts them for the kernel. A filter calls
 * addStrengthAndEdgeMode while building its properties and writeStrengthAndEdgeMode on refresh,
 * which reads the same two keys back.
 */
#include "engine/filters/TavSharpenFilterProperties.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

namespace sharpenproperty {

namespace {
const QString kSharpenStrength = QStringLiteral("strength");
}  // namespace

void addStrengthAndEdgeMode(TavProperties& properties, Controls controls)
{
    const auto strength = properties.addRangedPropertyWithKey(kSharpenStrength, QStringLiteral("Strength"), 1, 100, 50, 1);
    if (controls == Controls::None) {
        // Same key as the windowed version, so the writer works for both.
        properties.addRangedPropertyWithKey(blurproperty::kEdgeMode, QStringLiteral("Edge Mode"), 1, 4, 2, 1);
        return;
    }
    strength->setIncrementStep(1);
    blurproperty::addEdgeMode(properties);
}

void writeStrengthAndEdgeMode(const TavProperties& properties, TavOperation2& operation)
{
    operation.setParameterForName(properties.integerForKey(blurproperty::kEdgeMode), blurproperty::kEdgeMode);
    // Subtracting 1 makes the lowest setting a zero: 1 gives 0, the default 50 gives 0.49 and 100
    // gives 0.99.
    operation.setParameterForName((properties.floatForKey(kSharpenStrength) - 1) / 100, kSharpenStrength);
}

}  // namespace sharpenproperty
