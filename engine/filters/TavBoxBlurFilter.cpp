/*
 * Sets up a box blur with a single node and feeds it from the shared blur properties.
 * buildProperties puts the radius and edge mode into the set, and each parameter update copies
 * them to the operation together with the quality flag.
 */
#include "engine/filters/TavBoxBlurFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavBoxBlurFastOperation.h"
#include "engine/properties/TavProperties.h"

namespace {
const bool tavBoxBlurFilterRegistered = TavFilterable::registerFilterClass<TavBoxBlurFilter>(TavBoxBlurFilter::kClassName);
}  // namespace

TavMerger::Ptr TavBoxBlurFilter::newEmpty() { return Ptr(new TavBoxBlurFilter); }

void TavBoxBlurFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Box Blur Node"), &TavOperation2::createAsBase<TavBoxBlurFastOperation>));
}

void TavBoxBlurFilter::buildProperties()
{
    // The base class goes first: properties() is dereferenced right after it, so the set must
    // exist by then.
    TavFilterable::buildProperties();
    blurproperty::addCurvedRadius(*properties(), QStringLiteral("Radius"));
    blurproperty::addEdgeMode(*properties());
}

void TavBoxBlurFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    blurproperty::writeRadiusAndEdgeMode(*properties(), *operation);
    // Rewritten at each update because the same node serves both uses: false while previewing,
    // true while applying.
    operation->setParameterForName(applying(), QStringLiteral("highestQuality"));
}
