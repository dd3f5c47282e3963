/*
 * Registers the offset filter and narrows the range of its two shift properties to what the GPU's
 * texture size allows.
 */
#include "engine/filters/distort/TavOffsetFilter.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

#include <cmath>

namespace {
const bool tavOffsetFilterRegistered = registerFilterKind<TavOffsetFilter>();
}  // namespace

// A maximum texture size of 16384 gives 15852.
int TavOffsetFilter::largestOffset() { return int(std::trunc(float(TavGPUContext::maxTextureSize()) - 512 - 20)); }

void TavOffsetFilter::addPropertiesAfterRows()
{
    const float largest = float(largestOffset());
    for (const TavFilterParameter& row : {TavOffsetOperation::kOffsetX, TavOffsetOperation::kOffsetY}) {
        const auto shift = properties()->propertyForKey(row);
        // Only a range that is too wide is narrowed: with a limit of 15852, a maximum of 4000
        // stays and one of 20000 becomes 15852.
        if (shift->maximumValue() <= largest) continue;
        shift->setMinimumValue(-largest);
        shift->setMaximumValueQuiet(largest);
    }
}
