/*
 * Prepares the content fill for the filter machinery. plainBufferRect works out the region from
 * the selection and the layer, and refusesToApply measures that same region before the kernel
 * runs, so that the limit is tested on what would be processed.
 */
#include "engine/filters/edit/TavInpaintFilter.h"

#include "engine/gpu/TavNode3.h"
#include "engine/filters/edit/TavInpaintOperation.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavSelectable.h"
#include "platform/TavLocalization.h"
#include "util/TavRequests.h"

#include <algorithm>

namespace {
const bool tavInpaintFilterRegistered = registerFilterKind<TavInpaintFilter>();
}  // namespace

void TavInpaintFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    m_filterNode = firstFilterNode();
}

TavRect TavInpaintFilter::plainBufferRect() const
{
    const auto layer = merger();
    const auto document = image();
    const auto selection = document ? document->selectable() : nullptr;
    if (!layer || !selection) return TavRect();
    const TavRect bounds = selection->contentBoundsInDocumentSpace();
    if (bounds.isEmpty()) return TavRect();
    // A selection of 200 x 50 gets a margin of 50 and grows to 300 x 150, before the layer and the
    // image cut it.
    const double margin = std::min(bounds.width(), bounds.height());
    return bounds.insetBy(-margin, -margin).integral().intersection(layer->rectInDocumentSpace()).intersection(selection->rectInDocumentSpace());
}

bool TavInpaintFilter::refusesToApply()
{
    const TavRect region = plainBufferRect();
    // Nothing selected within the layer: nothing to fill.
    if (region.isEmpty()) return true;
    // Each side is tested alone, since the limit comes from a coordinate's range and not from the
    // area.
    if (region.width() <= TavInpaintOperation::kLargestSide && region.height() <= TavInpaintOperation::kLargestSide) return false;
    TavShowAlert(TavLocalization::tr("Alerts", "Please select a smaller area"),
                 TavLocalization::tr("Alerts", "Inpaint function works only on areas of at most 32767 pixels in width and height, margin included."));
    return true;
}
