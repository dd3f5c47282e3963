#include "engine/filters/TavEmbossFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/filters/TavStylizeFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavEmbossOperation.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

#include <numbers>

namespace {
const bool tavEmbossFilterRegistered = TavFilterable::registerFilterClass<TavEmbossFilter>(TavEmbossFilter::kClassName);

const QString kReliefHeight = QStringLiteral("height");
const QString kEmbossColor = QStringLiteral("color");
}  // namespace

TavMerger::Ptr TavEmbossFilter::newEmpty() { return Ptr(new TavEmbossFilter); }

QString TavEmbossFilter::description() const { return nameWithKey("Emboss"); }

void TavEmbossFilter::addReliefNode(OperationFactory operation)
{
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), std::move(operation)));
}

void TavEmbossFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addReliefNode(&TavOperation2::createAsBase<TavEmbossOperation>);
}

void TavEmbossFilter::addAngleHeightAmount()
{
    stylizeproperty::addAngle(*properties(), std::numbers::pi_v<float> / 2, 0);
    properties()->addRangedPropertyWithKey(kReliefHeight, QStringLiteral("Height"), 1, 100, 4, 1)->setIncrementStep(1);
    blurproperty::addPercentAmount(*properties(), 0, 3);
}

void TavEmbossFilter::buildProperties()
{
    TavFilterable::buildProperties();
    addAngleHeightAmount();
    stylizeproperty::addCheckBox(*properties(), kEmbossColor, QStringLiteral("color"));
    blurproperty::addEdgeMode(*properties());
}

void TavEmbossFilter::writeReliefParameters(TavOperation2& operation) const
{
    operation.setParameterForName(properties()->integerForKey(blurproperty::kEdgeMode), blurproperty::kEdgeMode);
    operation.setParameterForName(properties()->floatForKey(stylizeproperty::kAngle), stylizeproperty::kAngle);
    operation.setParameterForName(properties()->integerForKey(kReliefHeight), kReliefHeight);
    operation.setParameterForName(properties()->floatForKey(blurproperty::kAmount), blurproperty::kAmount);
}

void TavEmbossFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    writeReliefParameters(*operation);
    operation->setParameterForName(properties()->boolForKey(kEmbossColor), kEmbossColor);
}
