/*
 * Sets up a filter node around the bloom operation and passes it four editable values and two
 * fixed modes. The dialog's values live in the property set, and updateOperationsParameters()
 * copies them over together with a quality flag that depends on whether the filter is being
 * applied.
 */
#include "engine/filters/TavBloomFilter.h"

#include "engine/filters/TavNoiseFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavBloomOperation.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavLocalization.h"

namespace {
const bool tavBloomFilterRegistered = TavFilterable::registerFilterClass<TavBloomFilter>(TavBloomFilter::kClassName);

// The blending and threshold modes the filter fixes: add, and colours scaled by their lightness
// above the threshold.
constexpr int kAddBlending = 3;
constexpr int kColorScaledByLightness = 2;
}  // namespace

TavMerger::Ptr TavBloomFilter::newEmpty() { return Ptr(new TavBloomFilter); }

QString TavBloomFilter::description() const { return TavLocalization::tr("Menu", "Bloom"); }

void TavBloomFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavBloomOperation>));
}

void TavBloomFilter::buildProperties()
{
    TavFilterable::buildProperties();
    noiseproperty::addWholeNumber(*properties(), QStringLiteral("radius"), QStringLiteral("Radius"), 1, 200, 20);
    noiseproperty::addPercent(*properties(), QStringLiteral("opacity"), QStringLiteral("Opacity"), 0, 1, 1);
    noiseproperty::addPercent(*properties(), QStringLiteral("threshold"), QStringLiteral("Threshold"), 0, 1, 0.8f);
    // The one value here that can go below zero: it runs from -100 % to 100 % and starts at the
    // neutral middle, 0.
    noiseproperty::addPercent(*properties(), QStringLiteral("burn"), QStringLiteral("Burn"), -1, 1, 0);
}

void TavBloomFilter::updateOperationsParameters()
{
    // The base's update is skipped on purpose: the merge nodes read an absent "inputAlpha" as 1.
    const auto operation = filterOperation();
    if (!operation) return;
    // The same key names the property and the operation's parameter, so a new value has to be
    // added both in buildProperties() and in this list. The whole-number radius is passed as a
    // float like the rest.
    for (const char* key : {"radius", "opacity", "threshold", "burn"})
        operation->setParameterForName(properties()->floatForKey(QLatin1String(key)), QLatin1String(key));
    // The two modes have no property, so they are set from the constants on each update.
    operation->setParameterForName(kAddBlending, QStringLiteral("blending"));
    operation->setParameterForName(kColorScaledByLightness, QStringLiteral("colorMode"));
    // True while the filter is being applied, so updates at other times don't ask for the highest
    // quality.
    operation->setParameterForName(applying(), QStringLiteral("highestQuality"));
}
