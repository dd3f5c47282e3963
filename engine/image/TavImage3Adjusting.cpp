// Adjustment-layer and quick-adjustment sessions: an adjustment layer edited in its window with
// its earlier values kept for a cancel, and a quick adjustment previewed on the active raster
// layer and written into its pixels once. Both run with undo registration off until they apply.

#include "engine/image/TavImage3.h"

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavImageAppController.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavEditableAdjustment.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"

namespace {

using namespace TavImage3Internals;

const QString kAdjustmentTool = QStringLiteral("TavAdjustmentTool");
const QString kQuickAdjustmentTool = QStringLiteral("TavQuickAdjustmentTool");

// The dynamic cast gives null for an empty pointer as well as for a layer of another type, so
// callers need only one null test.
TavEditableAdjustment* editable(const TavImage3::MergerPtr& merger) { return dynamic_cast<TavEditableAdjustment*>(merger.get()); }

// The values kept when the edit started come back, without undo.
void putBackValuesBeforeEditing(const TavImage3::MergerPtr& layer)
{
    // The cast result borrows from the shared pointer held by the caller and must not outlive it.
    const auto adjustment = editable(layer);
    if (!adjustment) return;
    // The adjustment and the layer's properties each keep values of their own. Both were prepared
    // in startEditingActiveAdjustmentLayer, so both have to be cancelled, or half of the edit
    // would stay.
    adjustment->cancelModalEditing();
    layer->properties()->cancelModalEditing();
}

void activatePreviousTool()
{
    // Without a shared tools object the current tool stays active.
    if (const auto& tools = TavImageSessionTools::shared()) tools->setActiveToolToPrevious();
}

}  // namespace

// ---- Adjustment layers ----------------------------------------------------------------------------

bool TavImage3::canAddAdjustmentLayer() const { return !isTyping() && m_activeLayer; }

bool TavImage3::canEditAdjustmentLayer() const { return !isTyping() && isActiveAdjustmentLayerEditable(); }

bool TavImage3::isActiveAdjustmentLayerEditable() const
{
    // An active layer of another type gives null here and counts as not editable.
    const auto adjustment = editable(adjustmentTypeActiveLayer());
    return adjustment && adjustment->isEditable();
}

bool TavImage3::isActiveAdjustmentLayerClippingMask() const
{
    // No cast to TavEditableAdjustment here: the clipping question is put to any adjustment-type
    // layer, even one that cannot be edited.
    const MergerPtr adjustment = adjustmentTypeActiveLayer();
    return adjustment && adjustment->isClippingMask();
}

// Opens the session that applyLayerAdjusting, cancelLayerAdjusting or endLayerAdjustment later
// closes or writes. If the active layer is not an editable adjustment it returns before anything
// has changed, so no undo state needs restoring.
void TavImage3::startEditingActiveAdjustmentLayer(bool justAdded)
{
    const MergerPtr layer = adjustmentTypeActiveLayer();
    const auto adjustment = editable(layer);
    if (!adjustment) return;
    deleteDrawableIfExists();
    // Both sets of earlier values are taken before the tool and its window can change anything;
    // putBackValuesBeforeEditing relies on them.
    adjustment->prepareModalEditing();
    layer->properties()->prepareModalEditing();
    if (m_undoManager) m_undoManager->disableUndoRegistration();
    TavCanvasRequests::startLayerModification();
    // Both fields are set before the tool switch, so code that runs during the switch already sees
    // this session as open.
    m_sessions.layerAdjusting = true;
    m_layerAdjustingJustAdded = justAdded;
    // Deactivating the previous tool closes any other session here.
    activateToolWithClass(kAdjustmentTool);
    TavCanvasRequests::updateCanvasContent();
}

void TavImage3::resetLayerAdjustment()
{
    // Resets the values only. The session stays open and can still be applied or cancelled.
    if (const auto adjustment = editable(adjustmentTypeActiveLayer())) adjustment->resetAdjustments();
}

