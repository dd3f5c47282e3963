// The effect editor's session and the effect commands on the selected layers.

#include "engine/image/sessions/TavImageSessions.h"

#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageEffectsLibrary.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavUndoManager.h"

#include <algorithm>
#include <utility>

// ---- The effect editor's session ------------------------------------------------------------

void TavImageSessions::startEditingLayerEffects()
{
    const MergerPtr layer = m_image.activeLayer();
    if (!layer) return;
    // A second start would overwrite the backup, and Cancel could no longer restore the stack.
    if (m_editingLayerEffects) {
        TavBreadcrumbs::leave(QStringLiteral("startEditingLayerEffects ignored: a session is open"));
        return;
    }
    m_effectsEnabledBak = layer->areEffectsEnabled();
    // A copy, because the editor changes the layer's own stack in place. It is taken before
    // updateDefaults below, so that a cancel also takes those defaults back. Null means the layer
    // had no effects.
    m_leyerEffectsBak = layer->effects() ? layer->effects()->copy() : nullptr;
    m_editingLayerEffects = true;
    if (m_image.undoManager()) m_image.undoManager()->disableUndoRegistration();
    if (const auto effects = layer->effects()) effects->updateDefaults();
    // Effects that are switched off are switched on quietly for the time of the edit, so that the
    // user sees them. Apply and cancel both read m_effectsEnabledBak to take this back.
    if (!m_effectsEnabledBak) {
        layer->enableEffectsQuiet();
        m_image.updateLayersTreeView();
        m_image.renders().rebuildGraph();
        m_image.refreshCanvasUnlessPreview();
    }
}

void TavImageSessions::applyAndFinishEditingLayerEffects()
{
    if (!m_editingLayerEffects) return;
    const MergerPtr layer = m_image.activeLayer();
    if (const auto& library = TavImageEffectsLibrary::shared(); library && layer && layer->effects())
        library->useEffectsAsDefault(*layer->effects());
    m_editingLayerEffects = false;
    // Returns to the switched-off state while registration is still off, so that enableEffects
    // inside the step below makes a real change from off to on that undo can reverse.
    if (layer && !m_effectsEnabledBak) layer->disableEffectsQuiet();
    if (m_image.undoManager()) m_image.undoManager()->enableUndoRegistration();
    // Empties the member for the next session, while the local pointer keeps the old stack alive
    // for the undo action.
    const std::shared_ptr<TavEffects> backup = std::exchange(m_leyerEffectsBak, nullptr);
    // Checked only now, so that the flag, the backup and the registration are settled even if no
    // layer is active any more.
    if (!layer) return;
    const QString title = QStringLiteral("Edit Layers Effects");
    m_image.runUndoStep(title, true, "-[TavImage3 applyAndFinishEditingLayerEffects]", [&] {
        if (!m_effectsEnabledBak) layer->enableEffects();
        // The new effects are already on the layer, so only the way back is registered. The action
        // holds the layer and the backup by shared pointer and keeps both alive as long as it
        // stays in the history.
        m_image.registerUndo([layer, backup, title](TavImage3& image) { image.setLayerEffectsEffectsUndoTitle(layer, backup, title); });
    });
}

void TavImageSessions::cancelEditingLayerEffects()
{
    if (!m_editingLayerEffects) return;
    if (const MergerPtr layer = m_image.activeLayer()) {
        // The edited stack is cleaned up before setEffects replaces it, as it can no longer be
        // reached through the layer afterwards.
        if (const auto edited = layer->effects()) edited->cleanup();
        layer->setEffects(m_leyerEffectsBak);
        if (!m_effectsEnabledBak) layer->disableEffectsQuiet();
    }
    m_leyerEffectsBak.reset();
    m_editingLayerEffects = false;
    // Only after the old stack is back, so that the restore itself leaves no undo step.
    if (m_image.undoManager()) m_image.undoManager()->enableUndoRegistration();
    m_image.updateLayersTreeView();
    m_image.renders().rebuildGraph();
    m_image.refreshCanvasUnlessPreview();
}

// ---- Effect commands ------------------------------------------------------------------------

TavImage3::MergerList TavImageSessions::selectedLayersWithEnabledEffects() const
{
    // Keeps the order of the selection. The list is a separate copy, so the commands below can
    // change the layers' effects while they walk through it.
    MergerList layers;
    for (const MergerPtr& layer : m_image.selectedLayers())
        if (layer->hasAnyEffectEnabled()) layers.append(layer);
    return layers;
}

