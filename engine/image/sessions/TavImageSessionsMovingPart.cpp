// Moving a selected part of the active raster layer: the layer previews the part moved by a
// whole-pixel offset (cut out, or a copy), the selection moves with it when the move is applied
// as one undo step, and a cancel puts the part back without recording anything. Layer and mask
// sizes stay locked while the part moves.

#include "engine/image/sessions/TavImageSessions.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavPerspectiveTrans.h"
#include "engine/layers/TavSelectable.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavUndoManager.h"
#include "util/TavPerspectiveTransform.h"

#include <cmath>

namespace {

using namespace TavImage3Internals;

// Builds the factory that startMovingLayerPartWithDuplicate hands to the layer. A move is a
// perspective transform that only translates, so it shares TavPerspectiveTrans with other
// perspective work.
TavContentMerger::AttachmentClass perspectivePreview()
{
    return [](const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger) -> TavMerger::Ptr {
        return TavTransformable2::createWithImageMerger<TavPerspectiveTrans>(image, merger);
    };
}

// The layer is required, the mask may be null. Starting a move locks; cancel and apply both
// unlock, and each does so only once the transforms have ended.
void setSizesLocked(TavLoadContentMerger& layer, const std::shared_ptr<TavSelectable>& mask, bool locked)
{
    layer.setSizeLocked(locked);
    if (mask) mask->setSizeLocked(locked);
}

}  // namespace

// Without an active raster layer this returns before any session state changes.
void TavImageSessions::startMovingLayerPartWithDuplicate(bool duplicate)
{
    const auto layer = rasterLayer(m_image.layers().layerTypeActiveLayer());
    if (!layer) return;
    updateSelectedLayerSizesIfNecessary();
    m_movingLayerPart = true;
    // Layer and mask are brought to their current sizes before the lock, which then holds those
    // sizes until the move ends.
    layer->updateSizeIfNecessary();
    if (m_image.selectable()) m_image.selectable()->updateSizeIfNecessary();
    setSizesLocked(*layer, m_image.selectable(), true);
    layer->startTransformingWithClass(perspectivePreview());
    // With duplicate true the original pixels stay where they are and a copy moves; with false the
    // part is cut out.
    if (const auto& preview = layer->transformable()) preview->setDontCutSelectedPart(duplicate);
    m_warpingTransform = false;
    // A zero offset replaces whatever transform an earlier session left in
    // m_currentPerspectiveTransform and asks for the first repaint.
    setMovingLayerPartOffset({0, 0});
}

// The offset counts from the part's starting place, not from the last call, because the transform
// is replaced rather than added to. For example (10.4, -2.5) becomes a translation by (10, -3).
void TavImageSessions::setMovingLayerPartOffset(TavPoint offset)
{
    // std::round rounds halves away from zero: the part moves by whole pixels only.
    m_currentPerspectiveTransform = TavPerspectiveTransformMakeTranslation(std::round(offset.x), std::round(offset.y));
    if (const auto layer = rasterLayer(m_image.layers().layerTypeActiveLayer()))
        layer->setPerspectiveTransform(m_currentPerspectiveTransform);
    TavCanvasRequests::layerModified();
}

// The flag and the stored transform are reset even when no raster layer is active; the steps on
// the layer are skipped then.
void TavImageSessions::cancelMovingLayerPart()
{
    m_movingLayerPart = false;
    m_currentPerspectiveTransform = TavPerspectiveTransformMakeTranslation(0, 0);
    const auto layer = rasterLayer(m_image.layers().layerTypeActiveLayer());
    // The zero translation goes to the layer before endTransforming, so the transform ends with
    // the part at its starting place.
    if (layer) layer->setPerspectiveTransform(m_currentPerspectiveTransform);
    TavCanvasRequests::layerModified();
    if (layer) layer->endTransforming();
    m_image.updateGraph();
    // The mask is reset only if it has a transform of its own. hasSelection is tested first
    // because selectable() is dereferenced right after it.
    if (m_image.layers().hasSelection() && m_image.selectable()->transformable()) {
        m_image.selectable()->setPerspectiveTransform(m_currentPerspectiveTransform);
        m_image.selectable()->endTransforming();
    }
    if (layer) setSizesLocked(*layer, m_image.selectable(), false);
    m_image.updateLayersTreeView();
}

void TavImageSessions::applyMovingLayerPartWithUndoTitle(const QString& title)
{
    const auto layer = rasterLayer(m_image.layers().layerTypeActiveLayer());
    if (!layer) return;
    m_movingLayerPart = false;
    m_image.runUndoStep(title, true, "TavImage3::applyMovingLayerPartWithUndoTitle", [&] {
        const TavRefreshPause refreshPause;
        // The pixels are written while the layer's transform is still active, so endTransforming
        // has to come after this call.
        applyTransformingOfLayers({layer});
        layer->endTransforming();
        // The marching ants move with the part.
        applyTransformingOfSelection();
        setSizesLocked(*layer, m_image.selectable(), false);
    });
    m_image.updateLayersTreeView();
}

// Works as store, change, apply, restore: the enabled and masking states of the mergers are saved
// first, altered for the merge, and put back once the pixels are written.
void TavImageSessions::applyTransformingOfLayers(const MergerList& layers)
{
    m_image.renders().storeAllMergersEnabledProperty();
    m_image.renders().storeMaskingForMergers(layers);
    m_image.renders().enableForMergeWithMergersForceEnableForceDisablingEffects(layers, true, false);
    m_image.renders().resetMaskingForMergers(layers);
    // The graph has to reflect the altered states before applyTransforming runs, and is updated
    // again at the end for the restored ones.
    m_image.updateGraph();
    // Entries that are not a TavContentMerger are passed over.
    for (const auto& merger : layers)
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) layer->applyTransforming();
    m_image.renders().restoreAllMergersEnabledProperty();
    m_image.renders().restoreMaskingForMergers(layers);
    m_image.updateGraph();
}
