/*
 * Converts the user's strength to the kernel's scale.
 */
#include "engine/filters/sharpen/TavSharpenFilterProperties.h"

#include "engine/filters/sharpen/TavSharpenOperation.h"
#include "engine/properties/TavProperties.h"

namespace sharpenproperty {

void writeStrength(const TavProperties& properties, TavOperation2& operation)
{
    // Strength 1 becomes 0, 51 becomes 0.5 and 100 becomes 0.99.
    operation.setParameterForName((properties.floatForKey(TavSharpenOperation::kStrength) - 1) / 100, TavSharpenOperation::kStrength);
}

}  // namespace sharpenproperty
