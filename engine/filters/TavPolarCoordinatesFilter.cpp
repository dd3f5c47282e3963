/*
 * Bends the layer into a disc or unrolls one by running the polar kernel on a single node. The
 * property set holds the user's choices, and each refresh copies them to the kernel under the same
 * keys. Independently of that, plainBufferRect picks the document area to work on from the layer
 * and the current selection.
 */
#include "engine/filters/TavPolarCoordinatesFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavPolarCoordinatesOperation.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

namespace {
const bool tavPolarCoordinatesFilterRegistered =
    TavFilterable::registerFilterClass<TavPolarCoordinatesFilter>(TavPolarCoordinatesFilter::kClassName);

const QString kCoordinateChange = QStringLiteral("coordinateChange");
const QString kInterpolation = QStringLiteral("interpolation");
}  // namespace

TavMerger::Ptr TavPolarCoordinatesFilter::newEmpty() { return Ptr(new TavPolarCoordinatesFilter); }

void TavPolarCoordinatesFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    // updateOperationsParameters dereferences properties() after checking only the operation, so
    // no kernel is added without a property set.
    if (!properties()) return;
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavPolarCoordinatesOperation>));
}

void TavPolarCoordinatesFilter::buildProperties()
{
    // The filter's own properties go in before the base's, so the set must already exist here.
    TavProperties& set = *properties();
    const auto mode = set.addRangedPropertyWithKey(kCoordinateChange, QStringLiteral("Mode"), 1, 2, 1, 1);
    mode->setIncrementStep(1);
    mode->setDataObj(TavOptionLists::containerWithName(QStringLiteral("coordinateChangesPresetContainer")));
    set.addRangedPropertyWithKey(kInterpolation, QStringLiteral("Interpolation"), 0, 1, 1, 1);
    blurproperty::addEdgeMode(set);
    TavFilterable::buildProperties();
}

TavRect TavPolarCoordinatesFilter::plainBufferRect() const
{
    const auto layer = merger();
    if (!layer) return TavRect::null();
    const TavRect layerRect = layer->rectInDocumentSpace();
    const auto document = image();
    const auto selection = document ? document->selectable() : nullptr;
    if (!selection || !selection->isAnythingSelected()) return layerRect;
    // Rounding out comes before clipping, so the added fraction of a pixel can't reach past the
    // layer: bounds from x 10.3 to 50.6 become 10 to 51, and a layer ending at 40 cuts them to 10
    // to 40. A selection that misses the layer doesn't fall back to the whole layer.
    return selection->contentBoundsInDocumentSpace().integral().intersection(layerRect).intersection(selection->rectInDocumentSpace());
}

void TavPolarCoordinatesFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    const TavProperties& set = *properties();
    operation->setParameterForName(set.integerForKey(blurproperty::kEdgeMode), blurproperty::kEdgeMode);
    operation->setParameterForName(set.integerForKey(kCoordinateChange), kCoordinateChange);
    // Stored as a 0 to 1 number but handed over as a bool.
    operation->setParameterForName(set.boolForKey(kInterpolation), kInterpolation);
}