// Without a preview this neither applies nor ends the session. Otherwise the order matters: ending
// first would clear the session flag and clean up the adjustment before its values were applied.
void TavImage3::applyThenEndLayerAdjustment()
{
    const auto adjustment = editable(adjustmentTypeActiveLayer());
    if (!adjustment || !adjustment->hasPreview()) return;
    applyLayerAdjusting();
    endLayerAdjustmentAndActivatePrevTool(true);
}

void TavImage3::applyLayerAdjusting()
{
    const MergerPtr layer = adjustmentTypeActiveLayer();
    // The adjustment layer outlives its session: outside one there is nothing to apply, and an
    // enable here would have no disable to match.
    if (!layer || !isLayerAdjusting()) return;
    // A just-added layer's edit stays unrecorded and so belongs to the step that added it.
    if (!m_layerAdjustingJustAdded && m_undoManager) m_undoManager->enableUndoRegistration();
    // Has to follow the enable above, since a titled step is recorded only while registration is
    // on. For a just-added layer registration is still off at this point.
    layer->properties()->applyModalEditingWithUndoTitle(TavLocalization::tr("Menu", "EditAdjustmentLayer"));
}

// Differs from endLayerAdjustment only in the last argument: here the previous tool is not
// activated.
void TavImage3::cancelLayerAdjusting()
{
    putBackValuesBeforeEditing(adjustmentTypeActiveLayer());
    endLayerAdjustmentAndActivatePrevTool(false);
}

// Drops edits that were not applied, as a cancel does, and then returns to the previous tool. The
// applying path therefore calls the shared ending directly and skips this method.
void TavImage3::endLayerAdjustment()
{
    putBackValuesBeforeEditing(adjustmentTypeActiveLayer());
    endLayerAdjustmentAndActivatePrevTool(true);
}

// Common ending for apply, cancel and end. It does not touch the edited values: the caller must
// have applied them or put them back first.
void TavImage3::endLayerAdjustmentAndActivatePrevTool(bool activatePrevTool)
{
    // Held from the start because the tool switch and the controller call run before the last use
    // of the layer below.
    const MergerPtr layer = adjustmentTypeActiveLayer();
    if (const auto adjustment = editable(layer)) adjustment->cleanupAdjustment();
    TavCanvasRequests::finishLayerModification();
    TavCanvasRequests::updateCanvasContent();
    // Cleared before the tool switch, so that deactivating the adjustment tool does not find the
    // session still open.
    m_sessions.layerAdjusting = false;
    if (activatePrevTool) activatePreviousTool();
    if (const auto controller = TavImageAppController::shared()) controller->endEditingAdjustmentLayer();
    // The mask added with the layer becomes the active layer.
    if (layer && TLSettings::boolForKey(TLSettingAutoAddAdjustmentMaskKey)) {
        // A null target leaves the active layer as it is.
        if (const MergerPtr target = mergerToAddAdjustmentLayer(layer)) activateMerger(target);
    }
    // Comes last: after a cancel or a just-added edit, registration is still off while the tool
    // switch and the layer change above run.
    restoreUndoRegistrationAndGrouping();
}

// ---- Quick adjustments ----------------------------------------------------------------------------

bool TavImage3::canQuickAdjust() const
{
    if (isTyping()) return false;
    // Null when the active layer is not of the layer type, which rules out quick adjustments on
    // groups and adjustment layers.
    const MergerPtr layer = layerTypeActiveLayer();
    if (!layer || !layer->isReallyVisible()) return false;
    // A mask or clipping mask shows only through its base layer, so a visible mask on a hidden
    // base is refused too.
    if (layer->isMaskOrClippingMask() && !layer->isBaseLayerReallyVisible()) return false;
    return !layer->isPixelsLockedInSelfOrParent();
}

TavImage3::MergerPtr TavImage3::activeQuickAdjustment() const
{
    // Null both when the active layer is no raster layer and when it has no quick adjustment
    // running.
    const auto layer = rasterLayer(layerTypeActiveLayer());
    return layer ? layer->quickAdjustment() : nullptr;
}

