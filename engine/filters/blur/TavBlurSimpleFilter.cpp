#include "engine/filters/blur/TavBlurSimpleFilter.h"

#include "engine/gpu/TavNode3.h"
#include "engine/properties/TavProperties.h"

namespace {
const bool tavBlurSimpleFilterRegistered = registerFilterKind<TavBlurSimpleFilter>();
}  // namespace

void TavBlurSimpleFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    // Clamped edges whatever edge mode another blur was last given.
    if (const auto operation = filterOperation()) operation->setParameterForName(2, QLatin1String(TavKernelParameters::kEdgeMode));
}
