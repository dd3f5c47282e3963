/*
 * Registers the twirl filter and tells its operation, with each parameter update, whether the
 * filter is applying.
 */
#include "engine/filters/distort/TavTwirlFilter.h"

namespace {
const bool tavTwirlFilterRegistered = registerFilterKind<TavTwirlFilter>();
}  // namespace

void TavTwirlFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    // Sent when false too, so the flag does not outlast the applying.
    if (const auto operation = filterOperation()) operation->setParameterForName(applying(), QLatin1String(TavKernelParameters::kHighestQuality));
}
