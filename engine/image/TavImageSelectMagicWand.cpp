// The magic wand: the picture it samples, rendered over the whole canvas, handed to the mask.

#include "engine/image/TavImageSelect.h"

#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavStorage2.h"

namespace {

// Renders the picture the wand samples, chosen by the sample number, and hands it to the mask with
// the point, tolerance and edge setting; the mask makes the selection.
enum MagicWandSample { kSelectedLayers = 1, kVisiblePicture = 2, kReferenceLayers = 3, kCurrentAndBelow = 4 };

std::shared_ptr<TavStorage2> sampledPicture(TavImage3& image, int sample)
{
    switch (sample) {
    case kVisiblePicture: return image.renders().mergedRAMStorage(true);
    case kReferenceLayers: return image.renders().referenceRAMStorage();
    case kCurrentAndBelow: return image.renders().currentAndBelowRAMStorage();
    // Covers kSelectedLayers and also any number outside the enum, so an unknown setting still
    // samples the selected layers.
    default: return image.renders().mergedRAMStorage(false);
    }
}

}  // namespace

void TavImageSelect::selectMagicWandAtPoint(TavPoint location, float tolerance, bool contiguous, int edge, int sample)
{
    const auto owner = image();
    const auto layer = selectable();
    if (!owner || !layer) return;
    // Without an active layer nothing is rendered, yet the mask is still called, with a null
    // source.
    const auto source = owner->activeLayer() ? sampledPicture(*owner, sample) : nullptr;
    layer->selectMagicWandAtPoint(location, tolerance, contiguous, edge, source);
}
