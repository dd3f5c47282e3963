#include "engine/filters/TavBumpmapFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/kernels/TavBumpmapOperation.h"

namespace {
const bool tavBumpmapFilterRegistered = TavFilterable::registerFilterClass<TavBumpmapFilter>(TavBumpmapFilter::kClassName);
}  // namespace

TavMerger::Ptr TavBumpmapFilter::newEmpty() { return Ptr(new TavBumpmapFilter); }

QString TavBumpmapFilter::description() const { return nameWithKey("Bumpmap"); }

void TavBumpmapFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addReliefNode(&TavOperation2::createAsBase<TavBumpmapOperation>);
}

void TavBumpmapFilter::buildProperties()
{
    TavFilterable::buildProperties();
    addAngleHeightAmount();
    blurproperty::addEdgeMode(*properties());
}

void TavBumpmapFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    if (const auto operation = filterOperation()) writeReliefParameters(*operation);
}
