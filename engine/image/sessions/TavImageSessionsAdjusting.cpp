// Adjustment-layer and quick-adjustment sessions: an adjustment layer edited in its window with
// its earlier values kept for a cancel, and a quick adjustment previewed on the active raster
// layer and written into its pixels once. Both run with undo registration off until they apply.

#include "engine/image/sessions/TavImageSessions.h"

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavImageAppController.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavEditableAdjustment.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"

namespace {

using namespace TavImage3Internals;

// Takes an edit from its start through apply or cancel to a shared ending, either on the active
// adjustment layer itself or on a quick adjustment held by the active raster layer. Each start
// sets its flag in m_flags before it switches to the session's tool, and each ending clears that
// flag before it goes back to the previous tool. Apply has to run before the ending, which cleans
// the adjustment up and restores undo registration. The layer under edit is not stored: apply and
// end look up the active layer again.
const QString kAdjustmentTool = QStringLiteral("TavAdjustmentTool");
const QString kQuickAdjustmentTool = QStringLiteral("TavQuickAdjustmentTool");

// Gives a non-owning pointer that lives no longer than the merger. A null merger and a merger of
// another class both give null, so one test of the result covers both cases.
TavEditableAdjustment* editable(const TavImage3::MergerPtr& merger) { return dynamic_cast<TavEditableAdjustment*>(merger.get()); }

// The values kept when the edit started come back, without undo.
void putBackValuesBeforeEditing(const TavImage3::MergerPtr& layer)
{
    const auto adjustment = editable(layer);
    if (!adjustment) return;
    // An edit keeps two backups, one in the adjustment and one in the layer's properties. Both
    // were made by prepareModalEditing at the start, so both have to be cancelled together.
    adjustment->cancelModalEditing();
    layer->properties()->cancelModalEditing();
}

}  // namespace

// ---- Adjustment layers ----------------------------------------------------------------------------

bool TavImageSessions::canAddAdjustmentLayer() const { return !m_image.isTyping() && m_image.activeLayer(); }

bool TavImageSessions::canEditAdjustmentLayer() const { return !m_image.isTyping() && isActiveAdjustmentLayerEditable(); }

// False also when the active layer is no adjustment layer, so canEditAdjustmentLayer needs no test
// of its own for that.
bool TavImageSessions::isActiveAdjustmentLayerEditable() const
{
    const auto adjustment = editable(m_image.layers().adjustmentTypeActiveLayer());
    return adjustment && adjustment->isEditable();
}

bool TavImageSessions::isActiveAdjustmentLayerClippingMask() const
{
    const MergerPtr adjustment = m_image.layers().adjustmentTypeActiveLayer();
    return adjustment && adjustment->isClippingMask();
}

// The order matters: the backups are taken before any value can change, and registration goes off
// before the tool switch, so that nothing done by the switch is recorded. Without an editable
// adjustment layer it returns before touching any state.
void TavImageSessions::startEditingActiveAdjustmentLayer(bool justAdded)
{
    const MergerPtr layer = m_image.layers().adjustmentTypeActiveLayer();
    const auto adjustment = editable(layer);
    if (!adjustment) return;
    m_image.deleteDrawableIfExists();
    adjustment->prepareModalEditing();
    layer->properties()->prepareModalEditing();
    if (m_image.undoManager()) m_image.undoManager()->disableUndoRegistration();
    TavCanvasRequests::startLayerModification();
    m_flags.layerAdjusting = true;
    // Read again by applyLayerAdjusting: true keeps the edit out of the undo history, false gives
    // it a step of its own.
    m_layerAdjustingJustAdded = justAdded;
    // Deactivating the previous tool closes any other session here.
    activateToolWithClass(kAdjustmentTool);
    TavCanvasRequests::updateCanvasContent();
}

void TavImageSessions::resetLayerAdjustment()
{
    if (const auto adjustment = editable(m_image.layers().adjustmentTypeActiveLayer())) adjustment->resetAdjustments();
}

