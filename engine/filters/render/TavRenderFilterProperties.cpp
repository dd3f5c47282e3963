/*
 * Answers where a render filter's pattern is anchored and sets its first colour slot to black,
 * working only through the filter passed in.
 */
#include "engine/filters/render/TavRenderFilterProperties.h"

#include "engine/filters/TavFilterable.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavSelectable.h"

namespace renderproperty {

TavRect anchorArea(const TavFilterable& filter)
{
    const auto document = filter.image();
    // A filter without an image gets a default rectangle, so callers must cope with one.
    if (!document) return TavRect();
    const auto selection = document->selectable();
    if (selection && selection->isAnythingSelected()) return selection->contentBoundsInDocumentSpace();
    return TavRect(TavPoint(), document->size());
}

void startColorBlack(TavFilterable& filter)
{
    // The current colour and the default are set separately; changing one leaves the other as it
    // was.
    filter.setColorInSlot(TavLayerFilters::colorItemWithColor(TavColor::black()), 0);
    filter.setDefaultColorInSlot(TavLayerFilters::colorItemWithColor(TavColor::black()), 0);
}

}  // namespace renderproperty
