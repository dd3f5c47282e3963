/*
 * Runs the edge detect kernel with constants instead of properties. They are sent anew at each
 * parameter update, under the keys the adjustable filter uses.
 */
#include "engine/filters/sharpen/TavEdgeDetectSimpleFilter.h"

#include "engine/gpu/TavNode3.h"
#include "engine/filters/sharpen/TavEdgeDetectOperation.h"

namespace {
const bool tavEdgeDetectSimpleFilterRegistered = registerFilterKind<TavEdgeDetectSimpleFilter>();
}  // namespace

void TavEdgeDetectSimpleFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    using Kernel = TavEdgeDetectOperation;
    // Values are in the kernel's units: amount 1.0 is a gain of 100 %. With radius 0 the kernel
    // still grows its rectangles by one pixel.
    const std::pair<const char*, QVariant> fixed[] = {{TavKernelParameters::kEdgeMode, 2}, {Kernel::kBlurRadius.key, 0.0}, {Kernel::kThreshold.key, 0},
                                                      {Kernel::kAmount.key, 1.0},           {Kernel::kColorMode.key, 2},  {Kernel::kBlack.key, false}};
    for (const auto& [name, value] : fixed) operation->setParameterForName(value, QLatin1String(name));
}
