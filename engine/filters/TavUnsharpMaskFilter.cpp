#include "engine/filters/TavUnsharpMaskFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavUnsharpMaskOperation.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

namespace {
const bool tavUnsharpMaskFilterRegistered = TavFilterable::registerFilterClass<TavUnsharpMaskFilter>(TavUnsharpMaskFilter::kClassName);

const QString kUnsharpThreshold = QStringLiteral("threshold");
}  // namespace

TavMerger::Ptr TavUnsharpMaskFilter::newEmpty() { return Ptr(new TavUnsharpMaskFilter); }

void TavUnsharpMaskFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavUnsharpMaskOperation>));
}

void TavUnsharpMaskFilter::buildProperties()
{
    TavFilterable::buildProperties();
    blurproperty::addCurvedRadius(*properties(), QStringLiteral("Radius"), 2);
    blurproperty::addPercentAmount(*properties(), 0.01f, 5);
    properties()->addRangedPropertyWithKey(kUnsharpThreshold, QStringLiteral("Threshold"), 0, 255, 0, 1)->setIncrementStep(1);
    blurproperty::addEdgeMode(*properties());
}

void TavUnsharpMaskFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    blurproperty::writeRadiusAndEdgeMode(*properties(), *operation);
    operation->setParameterForName(properties()->floatForKey(blurproperty::kAmount), blurproperty::kAmount);
    operation->setParameterForName(properties()->integerForKey(kUnsharpThreshold), kUnsharpThreshold);
}
