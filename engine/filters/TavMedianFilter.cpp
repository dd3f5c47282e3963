#include "engine/filters/TavMedianFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavMedianOperation.h"
#include "engine/properties/TavProperties.h"

namespace {
const bool tavMedianFilterRegistered = TavFilterable::registerFilterClass<TavMedianFilter>(TavMedianFilter::kClassName);
}  // namespace

TavMerger::Ptr TavMedianFilter::newEmpty() { return Ptr(new TavMedianFilter); }

void TavMedianFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Median Node"), &TavOperation2::createAsBase<TavMedianOperation>));
}

void TavMedianFilter::buildProperties()
{
    TavFilterable::buildProperties();
    blurproperty::addRadius(*properties(), QStringLiteral("Radius"), 1, 100, 3, 0);
    blurproperty::addEdgeMode(*properties());
}

void TavMedianFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    if (const auto operation = filterOperation()) blurproperty::writeRadiusAndEdgeMode(*properties(), *operation);
}
