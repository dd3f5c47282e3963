/*
 * Registers the surface blur filter kind and tells its kernel, at each parameter update, to use
 * highest quality only while applying.
 */
#include "engine/filters/blur/TavSurfaceBlurFilter.h"

namespace {
const bool tavSurfaceBlurFilterRegistered = registerFilterKind<TavSurfaceBlurFilter>();
}  // namespace

void TavSurfaceBlurFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    if (const auto operation = filterOperation()) operation->setParameterForName(applying(), QLatin1String(TavKernelParameters::kHighestQuality));
}
