#include "engine/filters/TavPinchFilter.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavPinchOperation.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

namespace {
const bool tavPinchFilterRegistered = TavFilterable::registerFilterClass<TavPinchFilter>(TavPinchFilter::kClassName);

const QString kAmount = QStringLiteral("amount");
}  // namespace

TavMerger::Ptr TavPinchFilter::newEmpty() { return Ptr(new TavPinchFilter); }

void TavPinchFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    initWithImageMergerOperation(image, merger, &TavOperation2::createAsBase<TavPinchOperation>);
}

void TavPinchFilter::addStrengthProperties()
{
    const auto amount = properties()->addRangedPropertyWithKey(kAmount, QStringLiteral("Amount"), -1, 1, 0.5f, 100);
    amount->setDefaultUnit(TavUnitPercent);
    amount->setDisplayUnit(TavUnitPercent);
}

void TavPinchFilter::writeStrengthParameters(TavOperation2& operation) const
{
    operation.setParameterForName(properties()->floatForKey(kAmount), kAmount);
}
