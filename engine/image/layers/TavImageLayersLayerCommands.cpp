#include "engine/image/layers/TavImageLayers.h"

#include "engine/image/TavImage3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavLocalization.h"

namespace {
template<class Fn>
void forEachRasterLayer(const TavImageLayers::MergerList& mergers, Fn fn)
{
    for (const auto& merger : mergers) {
        if (const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger)) fn(*layer);
    }
}
}  // namespace

bool TavImageLayers::isLayerCommandRefused() const
{
    return m_image.isTyping() || TavProcessingManager::sharedInstance().isAnimation();
}

bool TavImageLayers::canAddLayerViaCopy() const
{
    return !isLayerCommandRefused() && !m_image.selectedLayers().isEmpty();
}

bool TavImageLayers::canAddLayerViaCut() const
{
    if (isLayerCommandRefused() || !hasSelection()) return false;
    return m_image.selectedLoadContentLayersInclLayersFromSelectedGroup().size() == 1 && m_image.layerTypeActiveLayer() != nullptr;
}

bool TavImageLayers::canAddLayerViaMerge() const
{
    return !isLayerCommandRefused();
}

bool TavImageLayers::canCropSelectedLayersToSelection() const
{
    return hasSelection() && !m_image.selectedLoadContentLayersInclLayersFromSelectedGroup().isEmpty();
}

bool TavImageLayers::canCropSelectedLayersToImageBounds() const
{
    return !m_image.selectedLoadContentLayersInclLayersFromSelectedGroup().isEmpty();
}

void TavImageLayers::cropSelectedLayersToImageBounds()
{
    const MergerList layers = m_image.selectedLoadContentLayersInclLayersFromSelectedGroup();
    // Cropping nothing leaves no step behind.
    if (layers.isEmpty()) return;
    m_image.runUndoStep(TavLocalization::tr("Menu", "CropToImageBounds"), true, "TavImageLayers::cropSelectedLayersToImageBounds", [&] {
        const TavRect imageRect(0, 0, m_image.size().width, m_image.size().height);
        forEachRasterLayer(layers, [&](TavLoadContentMerger& layer) {
            // The whole buffer is kept for undo: the pixels outside the canvas are dropped. The
            // layer's own size step would be skipped in a document with nothing to undo yet.
            layer.addFullUndo();
            layer.doSetRectAndUpdateTilesOffset(imageRect, layer.offsetToDocumentTopLeftCornerInDocumentSpace());
        });
        TavCanvasRequests::updateCanvasContent();
    });
}

void TavImageLayers::addLayerViaMerge()
{
    // The merged copy is rendered in the view mode of merged copies; the canvas keeps its own.
    const int viewMode = m_image.selectable() ? m_image.selectable()->viewMode() : TavSelectable::kViewMarchingAnts;
    if (m_image.selectable()) m_image.selectable()->setViewModeQuiet(TavSelectable::kViewMasked);
    if (const auto picture = m_image.renders().mergedRAMStorage(true)) {
        const auto layer = TavLoadContentMerger::createWithImageStorageOrigin<TavLayer3>(m_image.shared_from_this(), *picture, TavPoint());
        picture->cleanup();
        addLayerUndoTitle(layer, TavLocalization::tr("Menu", "AddLayerViaMerge"));
    }
    if (m_image.selectable()) m_image.selectable()->setViewModeQuiet(viewMode);
    TavCanvasRequests::updateCanvasContent();
}

void TavImageLayers::cropSelectedLayersToSelection()
{
    if (!hasSelection()) return;
    const MergerList layers = m_image.selectedLoadContentLayersInclLayersFromSelectedGroup();
    if (layers.isEmpty()) return;
    m_image.runUndoStep(TavLocalization::tr("Menu", "CropToSelection"), true, "TavImageLayers::cropSelectedLayersToSelection", [&] {
        for (const auto& layer : layers) {
            m_image.activateMerger(layer);
            m_image.updateActiveLayer();
            m_image.sessions().applyFilterWithoutPreviewWithNameToLayer(kClearInvertedFilter, layer);
            std::static_pointer_cast<TavLoadContentMerger>(layer)->updateSizeIfNecessary();
        }
        for (const auto& layer : layers) layer->select();
        TavCanvasRequests::updateCanvasContent();
    });
}