bool TavImageSessions::canEditEffects() const
{
    // Needs exactly one selected layer, as the session backs up a single stack. An open session
    // refuses a second one.
    return !m_image.isTyping() && !m_editingLayerEffects && m_image.activeLayer() && m_image.selectedLayers().size() == 1;
}

bool TavImageSessions::canCopyEffects() const
{
    const MergerPtr& layer = m_image.activeLayer();
    return layer && layer->hasEffects() && layer->hasAnyEffectEnabled();
}

bool TavImageSessions::canPasteEffects() const
{
    const auto& library = TavImageEffectsLibrary::shared();
    return !m_image.isTyping() && !m_image.selectedLayers().isEmpty() && library && library->clipboardContainsItems();
}

bool TavImageSessions::canClearEffects() const { return !m_image.isTyping() && !selectedLayersWithEnabledEffects().isEmpty(); }

bool TavImageSessions::canRasterizeEffects() const
{
    return !m_image.isTyping() && !TavProcessingManager::sharedInstance().isAnimation() && !selectedLayersWithEnabledEffects().isEmpty();
}

bool TavImageSessions::canEnableEffects() const
{
    if (m_image.isTyping()) return false;
    const MergerList layers = m_image.selectedLayers();
    // One layer is enough: with three selected layers of which one has its effects switched off,
    // the command is available.
    return std::any_of(layers.cbegin(), layers.cend(), [](const MergerPtr& layer) { return layer->hasEffects() && !layer->areEffectsEnabled(); });
}

bool TavImageSessions::canDisableEffects() const
{
    if (m_image.isTyping()) return false;
    const MergerList layers = selectedLayersWithEnabledEffects();
    // Tests two switches: the list holds layers with at least one effect enabled, and
    // areEffectsEnabled asks for the switch of the layer as a whole. Both must be on in the same
    // layer.
    return std::any_of(layers.cbegin(), layers.cend(), [](const MergerPtr& layer) { return layer->areEffectsEnabled(); });
}

void TavImageSessions::copyEffects()
{
    const auto& library = TavImageEffectsLibrary::shared();
    const MergerPtr& layer = m_image.activeLayer();
    if (library && layer && layer->effects()) library->copyEffectsToClipboard(*layer->effects());
}

// Pasting on three layers gives three undo steps. Each layer gets its own copy, since a shared
// stack would let an edit on one layer change the others.
void TavImageSessions::pasteEffects()
{
    const auto& library = TavImageEffectsLibrary::shared();
    const std::shared_ptr<TavEffects> first = library ? library->firstClipboardEffects() : nullptr;
    if (!first) return;
    const QString title = QStringLiteral("Paste Effects");
    // Each layer is a step of its own, even within one event.
    for (const MergerPtr& layer : m_image.selectedLayers())
        m_image.runUndoStep(title, true, "-[TavImage3 pasteEffects]",
                            [&] { m_image.setLayerEffectsEffectsUndoTitle(layer, first->copy(), title); });
}

void TavImageSessions::clearEffects()
{
    for (const MergerPtr& layer : selectedLayersWithEnabledEffects()) {
        const auto cleared = TavEffects::createWithMerger(layer);
        if (layer->isLayersGroupType()) {
            // A cleared group passes what lies below through, as a new group does.
            const auto& fill = cleared->fillEffect()->properties();
            // The value is set with the delegate and notifications off, because the new stack is
            // not on the layer yet. They must be on again before the stack is handed over, or
            // later edits would go unnoticed.
            fill->disableDelegateAndNotifications();
            fill->setIntegerForKey(28, QStringLiteral("blending"));
            fill->enableDelegateAndNotifications();
        }
        const QString title = QStringLiteral("Clear Effects");
        m_image.runUndoStep(title, true, "-[TavImage3 clearEffects]",
                            [&] { m_image.setLayerEffectsEffectsUndoTitle(layer, cleared, title); });
    }
}

void TavImageSessions::rasterizeEffects()
{
    // One step around the whole loop, unlike paste and clear: a single undo brings back all
    // rasterized layers.
    m_image.runUndoStep(QStringLiteral("Rasterize Effects"), true, "-[TavImage3 rasterizeEffects]", [this] {
        for (const MergerPtr& layer : selectedLayersWithEnabledEffects()) m_image.layers().rasterizeLayerRasterizeEffects(layer, true);
    });
}

void TavImageSessions::enableEffects()
{
    for (const MergerPtr& layer : m_image.selectedLayers()) layer->enableEffects();
}

void TavImageSessions::disableEffects()
{
    // Skips layers without an enabled effect, while enableEffects goes over the whole selection.
    for (const MergerPtr& layer : selectedLayersWithEnabledEffects()) layer->disableEffects();
}
