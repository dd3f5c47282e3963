// Replacing a layer's effect stack, the effect editor's session, the effect commands, and
// redrawing the whole display.

#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/TavImageEffectsLibrary.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavUndoManager.h"

#include <algorithm>
#include <utility>

void TavImage3::dirtyDisplayAll()
{
    // Does nothing while there is no display node.
    if (const auto node = displayNode()) node->dirtyAll();
}

// Swaps the whole stack; either the old or the new one may be null. A null title means no undo
// step, while an empty but non-null QString still records one.
void TavImage3::setLayerEffectsEffectsUndoTitle(const std::shared_ptr<TavMerger>& layer, const std::shared_ptr<TavEffects>& effects,
                                                const QString& undoTitle)
{
    // Kept alive by the undo closure below, so the old stack can return after it has left the
    // layer.
    const auto old = layer->effects();
    if (old) old->detachFromMerger();
    if (!undoTitle.isNull() && m_undoManager) {
        TavUndoStepGuard step(shared_from_this());
        // Undo calls this same method with the old stack. That call registers the stack it
        // replaces, which is how redo comes about.
        registerUndo([layer, old, undoTitle](TavImage3& image) { image.setLayerEffectsEffectsUndoTitle(layer, old, undoTitle); });
        step.finalizeWithTitleAuxData(undoTitle);
    }
    layer->setEffects(effects);
    updateLayersTreeView();
    // The graph is rebuilt after the new stack is set, and the merge node is fetched only
    // afterwards, so the node marked dirty is the one now in use.
    rebuildGraph();
    if (const auto node = layer->hasMergeNode() ? layer->mergeNode() : nullptr) node->dirtyAll();
    refreshCanvasUnlessPreview();
}

// ---- The effect editor's session ------------------------------------------------------------

void TavImage3::startEditingLayerEffects()
{
    const MergerPtr layer = m_activeLayer;
    if (!layer) return;
    // A second start would overwrite the backup, and Cancel could no longer restore the stack.
    if (m_editingLayerEffects) {
        TavBreadcrumbs::leave(QStringLiteral("startEditingLayerEffects ignored: a session is open"));
        return;
    }
    m_effectsEnabledBak = layer->areEffectsEnabled();
    // A copy, because the editor changes the live stack in place and a shared pointer to it would
    // change too. It is null for a layer without effects.
    m_leyerEffectsBak = layer->effects() ? layer->effects()->copy() : nullptr;
    m_editingLayerEffects = true;
    if (m_undoManager) m_undoManager->disableUndoRegistration();
    // Runs after the backup and with registration off, so the updated defaults are neither part of
    // what Cancel restores nor recorded.
    if (const auto effects = layer->effects()) effects->updateDefaults();
    // Effects that were switched off are turned on for the session so that edits can be seen;
    // apply and cancel both look at m_effectsEnabledBak again.
    if (!m_effectsEnabledBak) {
        layer->enableEffectsQuiet();
        updateLayersTreeView();
        rebuildGraph();
        refreshCanvasUnlessPreview();
    }
}

void TavImage3::applyAndFinishEditingLayerEffects()
{
    if (!m_editingLayerEffects) return;
    const MergerPtr layer = m_activeLayer;
    // The applied stack becomes the default for later use; a cancel leaves the defaults alone.
    if (const auto& library = TavImageEffectsLibrary::shared(); library && layer && layer->effects())
        library->useEffectsAsDefault(*layer->effects());
    m_editingLayerEffects = false;
    // If effects were off at the start, they go off again here and are switched on inside the step
    // below. The change from off to on thus happens with registration back on, instead of being
    // lost in the session.
    if (layer && !m_effectsEnabledBak) layer->disableEffectsQuiet();
    if (m_undoManager) m_undoManager->enableUndoRegistration();
    // The undo closure takes over the backup and the member is emptied, ready for the next
    // session.
    const std::shared_ptr<TavEffects> backup = std::exchange(m_leyerEffectsBak, nullptr);
    // Tested only now, so that a layer that has gone away still leaves the session closed and undo
    // registration on.
    if (!layer) return;
    const QString title = QStringLiteral("Edit Layers Effects");
    runUndoStep(title, true, "-[TavImage3 applyAndFinishEditingLayerEffects]", [&] {
        if (!m_effectsEnabledBak) layer->enableEffects();
        // The edited stack is already on the layer, so only the way back is registered: undo puts
        // the backup in its place.
        registerUndo([layer, backup, title](TavImage3& image) { image.setLayerEffectsEffectsUndoTitle(layer, backup, title); });
    });
}

void TavImage3::cancelEditingLayerEffects()
{
    if (!m_editingLayerEffects) return;
    // Without a layer only the restoring is skipped; the flag and undo registration are still
    // reset.
    if (const MergerPtr layer = m_activeLayer) {
        if (const auto edited = layer->effects()) edited->cleanup();
        // Set directly, not through setLayerEffectsEffectsUndoTitle, since a cancel leaves no undo
        // step.
        layer->setEffects(m_leyerEffectsBak);
        if (!m_effectsEnabledBak) layer->disableEffectsQuiet();
    }
    m_leyerEffectsBak.reset();
    m_editingLayerEffects = false;
    // Registration comes back only after the layer has been restored, so none of those changes is
    // recorded.
    if (m_undoManager) m_undoManager->enableUndoRegistration();
    updateLayersTreeView();
    rebuildGraph();
    refreshCanvasUnlessPreview();
}

