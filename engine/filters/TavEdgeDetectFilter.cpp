#include "engine/filters/TavEdgeDetectFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavEdgeDetectOperation.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

namespace {
const bool tavEdgeDetectFilterRegistered = TavFilterable::registerFilterClass<TavEdgeDetectFilter>(TavEdgeDetectFilter::kClassName);

const QString kEdgeBlurRadius = QStringLiteral("blurRadius");
const QString kEdgeThreshold = QStringLiteral("threshold");
const QString kEdgeColorMode = QStringLiteral("colorMode");
const QString kEdgeBlack = QStringLiteral("black");
}  // namespace

TavMerger::Ptr TavEdgeDetectFilter::newEmpty() { return Ptr(new TavEdgeDetectFilter); }

void TavEdgeDetectFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavEdgeDetectOperation>));
}

void TavEdgeDetectFilter::buildProperties()
{
    TavFilterable::buildProperties();
    TavProperties& set = *properties();
    blurproperty::addPixelLength(set, kEdgeBlurRadius, QStringLiteral("Blur Radius"), 0, 50, 0, 1);
    blurproperty::addPercentAmount(set, 0.1f, 5);
    set.addRangedPropertyWithKey(kEdgeThreshold, QStringLiteral("Threshold"), 0, 100, 0, 1)->setIncrementStep(1);
    blurproperty::addEdgeMode(set);
    const auto colorMode = set.addRangedPropertyWithKey(kEdgeColorMode, QStringLiteral("Color Mode"), 1, 3, 1, 1);
    colorMode->setDataObj(TavOptionLists::containerWithName(QStringLiteral("edgeDetectColorModesContainer")));
    set.addRangedPropertyWithKey(kEdgeBlack, QStringLiteral("black"), 0, 1, 0, 1)->setIncrementStep(1);
}

void TavEdgeDetectFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    const TavProperties& set = *properties();
    operation->setParameterForName(set.integerForKey(blurproperty::kEdgeMode), blurproperty::kEdgeMode);
    operation->setParameterForName(set.floatForKey(kEdgeBlurRadius), kEdgeBlurRadius);
    operation->setParameterForName(set.integerForKey(kEdgeThreshold), kEdgeThreshold);
    operation->setParameterForName(set.floatForKey(blurproperty::kAmount), blurproperty::kAmount);
    operation->setParameterForName(set.integerForKey(kEdgeColorMode), kEdgeColorMode);
    operation->setParameterForName(set.boolForKey(kEdgeBlack), kEdgeBlack);
}
