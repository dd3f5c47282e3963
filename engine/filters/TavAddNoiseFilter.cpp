/*
 * Sets up a filter node around the noise operation and feeds it the amount, the colour switch and
 * a seed. buildProperties() creates the two editable values and draws the seed;
 * updateOperationsParameters() copies all three into the operation.
 */
#include "engine/filters/TavAddNoiseFilter.h"

#include "engine/filters/TavNoiseFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavAddNoiseOperation.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavProcessRandom.h"

namespace {
const bool tavAddNoiseFilterRegistered = TavFilterable::registerFilterClass<TavAddNoiseFilter>(TavAddNoiseFilter::kClassName);

const QString kNoiseAmount = QStringLiteral("amount");
const QString kNoiseColor = QStringLiteral("color");
}  // namespace

TavMerger::Ptr TavAddNoiseFilter::newEmpty() { return Ptr(new TavAddNoiseFilter); }

QString TavAddNoiseFilter::description() const { return nameWithKey("AddNoise"); }

void TavAddNoiseFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavAddNoiseOperation>));
}

void TavAddNoiseFilter::buildProperties()
{
    TavFilterable::buildProperties();
    // Drawn here and not in the update, which would otherwise change the grain whenever a value is
    // passed on. The seed is a plain field, not a property.
    m_randomSeed = TavProcessRandom::randomFraction();
    // The limits are fractions: 2 stands for 200 % and the default 0.2 for 20 %.
    noiseproperty::addPercent(*properties(), kNoiseAmount, QStringLiteral("Amount"), 0, 2, 0.2f);
    noiseproperty::addSwitch(*properties(), kNoiseColor, QStringLiteral("Color"), false);
}

void TavAddNoiseFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    // Without an operation there is nothing to receive the values, so the update ends here.
    if (!operation) return;
    operation->setParameterForName(properties()->floatForKey(kNoiseAmount), kNoiseAmount);
    operation->setParameterForName(properties()->boolForKey(kNoiseColor), kNoiseColor);
    operation->setParameterForName(m_randomSeed, QStringLiteral("randomSeed"));
}
