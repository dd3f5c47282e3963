/*
 * Runs the 3 x 3 blur kernel as a filter with a single node, and writes a constant edge mode at
 * each parameter update because it builds no property to read one from.
 */
#include "engine/filters/TavBlurSimpleFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/Tav1pxBlurOperation.h"
#include "engine/properties/TavProperties.h"

namespace {
// The initialiser does the registering while static objects are set up, so this file has to be
// linked in for the class to be found by name.
const bool tavBlurSimpleFilterRegistered = TavFilterable::registerFilterClass<TavBlurSimpleFilter>(TavBlurSimpleFilter::kClassName);
}  // namespace

TavMerger::Ptr TavBlurSimpleFilter::newEmpty() { return Ptr(new TavBlurSimpleFilter); }

void TavBlurSimpleFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Simple Blur Node"), &TavOperation2::createAsBase<Tav1pxBlurOperation>));
}

void TavBlurSimpleFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    // Clamped edges whatever edge mode another blur was last given.
    if (const auto operation = filterOperation()) operation->setParameterForName(2, blurproperty::kEdgeMode);
}
