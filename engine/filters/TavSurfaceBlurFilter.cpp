/*
 * Blurs with the surface blur kernel, steered by a radius, a threshold and an edge mode. The
 * shared blur helpers define and write the radius and edge mode, while this filter handles the
 * threshold itself. Each refresh also tells the kernel whether the filter is being applied.
 */
#include "engine/filters/TavSurfaceBlurFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavSurfaceBlurOperation.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

namespace {
const bool tavSurfaceBlurFilterRegistered = TavFilterable::registerFilterClass<TavSurfaceBlurFilter>(TavSurfaceBlurFilter::kClassName);
}  // namespace

TavMerger::Ptr TavSurfaceBlurFilter::newEmpty() { return Ptr(new TavSurfaceBlurFilter); }

void TavSurfaceBlurFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Surface Blur Node"), &TavOperation2::createAsBase<TavSurfaceBlurOperation>));
}

namespace {
const QString kThreshold = QStringLiteral("threshold");
}  // namespace

void TavSurfaceBlurFilter::buildProperties()
{
    TavFilterable::buildProperties();
    // Radius from 1 to 100, starting at 15.
    blurproperty::addRadius(*properties(), QStringLiteral("Radius"), 1, 100, 15, 0);
    // Steps by whole numbers because the refresh reads it as an integer.
    properties()->addRangedPropertyWithKey(kThreshold, QStringLiteral("Threshold"), 2, 255, 50, 1)->setIncrementStep(1);
    blurproperty::addEdgeMode(*properties());
}

void TavSurfaceBlurFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    // Without an operation there is nothing to write to, and the property set isn't touched.
    if (!operation) return;
    blurproperty::writeRadiusAndEdgeMode(*properties(), *operation);
    operation->setParameterForName(properties()->integerForKey(kThreshold), kThreshold);
    // False in the preview, which selects the coarser sampling.
    operation->setParameterForName(applying(), QStringLiteral("highestQuality"));
}