// ---- Effect commands ------------------------------------------------------------------------

TavImage3::MergerList TavImage3::selectedLayersWithEnabledEffects() const
{
    MergerList layers;
    // Keeps the order of the selection.
    for (const MergerPtr& layer : selectedLayers())
        if (layer->hasAnyEffectEnabled()) layers.append(layer);
    return layers;
}

bool TavImage3::canEditEffects() const
{
    // The editor works on one stack, so a selection of two or more layers is refused, as is a
    // second session.
    return !isTyping() && !m_editingLayerEffects && m_activeLayer && selectedLayers().size() == 1;
}

bool TavImage3::canCopyEffects() const { return m_activeLayer && m_activeLayer->hasEffects() && m_activeLayer->hasAnyEffectEnabled(); }

bool TavImage3::canPasteEffects() const
{
    const auto& library = TavImageEffectsLibrary::shared();
    return !isTyping() && !selectedLayers().isEmpty() && library && library->clipboardContainsItems();
}

bool TavImage3::canClearEffects() const { return !isTyping() && !selectedLayersWithEnabledEffects().isEmpty(); }

bool TavImage3::canRasterizeEffects() const
{
    // Refused while an animation is running.
    return !isTyping() && !TavProcessingManager::sharedInstance().isAnimation() && !selectedLayersWithEnabledEffects().isEmpty();
}

bool TavImage3::canEnableEffects() const
{
    if (isTyping()) return false;
    const MergerList layers = selectedLayers();
    // One layer that has effects switched off is enough, unlike the attach commands, which ask it
    // of the whole selection.
    return std::any_of(layers.cbegin(), layers.cend(), [](const MergerPtr& layer) { return layer->hasEffects() && !layer->areEffectsEnabled(); });
}

bool TavImage3::canDisableEffects() const
{
    if (isTyping()) return false;
    const MergerList layers = selectedLayersWithEnabledEffects();
    // Having an effect enabled and having the layer's effects switched on are separate questions,
    // and a layer must pass both.
    return std::any_of(layers.cbegin(), layers.cend(), [](const MergerPtr& layer) { return layer->areEffectsEnabled(); });
}

void TavImage3::copyEffects()
{
    const auto& library = TavImageEffectsLibrary::shared();
    if (library && m_activeLayer && m_activeLayer->effects()) library->copyEffectsToClipboard(*m_activeLayer->effects());
}

void TavImage3::pasteEffects()
{
    const auto& library = TavImageEffectsLibrary::shared();
    // Only the first clipboard entry is used. Each layer receives its own copy, so editing one
    // layer's stack later does not change another's.
    const std::shared_ptr<TavEffects> first = library ? library->firstClipboardEffects() : nullptr;
    if (!first) return;
    const QString title = QStringLiteral("Paste Effects");
    // Each layer is a step of its own, even within one event.
    for (const MergerPtr& layer : selectedLayers())
        runUndoStep(title, true, "-[TavImage3 pasteEffects]", [&] { setLayerEffectsEffectsUndoTitle(layer, first->copy(), title); });
}

void TavImage3::clearEffects()
{
    for (const MergerPtr& layer : selectedLayersWithEnabledEffects()) {
        // A fresh stack replaces the old one instead of its effects being switched off, so undo
        // can bring the old stack back whole.
        const auto cleared = TavEffects::createWithMerger(layer);
        if (layer->isLayersGroupType()) {
            // A cleared group passes what lies below through, as a new group does.
            const auto& fill = cleared->fillEffect()->properties();
            // Notifications are off during the write because this stack is not on the layer yet;
            // the swap below does the redraw.
            fill->disableDelegateAndNotifications();
            fill->setIntegerForKey(28, QStringLiteral("blending"));
            fill->enableDelegateAndNotifications();
        }
        const QString title = QStringLiteral("Clear Effects");
        runUndoStep(title, true, "-[TavImage3 clearEffects]", [&] { setLayerEffectsEffectsUndoTitle(layer, cleared, title); });
    }
}

void TavImage3::rasterizeEffects()
{
    // One step covers all the layers, so a single undo takes them all back, unlike paste and
    // clear, which make one step for each layer.
    runUndoStep(QStringLiteral("Rasterize Effects"), true, "-[TavImage3 rasterizeEffects]", [this] {
        for (const MergerPtr& layer : selectedLayersWithEnabledEffects()) m_layers->rasterizeLayerRasterizeEffects(layer, true);
    });
}

void TavImage3::enableEffects()
{
    // Goes over the whole selection, including layers whose effects are already on.
    for (const MergerPtr& layer : selectedLayers()) layer->enableEffects();
}

void TavImage3::disableEffects()
{
    // Layers without an enabled effect are left out, so their switch keeps its state.
    for (const MergerPtr& layer : selectedLayersWithEnabledEffects()) layer->disableEffects();
}
