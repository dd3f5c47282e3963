/*
 * Runs the same sharpen kernel as the windowed filter, but with no controls to change its
 * settings. The properties still exist because the shared writer reads strength and edge mode from
 * them. With the defaults untouched, the kernel receives strength 0.49 and edge mode 2.
 */
#include "engine/filters/TavSharpenSimpleFilter.h"

#include "engine/filters/TavSharpenFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavSharpenOperation.h"

namespace {
const bool tavSharpenSimpleFilterRegistered =
    TavFilterable::registerFilterClass<TavSharpenSimpleFilter>(TavSharpenSimpleFilter::kClassName);
}  // namespace

TavMerger::Ptr TavSharpenSimpleFilter::newEmpty()
{
    return Ptr(new TavSharpenSimpleFilter);
}

void TavSharpenSimpleFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Sharpen Node"), &TavOperation2::createAsBase<TavSharpenOperation>));
}

void TavSharpenSimpleFilter::buildProperties()
{
    TavFilterable::buildProperties();
    // Controls::None still adds both properties, and leaves out just the window's increment step
    // and list.
    sharpenproperty::addStrengthAndEdgeMode(*properties(), sharpenproperty::Controls::None);
}

void TavSharpenSimpleFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    // The shared writer does the strength conversion, so it mustn't be repeated here.
    if (const auto operation = filterOperation()) sharpenproperty::writeStrengthAndEdgeMode(*properties(), *operation);
}
