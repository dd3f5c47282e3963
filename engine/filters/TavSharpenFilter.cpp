/*
 * Sharpens through one kernel node whose settings come from the window's controls. Both the
 * properties and the values written to the kernel go through the sharpenproperty helpers, which
 * keeps this filter in step with the one applied at once. Registration uses the layer code's own
 * constant as the name, so lookups by that constant find this class.
 */
#include "engine/filters/TavSharpenFilter.h"

#include "engine/filters/TavSharpenFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavSharpenOperation.h"
#include "engine/layers/TavLayerFilters.h"

namespace {
// Layers make it by name for their post-sharpen.
const bool tavSharpenFilterRegistered = TavFilterable::registerFilterClass<TavSharpenFilter>(TavLayerFilters::kSharpen);
}  // namespace

// The constructor is protected, so outside code creates the filter through here.
TavMerger::Ptr TavSharpenFilter::newEmpty()
{
    return Ptr(new TavSharpenFilter);
}

void TavSharpenFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Sharpen Node"), &TavOperation2::createAsBase<TavSharpenOperation>));
}

void TavSharpenFilter::buildProperties()
{
    TavFilterable::buildProperties();
    sharpenproperty::addStrengthAndEdgeMode(*properties(), sharpenproperty::Controls::Window);
}

void TavSharpenFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    // Runs after the base's refresh, and does nothing while there is no operation.
    if (const auto operation = filterOperation()) sharpenproperty::writeStrengthAndEdgeMode(*properties(), *operation);
}