// Calls the shared ending directly and not endLayerAdjustment, which would first put the old
// values back. An adjustment without a preview is left alone, and its session is not ended here.
void TavImageSessions::applyThenEndLayerAdjustment()
{
    const auto adjustment = editable(m_image.layers().adjustmentTypeActiveLayer());
    if (!adjustment || !adjustment->hasPreview()) return;
    applyLayerAdjusting();
    endLayerAdjustmentAndActivatePrevTool(true);
}

void TavImageSessions::applyLayerAdjusting()
{
    const MergerPtr layer = m_image.layers().adjustmentTypeActiveLayer();
    // The adjustment layer outlives its session: outside one there is nothing to apply, and an
    // enable here would have no disable to match.
    if (!layer || !m_image.isLayerAdjusting()) return;
    // A just-added layer's edit stays unrecorded and so belongs to the step that added it.
    if (!m_layerAdjustingJustAdded && m_image.undoManager()) m_image.undoManager()->enableUndoRegistration();
    // Runs after registration is back on, since the properties record the change under this title.
    // For an existing layer the reverse order would lose the undo step.
    layer->properties()->applyModalEditingWithUndoTitle(TavLocalization::tr("Menu", "EditAdjustmentLayer"));
}

// Restores the same values as endLayerAdjustment. The two differ only in the tool: this one leaves
// the active tool as it is, the other goes back to the previous one.
void TavImageSessions::cancelLayerAdjusting()
{
    putBackValuesBeforeEditing(m_image.layers().adjustmentTypeActiveLayer());
    endLayerAdjustmentAndActivatePrevTool(false);
}

void TavImageSessions::endLayerAdjustment()
{
    putBackValuesBeforeEditing(m_image.layers().adjustmentTypeActiveLayer());
    endLayerAdjustmentAndActivatePrevTool(true);
}

// Common ending for apply, cancel and end. It neither applies nor restores values, so the caller
// must have done one of the two before.
void TavImageSessions::endLayerAdjustmentAndActivatePrevTool(bool activatePrevTool)
{
    // Fetched once at the top and held, because the tool switch and the controller call below run
    // before the layer is used again for the mask.
    const MergerPtr layer = m_image.layers().adjustmentTypeActiveLayer();
    if (const auto adjustment = editable(layer)) adjustment->cleanupAdjustment();
    TavCanvasRequests::finishLayerModification();
    TavCanvasRequests::updateCanvasContent();
    m_flags.layerAdjusting = false;
    if (activatePrevTool) activatePreviousTool();
    if (const auto controller = TavImageAppController::shared()) controller->endEditingAdjustmentLayer();
    // The mask added with the layer becomes the active layer.
    if (layer && TLSettings::boolForKey(TLSettingAutoAddAdjustmentMaskKey)) {
        if (const MergerPtr target = m_image.layers().mergerToAddAdjustmentLayer(layer)) m_image.layers().activateMerger(target);
    }
    // Comes last, so that after a cancel the tool switch and the layer activation above still run
    // with registration off.
    restoreUndoRegistrationAndGrouping();
}

// ---- Quick adjustments ----------------------------------------------------------------------------

bool TavImageSessions::canQuickAdjust() const
{
    // The layer must be visible, and a mask or clipping mask also needs a visible base layer. A
    // visible mask over a hidden base is therefore refused. A pixel lock on the layer or on a
    // parent refuses too, as the result is written into the pixels.
    if (m_image.isTyping()) return false;
    const MergerPtr layer = m_image.layers().layerTypeActiveLayer();
    if (!layer || !layer->isReallyVisible()) return false;
    if (layer->isMaskOrClippingMask() && !layer->isBaseLayerReallyVisible()) return false;
    return !layer->isPixelsLockedInSelfOrParent();
}

TavImage3::MergerPtr TavImageSessions::activeQuickAdjustment() const
{
    const auto layer = rasterLayer(m_image.layers().layerTypeActiveLayer());
    return layer ? layer->quickAdjustment() : nullptr;
}

