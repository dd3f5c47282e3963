#include "engine/filters/blur/TavRadialBlurFilter.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
const bool tavRadialBlurFilterRegistered = registerFilterKind<TavRadialBlurFilter>();

// The widest sweep whose arc at the document's far side keeps a tile's source within a GPU
// texture: x = (largest texture − 512) / (2 · longest side), asin(x) up to 45°.
float largestAngle(TavSize document)
{
    constexpr float quarter = std::numbers::pi_v<float> / 4;
    const float side = float(std::max(document.width, document.height));
    if (!(side > 0)) return quarter;
    const float x = float(TavGPUContext::maxTextureSize() - 512) / (2 * side);
    return x < 1 ? std::min(quarter, std::asin(x)) : quarter;
}
}  // namespace

void TavRadialBlurFilter::addPropertiesAfterRows()
{
    const auto angle = properties()->propertyForKey(TavRadialBlurOperation::kAngle);
    const float largest = largestAngle(documentSize());
    if (angle->maximumValue() <= largest) return;
    angle->setMaximumValueQuiet(largest);
    if (angle->defaultValue() > largest) angle->setDefaultValue(largest);
}
