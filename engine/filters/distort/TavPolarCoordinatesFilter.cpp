/*
 * Registers the polar coordinates filter and chooses the rectangle of full-size pixels that its
 * operation works on.
 */
#include "engine/filters/distort/TavPolarCoordinatesFilter.h"

#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavSelectable.h"

namespace {
const bool tavPolarCoordinatesFilterRegistered = registerFilterKind<TavPolarCoordinatesFilter>();
}  // namespace

TavRect TavPolarCoordinatesFilter::plainBufferRect() const
{
    const auto layer = merger();
    // Without a layer there is nothing to read, so the rectangle is null.
    if (!layer) return TavRect::null();
    const TavRect layerRect = layer->rectInDocumentSpace();
    const auto document = image();
    const auto selection = document ? document->selectable() : nullptr;
    if (!selection || !selection->isAnythingSelected()) return layerRect;
    // Rounding out comes before clipping, so a partly covered edge pixel is kept whole but nothing
    // beyond the layer is added.
    return selection->contentBoundsInDocumentSpace().integral().intersection(layerRect).intersection(selection->rectInDocumentSpace());
}
