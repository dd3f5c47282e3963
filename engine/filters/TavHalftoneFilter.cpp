/*
 * Registers the halftone filter, gives it one node with the halftone kernel, and feeds that kernel
 * from the filter's properties. buildProperties declares size, angle, five switches and
 * brightness; updateOperationsParameters reads them back under the same keys and adds the canvas
 * size. Shared key constants and the switch table tie the two methods together.
 */
#include "engine/filters/TavHalftoneFilter.h"

#include "engine/filters/TavStylizeFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavHalftoneOperation.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavLocalization.h"

namespace {
const bool tavHalftoneFilterRegistered = TavFilterable::registerFilterClass<TavHalftoneFilter>(TavHalftoneFilter::kClassName);

const QString kHalftoneSize = QStringLiteral("size");
const QString kHalftoneBrightness = QStringLiteral("brightness");
// One table drives both the checkboxes and the parameters sent to the kernel, so a row added here
// is declared and passed on under the same key without further code.
const struct {
    const char* key;
    const char* title;
} kHalftoneSwitches[] = {{"color", "Color"}, {"transparent", "Transparent"}, {"keepAlpha", "Keep Alpha"}, {"lines", "Lines"}, {"hardEdges", "Hard Edges"}};
}  // namespace

TavMerger::Ptr TavHalftoneFilter::newEmpty() { return Ptr(new TavHalftoneFilter); }

QString TavHalftoneFilter::description() const { return TavLocalization::tr("Menu", "Halftone"); }

void TavHalftoneFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavHalftoneOperation>));
}

void TavHalftoneFilter::buildProperties()
{
    TavFilterable::buildProperties();
    TavProperties& p = *properties();
    p.addRangedPropertyWithKey(kHalftoneSize, QStringLiteral("Size"), 3, 100, 10, 1)->setIncrementStep(1);
    stylizeproperty::addAngle(p, 0, 2);
    for (const auto& flag : kHalftoneSwitches) stylizeproperty::addCheckBox(p, QLatin1String(flag.key), QLatin1String(flag.title));
    const auto brightness = p.addRangedPropertyWithKey(kHalftoneBrightness, QStringLiteral("Brightness"), -100, 100, 0, 1);
    brightness->setIncrementStep(1);
    // The range is symmetric about its default of 0, so the value can move either way from the
    // middle.
    brightness->setBiDirectional(true);
}

void TavHalftoneFilter::updateOperationsParameters()
{
    const auto operation = filterOperation();
    // Returns before any property is read if the node has no operation yet.
    if (!operation) return;
    const TavProperties& p = *properties();
    operation->setParameterForName(p.floatForKey(kHalftoneSize), kHalftoneSize);
    operation->setParameterForName(p.floatForKey(stylizeproperty::kAngle), stylizeproperty::kAngle);
    for (const auto& flag : kHalftoneSwitches) operation->setParameterForName(p.boolForKey(QLatin1String(flag.key)), QLatin1String(flag.key));
    // Stored as −100 to 100 but handed to the kernel as −1 to 1: a setting of 25 arrives as 0.25.
    // The size, by contrast, goes over unscaled.
    operation->setParameterForName(p.floatForKey(kHalftoneBrightness) / 100, kHalftoneBrightness);
    const auto document = image();
    // A filter without a document falls back to a default TavSize instead of dereferencing a null
    // image.
    const TavSize size = document ? document->size() : TavSize();
    // The conversion to int drops any fraction of a pixel.
    operation->setParameterForName(int(size.width), QStringLiteral("imageWidth"));
    operation->setParameterForName(int(size.height), QStringLiteral("imageHeight"));
}