// Both lookups come before any state changes, so an unknown class name or a non-raster layer
// leaves undo registration, flags and tool untouched.
void TavImageSessions::startQuickAdjustmentWithClass(const QString& className)
{
    const auto layer = rasterLayer(m_image.layers().layerTypeActiveLayer());
    const auto adjustmentClass = TavEditableAdjustment::adjustmentClassForName(className);
    if (!layer || !adjustmentClass) return;
    prepareUnrecordedLayerPreview();
    m_flags.quickAdjusting = true;
    layer->startQuickAdjustmentWithClass(adjustmentClass);
    // Deactivating the previous tool closes any other session here.
    activateToolWithClass(kQuickAdjustmentTool);
    // Decides how the session goes on: an adjustment with a preview stays open until it is applied
    // or cancelled, one without is applied and ended before this method returns. A failed cast
    // also takes the second way, where the apply does nothing and the ending still closes the
    // session.
    const auto adjustment = editable(layer->quickAdjustment());
    if (adjustment && adjustment->hasPreview()) TavCanvasRequests::updateCanvasContent();
    else applyNoPreviewQuickAdjustment();
}

// The graph is brought up to date first, because the adjustment was attached a moment ago and no
// preview has been drawn with it.
void TavImageSessions::applyNoPreviewQuickAdjustment()
{
    m_image.updateGraph();
    applyQuickAdjustment();
    endQuickAdjustment();
}

void TavImageSessions::applyThenEndQuickAdjustment()
{
    applyQuickAdjustment();
    endQuickAdjustment();
}

void TavImageSessions::applyQuickAdjustment() { applyQuickAdjustmentWithMerger(m_image.layers().layerTypeActiveLayer()); }

// Returns before touching the undo manager when the layer holds no quick adjustment, so
// registration is enabled only when there is something to apply.
void TavImageSessions::applyQuickAdjustmentWithMerger(const MergerPtr& merger)
{
    const auto layer = rasterLayer(merger);
    const auto adjustment = editable(layer ? layer->quickAdjustment() : nullptr);
    if (!adjustment) return;
    // The adjustment records its own step.
    if (m_image.undoManager()) {
        // Undoes the two settings made by prepareUnrecordedLayerPreview, which had turned
        // registration and grouping by event off.
        m_image.undoManager()->enableUndoRegistration();
        m_image.undoManager()->setGroupsByEvent(true);
    }
    adjustment->applyQuickAdjustment();
}

// Cleanup comes first because the adjustment is reached through the layer, and the ending below
// tells the layer to end its quick adjustment.
void TavImageSessions::endQuickAdjustment()
{
    if (const auto adjustment = editable(activeQuickAdjustment())) adjustment->cleanupAdjustment();
    endQuickAdjustmentWithMergerActivatePrevTool(m_image.layers().layerTypeActiveLayer(), true);
}

// Nothing has to be put back: the pixels are written only by applyQuickAdjustment, which is not
// called here. Unlike endQuickAdjustment it does not activate the previous tool.
void TavImageSessions::cancelQuickAdjustment()
{
    if (const auto adjustment = editable(activeQuickAdjustment())) adjustment->cleanupAdjustment();
    endQuickAdjustmentWithMergerActivatePrevTool(m_image.layers().layerTypeActiveLayer(), false);
}

void TavImageSessions::endQuickAdjustmentWithMergerActivatePrevTool(const MergerPtr& merger, bool activatePrevTool)
{
    const auto layer = rasterLayer(merger);
    if (layer) layer->endQuickAdjustment();
    // The graph follows the removal of the adjustment first; then the content node is marked dirty
    // as a whole, so that the canvas update below does not show the old preview.
    m_image.updateGraphIfNecessary();
    if (const auto node = layer ? layer->contentNode() : nullptr) node->dirtyAll();
    TavCanvasRequests::finishLayerModification();
    TavCanvasRequests::updateCanvasContent();
    m_flags.quickAdjusting = false;
    if (activatePrevTool) activatePreviousTool();
    if (const auto controller = TavImageAppController::shared()) controller->endQuickAdjustmentLayer();
    restoreUndoRegistrationAndGrouping();
}

void TavImageSessions::resetLayerQuickAdjustment()
{
    if (const auto adjustment = editable(activeQuickAdjustment())) adjustment->resetAdjustments();
}
