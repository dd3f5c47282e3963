/*
 * Builds the cloud controls and passes their values to the noise kernel, in one of two shapes
 * chosen by layersOctaves(): the full one has blend mode, octaves and details, the reduced one
 * does not. buildProperties and updateOperationsParameters both ask that question and must get the
 * same answer, because the update reads the extra keys that the build added. The seed is drawn
 * once per build and kept as a property, so repeated updates give the same clouds until it is
 * changed.
 */
#include "engine/filters/TavCloudsFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/filters/TavNoiseFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavCloudsOperation.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/storage/TavProcessRandom.h"

#include <algorithm>

namespace {
const bool tavCloudsFilterRegistered = TavFilterable::registerFilterClass<TavCloudsFilter>(TavCloudsFilter::kClassName);

const QString kCloudBlending = QStringLiteral("blending"), kCloudOctaves = QStringLiteral("octaves"), kCloudBrightness = QStringLiteral("brightness"),
              kCloudContrast = QStringLiteral("contrast"), kCloudDetails = QStringLiteral("details"), kCloudSize = QStringLiteral("size"),
              kCloudSeamless = QStringLiteral("seamless"), kCloudTurbulence = QStringLiteral("turbulence"), kCloudColors = QStringLiteral("colors"),
              kCloudRatio = QStringLiteral("ratio"), kCloudRandomize = QStringLiteral("randomize");
// Serves both as the default of the blend property and as the value sent when that property does
// not exist.
constexpr int kCloudNormalBlending = 1;

// A seed in 1 … 1000 from the C library's generator, as every opening draws it.
float drawnSeed() { return 1 + 999 * (float(TavProcessRandom::random() % 1000000) / 1000000.0f); }

void addBidirectionalPercent(TavProperties& properties, const QString& key, const QString& title)
{
    noiseproperty::addPercent(properties, key, title, -1, 1, 0);
    // addPercent has just put the property into the set, so the lookup by key finds it; calling
    // this before the add would not.
    properties.propertyForKey(key)->setBiDirectional(true);
}
}  // namespace

TavMerger::Ptr TavCloudsFilter::newEmpty() { return Ptr(new TavCloudsFilter); }

void TavCloudsFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavCloudsOperation>));
}

void TavCloudsFilter::buildProperties()
{
    TavFilterable::buildProperties();
    TavProperties& p = *properties();
    // Without an image a canvas of 1 x 1 stands in, which still gives the size property a valid
    // range.
    const TavSize canvas = image() ? image()->size() : TavSize(1, 1);
    const auto addSize = [&](float defaultValue) {
        // The upper limit is the longer side of the canvas: 1 to 1920 for 1920 x 1080. The 1.0 in
        // the list keeps the maximum from falling below the minimum of 1 when the canvas is empty.
        blurproperty::addPixelLength(p, kCloudSize, QStringLiteral("size"), 1, float(std::max({canvas.width, canvas.height, 1.0})), defaultValue, 1);
    };
    // The size is added in both branches but at different points: here, with default 20, in the
    // reduced shape, and after the details, with default 100, in the full one.
    if (layersOctaves()) {
        const auto blending = p.addRangedPropertyWithKey(kCloudBlending, QStringLiteral("Blend Mode"), 1, 20, kCloudNormalBlending, 1);
        blending->setToolTipName(QStringLiteral("Blend Mode"));
        blending->setDataObj(TavOptionLists::containerWithName(QStringLiteral("cloudBlendingsContainer")));
        blending->setAllowUsingTempValue(true);
        noiseproperty::addWholeNumber(p, kCloudOctaves, QStringLiteral("octaves"), 1, 10, 10);
    } else {
        addSize(20);
    }
    addBidirectionalPercent(p, kCloudBrightness, QStringLiteral("brightness"));
    addBidirectionalPercent(p, kCloudContrast, QStringLiteral("contrast"));
    if (layersOctaves()) {
        noiseproperty::addPercent(p, kCloudDetails, QStringLiteral("details"), 0, 1, 0.5f);
        addSize(100);
    }
    // The key is also used as the title, so renaming one of these keys changes the label too.
    for (const QString& key : {kCloudSeamless, kCloudTurbulence, kCloudColors}) noiseproperty::addSwitch(p, key, key, false);
    const auto ratio = p.addRangedPropertyWithKey(kCloudRatio, QStringLiteral("Aspect Ratio"), -1, 1, 0, 100);
    ratio->setDefaultUnit(TavUnitPercent);
    ratio->setDisplayUnit(TavUnitPercent);
    ratio->setBiDirectional(true);
    // A step of 0.001 on the stored fraction is 0.1 %, which matches the single decimal shown.
    ratio->setIncrementStep(0.001f);
    ratio->setPxUnitDecimalPlaces(1);
    // The default of 1 holds just until the drawn seed replaces it at the end of this method.
    const auto seed = p.addRangedPropertyWithKey(kCloudRandomize, QStringLiteral("randomize"), 1, 1000, 1, 1);
    seed->setIncrementStep(1);
    seed->setSave(false);
    // The default is the seed as the set holds it (a whole number), so that Reset comes back to
    // the very same clouds.
    p.setFloatForKey(drawnSeed(), kCloudRandomize);
    // A draw of 250000 gives 1 + 999 × 0.25 = 250.75, which the set does not hold as such. Reading
    // the value back, rather than reusing the drawn one, is what makes the default equal the
    // current seed.
    seed->setDefaultValue(p.floatForKey(kCloudRandomize));
}

void TavCloudsFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    const TavProperties& p = *properties();
    const bool layered = layersOctaves();
    operation->setParameterForName(p.floatForKey(kCloudSize), kCloudSize);
    for (const QString& key : {kCloudSeamless, kCloudTurbulence, kCloudColors}) operation->setParameterForName(p.boolForKey(key), key);
    operation->setParameterForName(p.floatForKey(kCloudRatio), kCloudRatio);
    // In the reduced shape the octaves, details and blending keys were not added, so constants
    // take their place: one octave, no details, normal blending. They are still written, so that a
    // value left on the operation from before cannot show through.
    operation->setParameterForName(layered ? p.integerForKey(kCloudOctaves) : 1, kCloudOctaves);
    operation->setParameterForName(p.floatForKey(kCloudBrightness), kCloudBrightness);
    operation->setParameterForName(p.floatForKey(kCloudContrast), kCloudContrast);
    operation->setParameterForName(layered ? p.floatForKey(kCloudDetails) : 0.0f, kCloudDetails);
    operation->setParameterForName(layered ? p.integerForKey(kCloudBlending) : kCloudNormalBlending, kCloudBlending);
    const TavSize canvas = image() ? image()->size() : TavSize();
    // The cast drops any fraction, as the kernel is given the canvas in whole pixels.
    operation->setParameterForName(int(canvas.width), QStringLiteral("imageWidth"));
    operation->setParameterForName(int(canvas.height), QStringLiteral("imageHeight"));
    // The range 1 to 1000 becomes 0.001 to 1, so a seed of 250 is sent as 0.25 and the kernel does
    // not get 0.
    operation->setParameterForName(p.floatForKey(kCloudRandomize) / 1000, QStringLiteral("randomSeed"));
}
