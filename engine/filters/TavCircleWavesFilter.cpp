#include "engine/filters/TavCircleWavesFilter.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavCircleWavesOperation.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <numbers>

namespace {
const bool tavCircleWavesFilterRegistered = TavFilterable::registerFilterClass<TavCircleWavesFilter>(TavCircleWavesFilter::kClassName);

const QString kAngle = QStringLiteral("angle");
const QString kCount = QStringLiteral("count");
}  // namespace

TavMerger::Ptr TavCircleWavesFilter::newEmpty() { return Ptr(new TavCircleWavesFilter); }

void TavCircleWavesFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    initWithImageMergerOperation(image, merger, &TavOperation2::createAsBase<TavCircleWavesOperation>);
}

void TavCircleWavesFilter::addStrengthProperties()
{
    constexpr float pi = std::numbers::pi_v<float>;
    addAngle(-pi, pi, 0.5235988f);
    const auto count = properties()->addRangedPropertyWithKey(kCount, QStringLiteral("Count"), 1, 100, 10, 1);
    count->setIncrementStep(1);
    count->setDefaultUnit(TavUnitNone);
    count->setDisplayUnit(TavUnitNone);
}

void TavCircleWavesFilter::writeStrengthParameters(TavOperation2& operation) const
{
    operation.setParameterForName(properties()->floatForKey(kAngle), kAngle);
    operation.setParameterForName(properties()->floatForKey(kCount), kCount);
}
