/*
 * Registers the filter and adds to its operation the values that are not among the filter's own
 * parameter rows.
 */
#include "engine/filters/blur/TavGaussianBlurFilter.h"

namespace {
const bool tavGaussianBlurFilterRegistered = registerFilterKind<TavGaussianBlurFilter>();
}  // namespace

void TavGaussianBlurFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    // Neither shapes the fast kernel's curve; the shared gaussian reads them.
    operation->setParameterForName(0, QLatin1String(TavGaussianBlurFastOperation::kHardness));
    operation->setParameterForName(1, QStringLiteral("position"));
    // Previewing sends false, which selects the sparse grid and three phases; applying sends true.
    operation->setParameterForName(applying(), QLatin1String(TavKernelParameters::kHighestQuality));
}
