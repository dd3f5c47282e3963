#include "engine/filters/stylize/TavBloomFilter.h"

#include "engine/properties/TavProperties.h"

namespace {
const bool tavBloomFilterRegistered = registerFilterKind<TavBloomFilter>();

// The blending and threshold modes the filter fixes: add, and colours scaled by their lightness
// above the threshold.
constexpr int kAddBlending = 3;
constexpr int kColorScaledByLightness = 2;
}  // namespace

void TavBloomFilter::updateOperationsParameters()
{
    // The base's update is skipped on purpose: the merge nodes read an absent "inputAlpha" as 1.
    const auto operation = filterOperation();
    if (!operation) return;
    filterparameter::writeValues(*properties(), parameters(), *operation);
    operation->setParameterForName(kAddBlending, QLatin1String(TavBloomOperation::kBlending));
    operation->setParameterForName(kColorScaledByLightness, QLatin1String(TavBloomOperation::kColorMode));
    operation->setParameterForName(applying(), QLatin1String(TavKernelParameters::kHighestQuality));
}
