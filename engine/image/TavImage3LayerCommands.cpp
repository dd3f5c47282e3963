/*
 * Decides when the layer-via-copy, cut and merge commands and the two crop commands are available,
 * and carries out the merge and the crops. The checks read the selection and the typing and
 * animation state, and change nothing. Each crop collects its layers before it opens an undo step,
 * so an empty list leaves no step, and all layers of one crop share a single step. The merged copy
 * instead borrows the selection's view mode while it renders and must give it back afterwards.
 * Every command that gets as far as changing something ends by asking the canvas to update.
 */
#include "engine/image/TavImage3.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavLocalization.h"

namespace {
// Entries that are not raster layers are skipped, so fn can rely on a live layer of the right
// type.
template<class Fn>
void forEachRasterLayer(const TavImage3::MergerList& mergers, Fn fn)
{
    for (const auto& merger : mergers) {
        if (const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger)) fn(*layer);
    }
}
}  // namespace

bool TavImage3::isLayerCommandRefused() const
{
    // Shared by the add-layer checks here and by the merge checks, so a new reason to refuse
    // belongs in this place.
    return isTyping() || TavProcessingManager::sharedInstance().isAnimation();
}

bool TavImage3::canAddLayerViaCopy() const
{
    return !isLayerCommandRefused() && !selectedLayers().isEmpty();
}

bool TavImage3::canAddLayerViaCut() const
{
    // Cutting needs one definite source: a selection and exactly one raster layer, counting those
    // inside a selected group. Two selected layers, or a group holding two, give false.
    if (isLayerCommandRefused() || !hasSelection()) return false;
    return selectedLoadContentLayersInclLayersFromSelectedGroup().size() == 1 && layerTypeActiveLayer() != nullptr;
}

bool TavImage3::canAddLayerViaMerge() const
{
    return !isLayerCommandRefused();
}

bool TavImage3::canCropSelectedLayersToSelection() const
{
    return hasSelection() && !selectedLoadContentLayersInclLayersFromSelectedGroup().isEmpty();
}

bool TavImage3::canCropSelectedLayersToImageBounds() const
{
    return !selectedLoadContentLayersInclLayersFromSelectedGroup().isEmpty();
}

void TavImage3::cropSelectedLayersToImageBounds()
{
    const MergerList layers = selectedLoadContentLayersInclLayersFromSelectedGroup();
    // Cropping nothing leaves no step behind.
    if (layers.isEmpty()) return;
    runUndoStep(TavLocalization::tr("Menu", "CropToImageBounds"), true, "TavImage3::cropSelectedLayersToImageBounds", [&] {
        // The canvas rectangle starts at the document's origin, which is why each layer's offset
        // is passed measured from the document's top left corner.
        const TavRect imageRect(0, 0, m_size.width, m_size.height);
        forEachRasterLayer(layers, [&](TavLoadContentMerger& layer) {
            // The whole buffer is kept for undo: the pixels outside the canvas are dropped. The
            // layer's own size step would be skipped in a document with nothing to undo yet.
            layer.addFullUndo();
            layer.doSetRectAndUpdateTilesOffset(imageRect, layer.offsetToDocumentTopLeftCornerInDocumentSpace());
        });
        TavCanvasRequests::updateCanvasContent();
    });
}

void TavImage3::addLayerViaMerge()
{
    // The merged copy is rendered in the view mode of merged copies; the canvas keeps its own.
    const int viewMode = m_selectable ? m_selectable->viewMode() : TavSelectable::kViewMarchingAnts;
    // The quiet setter is used for both the switch and the way back. The restore below stands
    // outside the picture check, so the mode returns even when no picture was rendered.
    if (m_selectable) m_selectable->setViewModeQuiet(TavSelectable::kViewMasked);
    if (const auto picture = mergedRAMStorage(true)) {
        // The layer is built at the document's origin from the picture's storage, so the storage
        // may be cleaned up only after this call.
        const auto layer = TavLoadContentMerger::createWithImageStorageOrigin<TavLayer3>(shared_from_this(), *picture, TavPoint());
        picture->cleanup();
        addLayerUndoTitle(layer, TavLocalization::tr("Menu", "AddLayerViaMerge"));
    }
    if (m_selectable) m_selectable->setViewModeQuiet(viewMode);
    TavCanvasRequests::updateCanvasContent();
}

void TavImage3::cropSelectedLayersToSelection()
{
    if (!hasSelection()) return;
    const MergerList layers = selectedLoadContentLayersInclLayersFromSelectedGroup();
    if (layers.isEmpty()) return;
    runUndoStep(TavLocalization::tr("Menu", "CropToSelection"), true, "TavImage3::cropSelectedLayersToSelection", [&] {
        for (const auto& layer : layers) {
            // Each layer is made the active one before the filter runs on it, and its size is
            // updated only after the filter has changed its pixels.
            activateMerger(layer);
            updateActiveLayer();
            applyFilterWithoutPreviewWithNameToLayer(kClearInvertedFilter, layer);
            std::static_pointer_cast<TavLoadContentMerger>(layer)->updateSizeIfNecessary();
        }
        // The loop above moved the active layer from entry to entry, so the whole list is selected
        // again. Layers that came in through a selected group end up selected themselves.
        for (const auto& layer : layers) layer->select();
        TavCanvasRequests::updateCanvasContent();
    });
}