void TavImage3::startQuickAdjustmentWithClass(const QString& className)
{
    const auto layer = rasterLayer(layerTypeActiveLayer());
    const auto adjustmentClass = TavEditableAdjustment::adjustmentClassForName(className);
    // An unknown class name or a non-raster layer leaves everything untouched, including undo
    // registration.
    if (!layer || !adjustmentClass) return;
    prepareUnrecordedLayerPreview();
    m_sessions.quickAdjusting = true;
    // The adjustment is created before its tool is activated, so the tool can find it on the
    // layer.
    layer->startQuickAdjustmentWithClass(adjustmentClass);
    // Deactivating the previous tool closes any other session here.
    activateToolWithClass(kQuickAdjustmentTool);
    const auto adjustment = editable(layer->quickAdjustment());
    // With a preview the session stays open for the user. Without one it is applied and ended at
    // once. A missing adjustment also takes that branch: applying then returns early, and ending
    // still clears the flag and restores undo.
    if (adjustment && adjustment->hasPreview()) TavCanvasRequests::updateCanvasContent();
    else applyNoPreviewQuickAdjustment();
}

void TavImage3::applyNoPreviewQuickAdjustment()
{
    // No canvas update was requested on this branch, so the graph is brought up to date here
    // before the pixels are written.
    updateGraph();
    applyQuickAdjustment();
    endQuickAdjustment();
}

void TavImage3::applyThenEndQuickAdjustment()
{
    // Applying must come first, because ending cleans up the adjustment and takes it off the
    // layer.
    applyQuickAdjustment();
    endQuickAdjustment();
}

void TavImage3::applyQuickAdjustment() { applyQuickAdjustmentWithMerger(layerTypeActiveLayer()); }

void TavImage3::applyQuickAdjustmentWithMerger(const MergerPtr& merger)
{
    const auto layer = rasterLayer(merger);
    const auto adjustment = editable(layer ? layer->quickAdjustment() : nullptr);
    // Returns before the undo manager is touched, so a call without an adjustment does not
    // unbalance registration.
    if (!adjustment) return;
    // The adjustment records its own step.
    if (m_undoManager) {
        m_undoManager->enableUndoRegistration();
        m_undoManager->setGroupsByEvent(true);
    }
    adjustment->applyQuickAdjustment();
}

void TavImage3::endQuickAdjustment()
{
    // The cleanup precedes the shared ending, after which the layer no longer hands out the
    // adjustment.
    if (const auto adjustment = editable(activeQuickAdjustment())) adjustment->cleanupAdjustment();
    endQuickAdjustmentWithMergerActivatePrevTool(layerTypeActiveLayer(), true);
}

void TavImage3::cancelQuickAdjustment()
{
    // The pixels were never written, so dropping the adjustment is all a cancel needs. Unlike
    // endQuickAdjustment, it leaves the previous tool inactive.
    if (const auto adjustment = editable(activeQuickAdjustment())) adjustment->cleanupAdjustment();
    endQuickAdjustmentWithMergerActivatePrevTool(layerTypeActiveLayer(), false);
}

void TavImage3::endQuickAdjustmentWithMergerActivatePrevTool(const MergerPtr& merger, bool activatePrevTool)
{
    // With no raster layer the steps for the layer are skipped, but the session flag, the
    // controller and the undo state are still dealt with.
    const auto layer = rasterLayer(merger);
    if (layer) layer->endQuickAdjustment();
    // Once the adjustment is off the layer, the graph is updated without it, and then the content
    // node is marked dirty so the preview does not linger.
    updateGraphIfNecessary();
    if (const auto node = layer ? layer->contentNode() : nullptr) node->dirtyAll();
    TavCanvasRequests::finishLayerModification();
    TavCanvasRequests::updateCanvasContent();
    m_sessions.quickAdjusting = false;
    if (activatePrevTool) activatePreviousTool();
    if (const auto controller = TavImageAppController::shared()) controller->endQuickAdjustmentLayer();
    restoreUndoRegistrationAndGrouping();
}

void TavImage3::resetLayerQuickAdjustment()
{
    // Does nothing when no quick adjustment is running; otherwise the session stays open.
    if (const auto adjustment = editable(activeQuickAdjustment())) adjustment->resetAdjustments();
}
