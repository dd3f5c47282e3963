/*
 * Registers the one-shot sharpen. kStrength is Unsent, so writeStrength follows the base update;
 * by the header's formula, 50 goes as 0.49.
 */
#include "engine/filters/sharpen/TavSharpenSimpleFilter.h"

#include "engine/filters/sharpen/TavSharpenFilterProperties.h"

namespace {
const bool tavSharpenSimpleFilterRegistered = registerFilterKind<TavSharpenSimpleFilter>();
}  // namespace

void TavSharpenSimpleFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    if (const auto operation = filterOperation()) sharpenproperty::writeStrength(*properties(), *operation);
}
