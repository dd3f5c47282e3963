/*
 * Registers the box blur and tells its operation whether this is the full-quality apply or the
 * quick preview.
 */
#include "engine/filters/blur/TavBoxBlurFilter.h"

namespace {
const bool tavBoxBlurFilterRegistered = registerFilterKind<TavBoxBlurFilter>();
}  // namespace

void TavBoxBlurFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    if (const auto operation = filterOperation()) operation->setParameterForName(applying(), QLatin1String(TavKernelParameters::kHighestQuality));
}
