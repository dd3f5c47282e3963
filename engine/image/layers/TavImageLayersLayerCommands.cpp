/*
 * Checks which layer commands may run, crops raster layers to the canvas or the selection, adds
 * the merged picture as a layer, and sets float properties of several layers in one undo step.
 * Both crops collect their layers first and return before opening a step when there are none. The
 * multi-layer change builds its step itself with TavUndoStepGuard, and its undo handler calls the
 * same method with the old values. A run of like changes is folded into one step by taking back
 * the previous one and adopting its starting values.
 */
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
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"

#include <QScopedValueRollback>

namespace {

const QString kUndoMultiLayersDetails = QStringLiteral("undoMultiLayersDetails");
// Entries that are not TavLoadContentMerger are skipped silently, so the callback can rely on the
// type.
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
    // Layers inside a selected group count as well, so a group holding two raster layers is
    // refused. The active layer must itself be one that layerTypeActiveLayer returns.
    return selectedLoadContentLayersInclLayersFromSelectedGroup().size() == 1 && layerTypeActiveLayer() != nullptr;
}

bool TavImageLayers::canAddLayerViaMerge() const
{
    return !isLayerCommandRefused();
}

bool TavImageLayers::canCropSelectedLayersToSelection() const
{
    return hasSelection() && !selectedLoadContentLayersInclLayersFromSelectedGroup().isEmpty();
}

bool TavImageLayers::canCropSelectedLayersToImageBounds() const
{
    return !selectedLoadContentLayersInclLayersFromSelectedGroup().isEmpty();
}

void TavImageLayers::cropSelectedLayersToImageBounds()
{
    const MergerList layers = selectedLoadContentLayersInclLayersFromSelectedGroup();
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
    // Switched quietly and put back after the picture has been dealt with, outside its branch, so
    // the canvas regains its view mode even when no picture was produced.
    if (m_image.selectable()) m_image.selectable()->setViewModeQuiet(TavSelectable::kViewMasked);
    if (const auto picture = m_image.renders().mergedRAMStorage(true)) {
        const auto layer = TavLoadContentMerger::createWithImageStorageOrigin<TavLayer3>(m_image.shared_from_this(), *picture, TavPoint());
        // The storage is released after the new layer has been built from it.
        picture->cleanup();
        addLayerUndoTitle(layer, TavLocalization::tr("Menu", "AddLayerViaMerge"));
    }
    if (m_image.selectable()) m_image.selectable()->setViewModeQuiet(viewMode);
    TavCanvasRequests::updateCanvasContent();
}

void TavImageLayers::cropSelectedLayersToSelection()
{
    if (!hasSelection()) return;
    const MergerList layers = selectedLoadContentLayersInclLayersFromSelectedGroup();
    if (layers.isEmpty()) return;
    m_image.runUndoStep(TavLocalization::tr("Menu", "CropToSelection"), true, "TavImageLayers::cropSelectedLayersToSelection", [&] {
        for (const auto& layer : layers) {
            // Each layer is made active and refreshed before the filter runs on it.
            activateMerger(layer);
            m_image.updateActiveLayer();
            m_image.sessions().applyFilterWithoutPreviewWithNameToLayer(kClearInvertedFilter, layer);
            // The size can be judged only once the pixels outside the selection have been cleared.
            std::static_pointer_cast<TavLoadContentMerger>(layer)->updateSizeIfNecessary();
        }
        // Activating the layers one by one can disturb the selection, so the whole list is
        // selected again at the end.
        for (const auto& layer : layers) layer->select();
        TavCanvasRequests::updateCanvasContent();
    });
}

// Writes the new values and registers the old ones for undo. Called from the undo handler, it
// registers the reverse change in the same way, which supplies redo.
void TavImageLayers::addMultiLayerUndoWithArray(const QList<MultiLayerChange>& entries)
{
    if (entries.isEmpty()) return;
    // Taking back the previous step of a run: hand its entries (the values from before the run)
    // over and change nothing.
    if (m_image.m_undoManager && m_image.isRemovingUndo()) {
        m_image.m_undoObject = QVariant::fromValue(entries);
        return;
    }
    QList<MultiLayerChange> oldEntries;
    QString identifiers;
    for (const auto& entry : entries) {
        // The old values are all read before the first write below.
        oldEntries.append({entry.properties, entry.key, entry.properties->floatForKey(entry.key)});
        identifiers += entry.properties->identifier();
    }
    {
        // Back off on every path, a throwing property handler included: left on, every later
        // property change would skip its undo step.
        const QScopedValueRollback<bool> changing(m_image.m_multiLayerChangeProperty, true);
        for (const auto& entry : entries) entry.properties->setFloatForKey(entry.value, entry.key);
    }
    // The values are already set by now; without undo registration the change stands and leaves no
    // step.
    if (!m_image.m_undoManager || !m_image.m_undoManager->isUndoRegistrationEnabled()) return;
    TavUndoManager& undoManager = *m_image.m_undoManager;
    const MultiLayerChange& last = entries.last();
    // Names the last key and the identifiers of all changed properties but not the values, so a
    // drag keeps one signature while another set of layers starts a new run.
    const QString signature = QStringLiteral("addMultiLayerUndoWithArray %1 %2").arg(last.key, identifiers);
    // During undo or redo no earlier step is taken back, since the stack is being replayed.
    if (!undoManager.isUndoing() && !undoManager.isRedoing()) {
        // The same change of the same layers again (a slider drag).
        const QVariant handedOver = m_image.takeBackPreviousStepOfRun(kUndoMultiLayersDetails, signature);
        // Dragging from 1.0 to 0.8 to 0.6 reads 0.8 as the old value on the second call; the
        // entries handed over replace it with 1.0, so one undo returns to the start. If nothing of
        // this type comes back, the values just read are used.
        if (handedOver.metaType() == QMetaType::fromType<QList<MultiLayerChange>>()) oldEntries = handedOver.value<QList<MultiLayerChange>>();
    }
    TavUndoStepGuard step(m_image.shared_from_this(), "TavImage3::addMultiLayerUndoWithArray");
    // The old entries are captured by value, as the handler runs long after this call has ended.
    undoManager.registerUndoWithTargetHandler(m_image.shared_from_this(), [oldEntries](const std::shared_ptr<TavImage3>& image) {
        image->layers().addMultiLayerUndoWithArray(oldEntries);
    });
    const auto property = last.properties->propertyForKey(last.key);
    // The last entry's property gives the title for the whole step, with the bare key as a
    // fallback. The signature is stored with the step so that the next change can recognise the
    // run.
    step.finalizeWithTitleAuxData(TavLocalization::tr("Layers", "Set %1").arg(property ? property->title() : last.key),
                                  QVariantMap{{kUndoMultiLayersDetails, signature}});
}
