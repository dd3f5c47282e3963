#include "engine/filters/TavFastDenoiseFilter.h"

#include "engine/filters/TavNoiseFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavFastDenoiseOperation.h"
#include "engine/properties/TavProperties.h"

namespace {
const bool tavFastDenoiseFilterRegistered = TavFilterable::registerFilterClass<TavFastDenoiseFilter>(TavFastDenoiseFilter::kClassName);

const QString kFastThreshold = QStringLiteral("threshold");
const QString kFastChroma = QStringLiteral("chromaRadius");
const QString kFastLuma = QStringLiteral("lumaRadius");
const QString kFastSharpen = QStringLiteral("sharpen");
const QString kFastPatch = QStringLiteral("patch");
}  // namespace

TavMerger::Ptr TavFastDenoiseFilter::newEmpty() { return Ptr(new TavFastDenoiseFilter); }

QString TavFastDenoiseFilter::description() const { return nameWithKey("Denoise"); }

void TavFastDenoiseFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Fast Denoise Filter Node"), &TavOperation2::createAsBase<TavFastDenoiseOperation>));
}

void TavFastDenoiseFilter::buildProperties()
{
    TavFilterable::buildProperties();
    noiseproperty::addPercent(*properties(), kFastThreshold, QStringLiteral("Threshold"), 0, 1, 0.85f);
    noiseproperty::addWholeNumber(*properties(), kFastChroma, QStringLiteral("Chroma"), 0, 10, 5);
    noiseproperty::addWholeNumber(*properties(), kFastLuma, QStringLiteral("Luma"), 0, 10, 5);
    noiseproperty::addPercent(*properties(), kFastSharpen, QStringLiteral("Sharpen"), 0, 1, 0.2f);
    noiseproperty::addSwitch(*properties(), kFastPatch, QStringLiteral("Patch"), true);
}

void TavFastDenoiseFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    operation->setParameterForName(properties()->integerForKey(kFastChroma), kFastChroma);
    operation->setParameterForName(properties()->integerForKey(kFastLuma), kFastLuma);
    operation->setParameterForName(properties()->floatForKey(kFastSharpen), kFastSharpen);
    operation->setParameterForName(properties()->floatForKey(kFastThreshold), kFastThreshold);
    operation->setParameterForName(properties()->boolForKey(kFastPatch), kFastPatch);
}
