/*
 * Runs the seamless pattern kernel over the whole layer and tells it whether this is a preview or
 * the final result. Properties hold the user's settings, but updateOperationsParameters overrides
 * two of them according to applying(). A refresh is therefore needed after that state changes, or
 * the kernel keeps the preview's values.
 */
#include "engine/filters/TavSeamlessPatternFilter.h"

#include "engine/filters/TavNoiseFilterProperties.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavSeamlessPatternOperation.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/properties/TavProperties.h"

namespace {
// The header's kClassName is defined ahead of this constant, so the name is already constructed
// when registration reads it.
const bool tavSeamlessPatternFilterRegistered =
    TavFilterable::registerFilterClass<TavSeamlessPatternFilter>(TavSeamlessPatternFilter::kClassName);

const QString kOverlap = QStringLiteral("overlap");
const QString kHardness = QStringLiteral("hardness");
const QString kScatter = QStringLiteral("scatter");
const QString kIterations = QStringLiteral("iterations");
const QString kOffsetPreview = QStringLiteral("offsetPreview");
}  // namespace

TavMerger::Ptr TavSeamlessPatternFilter::newEmpty() { return Ptr(new TavSeamlessPatternFilter); }

void TavSeamlessPatternFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavSeamlessPatternOperation>));
}

void TavSeamlessPatternFilter::buildProperties()
{
    // The base's properties come first, followed by this filter's own.
    TavFilterable::buildProperties();
    TavProperties& set = *properties();
    noiseproperty::addPercent(set, kOverlap, QStringLiteral("Overlap"), 0, 1, 0.6f);
    noiseproperty::addPercent(set, kHardness, QStringLiteral("Hardness"), 0, 1, 0);
    noiseproperty::addPercent(set, kScatter, QStringLiteral("scatter"), 0, 1, 1);
    noiseproperty::addWholeNumber(set, kIterations, QStringLiteral("iterations"), 1, TavSeamlessPatternOperation::kMostIterations, 100);
    noiseproperty::addSwitch(set, kOffsetPreview, QStringLiteral("Offset Preview"), true);
}

TavRect TavSeamlessPatternFilter::plainBufferRect() const
{
    const auto layer = merger();
    // The selection isn't consulted, because the seams to cover lie at the layer's edges. Without
    // a layer the rectangle is null.
    return layer ? layer->rectInDocumentSpace() : TavRect::null();
}

void TavSeamlessPatternFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    const TavProperties& set = *properties();
    // Each key names both the property and the kernel parameter, so renaming one means renaming
    // the other.
    for (const QString& key : {kOverlap, kHardness, kScatter}) operation->setParameterForName(set.floatForKey(key), key);
    // With the default of 100, the kernel gets 10 while previewing and 100 when applying; a user's
    // choice of 4 still previews with 10.
    operation->setParameterForName(applying() ? set.integerForKey(kIterations) : kPreviewIterations, kIterations);
    // Applying forces this to false even with the switch on, which keeps the shift out of the
    // finished layer.
    operation->setParameterForName(!applying() && set.boolForKey(kOffsetPreview), kOffsetPreview);
}
