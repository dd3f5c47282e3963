/*
 * Registers the zoom blur filter kind and, once the base class has updated the kernel's
 * parameters, sends the kernel twice the radius property.
 */
#include "engine/filters/blur/TavZoomBlurFilter.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/properties/TavProperties.h"

namespace {
const bool tavZoomBlurFilterRegistered = registerFilterKind<TavZoomBlurFilter>();
}  // namespace

void TavZoomBlurFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    if (const auto operation = filterOperation()) operation->setParameterForName(2 * properties()->floatForKey(kRadius), kRadius);
}
