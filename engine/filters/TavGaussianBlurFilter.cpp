/*
 * Registers the filter class, gives it one node that runs the fast gaussian kernel, and keeps that
 * node's operation in step with two settings. buildProperties declares the radius and the edge
 * mode on top of the base's properties. updateOperationsParameters then copies their current
 * values to the operation returned by filterOperation.
 */
#include "engine/filters/TavGaussianBlurFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavGaussianBlurFastOperation.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavLocalization.h"

namespace {
// The constant exists for its initialiser, which registers the class during static initialisation;
// kClassName, an inline static from the header, is initialised before it.
const bool tavGaussianBlurFilterRegistered = TavFilterable::registerFilterClass<TavGaussianBlurFilter>(TavGaussianBlurFilter::kClassName);
}  // namespace

TavMerger::Ptr TavGaussianBlurFilter::newEmpty() { return Ptr(new TavGaussianBlurFilter); }

void TavGaussianBlurFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Gaussian Blur Node"), &TavOperation2::createAsBase<TavGaussianBlurFastOperation>));
}

void TavGaussianBlurFilter::buildProperties()
{
    TavFilterable::buildProperties();
    blurproperty::addCurvedRadius(*properties(), TavLocalization::tr("Tools", "Radius"));
    blurproperty::addEdgeMode(*properties());
}

void TavGaussianBlurFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    // Without an operation there is nothing to write to; the base update has already run by then.
    if (!operation) return;
    blurproperty::writeRadiusAndEdgeMode(*properties(), *operation);
    // Neither shapes the fast kernel's curve; the shared gaussian reads them.
    operation->setParameterForName(0, QStringLiteral("hardness"));
    operation->setParameterForName(1, QStringLiteral("position"));
    operation->setParameterForName(applying(), QStringLiteral("highestQuality"));
}
