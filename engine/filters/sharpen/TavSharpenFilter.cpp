#include "engine/filters/sharpen/TavSharpenFilter.h"

#include "engine/filters/sharpen/TavSharpenFilterProperties.h"

namespace {
// Layers make it by name for their post-sharpen.
const bool tavSharpenFilterRegistered = registerFilterKind<TavSharpenFilter>();
}  // namespace

void TavSharpenFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    if (const auto operation = filterOperation()) sharpenproperty::writeStrength(*properties(), *operation);
}
