#include "engine/filters/TavHighPassFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavHighPassOperation.h"
#include "engine/properties/TavProperties.h"

namespace {
const bool tavHighPassFilterRegistered = TavFilterable::registerFilterClass<TavHighPassFilter>(TavHighPassFilter::kClassName);
}  // namespace

TavMerger::Ptr TavHighPassFilter::newEmpty() { return Ptr(new TavHighPassFilter); }

void TavHighPassFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("HighPass Node"), &TavOperation2::createAsBase<TavHighPassOperation>));
}

void TavHighPassFilter::buildProperties()
{
    TavFilterable::buildProperties();
    blurproperty::addCurvedRadius(*properties(), QStringLiteral("Radius"));
    blurproperty::addPercentAmount(*properties(), 0.01f, 2);
}

void TavHighPassFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    operation->setParameterForName(properties()->floatForKey(blurproperty::kRadius), blurproperty::kRadius);
    operation->setParameterForName(properties()->floatForKey(blurproperty::kAmount), blurproperty::kAmount);
}
