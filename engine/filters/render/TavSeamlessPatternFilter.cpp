/*
 * Hands the kernel the layer's full rectangle and the two parameters that differ between preview
 * and apply. A switch between the two can change the iterations, which makes the kernel compute
 * its target again.
 */
#include "engine/filters/render/TavSeamlessPatternFilter.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/filters/render/TavSeamlessPatternOperation.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/properties/TavProperties.h"

namespace {
const bool tavSeamlessPatternFilterRegistered = registerFilterKind<TavSeamlessPatternFilter>();
}  // namespace

TavRect TavSeamlessPatternFilter::plainBufferRect() const
{
    const auto layer = merger();
    return layer ? layer->rectInDocumentSpace() : TavRect::null();
}

void TavSeamlessPatternFilter::updateOperationsParameters()
{
    // The base goes first, so that the two values below are the last ones set.
    TavFilterKind::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    using Kernel = TavSeamlessPatternOperation;
    const TavProperties& set = *properties();
    operation->setParameterForName(applying() ? set.integerForKey(Kernel::kIterations) : kPreviewIterations, Kernel::kIterations);
    operation->setParameterForName(!applying() && set.boolForKey(Kernel::kOffsetPreview), Kernel::kOffsetPreview);
}
