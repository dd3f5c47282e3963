/*
 * Chooses how reprocessed pixels go back into the layer, from two facts: whether the image has a
 * selection and whether the layer's transparency is locked.
 */
#include "engine/drawables/TavProcessingDrawable.h"

#include "engine/gpu/TavBlendModeOperation.h"
#include "engine/gpu/TavCopyInput2Operation.h"
#include "engine/gpu/TavSumMergeOperation.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavSelectable.h"

bool TavProcessingDrawable::imageHasSelection() const
{
    const auto owner = image();
    const auto selection = owner ? owner->selectable() : nullptr;
    return selection && selection->isAnythingSelected();
}

bool TavProcessingDrawable::layerTransparencyLocked() const
{
    const auto layer = merger();
    return layer && layer->isTransparencyLockedInSelfOrParent();
}

bool TavProcessingDrawable::selectionCutsCurrentContent() const
{
    return imageHasSelection() && !layerTransparencyLocked();
}

TavMerger::OperationFactory TavProcessingDrawable::mergeNodeOperation()
{
    // Without a selection the second input simply replaces the layer. The sum is chosen in exactly
    // the case where selectionCutsCurrentContent is true: it relies on the old pixels having been
    // cut first, so both methods must change together.
    if (!imageHasSelection()) return &TavOperation2::createAsBase<TavCopyInput2Operation>;
    if (layerTransparencyLocked()) return &TavOperation2::createAsBase<TavBlendNormalOperation>;
    return &TavOperation2::createAsBase<TavSumMergeOperation>;
}
