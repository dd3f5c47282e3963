// Filter sessions: a filter overlay previews on the active raster layer, is applied as one undo
// step of its own and is taken off again; the filter tool hosts the session and keeps the last
// filter for the apply-last-filter command.

#include "engine/image/sessions/TavImageSessions.h"

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavImageAppController.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavFilterOverlay.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"
#include "util/TavRequests.h"

namespace {

using namespace TavImage3Internals;

// Runs a filter overlay on a raster layer through start, apply and end. An overlay with a preview
// stays open until applyThenEndFilter or cancelFilter; one without can be applied and ended within
// the start. The start turns undo registration off, the apply turns it on just before the overlay
// writes its result, and the end restores whatever is left, so these calls have to come in this
// order. The layer owns the overlay, and m_flags tells the rest of the program that a session is
// open. Two further entry points apply a given filter at once.
const QString kFilterTool = QStringLiteral("TavFilterTool");

// Null for a null merger and for a merger that is not a filter overlay, so callers need only one
// check.
std::shared_ptr<TavFilterOverlay> overlayOf(const TavImage3::MergerPtr& filter) { return std::dynamic_pointer_cast<TavFilterOverlay>(filter); }

std::shared_ptr<TavImageFilterTool> filterTool()
{
    const auto& tools = TavImageSessionTools::shared();
    return tools ? tools->filterTool() : nullptr;
}

bool isActiveToolOfClass(const QString& className)
{
    const auto& tools = TavImageSessionTools::shared();
    return tools && tools->activeToolClassName() == className;
}

void activateFilterTool()
{
    if (const auto& tools = TavImageSessionTools::shared()) tools->setActiveToolWithClass(kFilterTool);
}

QString processingTitle() { return TavLocalization::tr("Localizable", "Processing..."); }

}  // namespace

bool TavImageSessions::canStartFilter(const QString&) const
{
    const MergerPtr layer = m_image.layers().layerTypeActiveLayer();
    // Same conditions as in canQuickAdjust apart from the typing check: a visible layer, a visible
    // base under a mask, and no pixel lock on the layer or a parent.
    if (!layer || !layer->isReallyVisible()) return false;
    if (layer->isMaskOrClippingMask() && !layer->isBaseLayerReallyVisible()) return false;
    return !layer->isPixelsLockedInSelfOrParent();
}

// Builds an overlay without a layer only to ask it two questions, then drops it; no session
// starts. A result of 0 means that no progress alert is needed before the start: the class is
// unknown or the filter has a preview.
int TavImageSessions::progressAlertTypeBeforeStartForFilterClass(const QString& className)
{
    const auto factory = TavLayerFilters::factoryForName(className);
    const auto overlay = factory ? overlayOf(factory(m_image.shared_from_this(), nullptr)) : nullptr;
    if (!overlay || overlay->hasPreview()) return 0;
    return overlay->applyPopup();
}

TavImage3::MergerPtr TavImageSessions::activeFilterable() const
{
    const auto layer = rasterLayer(m_image.layers().layerTypeActiveLayer());
    return layer ? layer->filterable() : nullptr;
}

bool TavImageSessions::isApplyingFilter() const
{
    const auto overlay = overlayOf(activeFilterable());
    return overlay && overlay->applying();
}

// ---- Start ----------------------------------------------------------------------------------------

void TavImageSessions::prepareUnrecordedLayerPreview()
{
    m_image.deleteDrawableIfExists();
    if (m_image.undoManager()) m_image.undoManager()->setGroupsByEvent(false);
    updateSelectedLayerSizesIfNecessary();
    // Nothing the preview does is recorded.
    if (m_image.undoManager()) m_image.undoManager()->disableUndoRegistration();
    TavCanvasRequests::startLayerModification();
}

void TavImageSessions::startFilterWithClassApplyFilterWithoutPreview(const QString& className, bool apply)
{
    const auto layer = rasterLayer(m_image.layers().layerTypeActiveLayer());
    const auto factory = TavLayerFilters::factoryForName(className);
    // An unknown class or no raster layer opens nothing: isFiltering stays NO for the caller.
    if (!layer || !factory) return;
    prepareUnrecordedLayerPreview();
    m_flags.filtering = true;
    layer->startFilteringWithClass(factory);
    const auto overlay = overlayOf(layer->filterable());
    // A filterable that is no overlay counts as having no preview. The branch below may therefore
    // use the overlay without a null check.
    m_flags.filteringWithoutPreview = !overlay || !overlay->hasPreview();
    // Deactivating the previous tool closes any other session here.
    activateFilterTool();
    if (!m_flags.filteringWithoutPreview) {
        overlay->addHelpers();
        TavCanvasRequests::updateCanvasContent();
    } else if (apply) {
        saveLastFilter();
        applyNoPreviewFilter();
    }
}

// ---- Apply ----------------------------------------------------------------------------------------

void TavImageSessions::applyNoPreviewFilter()
{
    // The overlay was attached a moment ago and no preview was drawn, so the graph is updated
    // before the apply renders through it.
    m_image.updateGraph();
    applyFilter();
    endFilter();
}

void TavImageSessions::applyFilter() { applyFilterWithMerger(m_image.layers().layerTypeActiveLayer()); }

void TavImageSessions::applyFilterWithCompletionHandler(std::function<void()> handler)
{
    applyFilterWithMergerWithCompletionHandler(m_image.layers().layerTypeActiveLayer(), std::move(handler));
}

void TavImageSessions::applyFilterWithMerger(const MergerPtr& layer) { applyFilterWithMergerWithCompletionHandler(layer, nullptr); }

// Does not end the session. With a handler, the caller ends it from there; without one, the caller
// ends it after the return. When the layer holds no overlay, nothing happens and the handler is
// not called.
void TavImageSessions::applyFilterWithMergerWithCompletionHandler(const MergerPtr& layer, std::function<void()> handler)
{
    const auto raster = rasterLayer(layer);
    const auto overlay = raster ? overlayOf(raster->filterable()) : nullptr;
    if (!overlay) return;
    // The filter records its own step.
    if (m_image.undoManager()) {
        m_image.undoManager()->enableUndoRegistration();
        m_image.undoManager()->setGroupsByEvent(true);
    }
    // The apply renders the filter's own nodes: they must be wired into the graph.
    m_image.updateGraphIfNecessary();
    if (handler) overlay->applyFilterWithCompletionHandler(std::move(handler));
    else overlay->applyFilter();
}

void TavImageSessions::applyThenEndFilter()
{
    const auto overlay = overlayOf(activeFilterable());
    if (!overlay) return;
    // Settings and last filter are saved while the overlay is still on the layer and the filter
    // tool is still active, because saveLastFilter checks both and the ending removes them.
    if (const auto tool = filterTool(); tool && isActiveToolOfClass(kFilterTool)) tool->rememberFilterSettings();
    saveLastFilter();
    // A filter without a window was applied when it started.
    if (!overlay->hasPreview()) return;
    const int popup = overlay->applyPopup();
    // 0 applies and ends directly. Any other value is passed on as the kind of progress display,
    // and the end then waits for the completion handler.
    if (popup == 0) {
        applyFilter();
        endFilter();
        return;
    }
    // The callbacks hold the image weakly, so a document closed in the meantime is not kept alive
    // and its callbacks do nothing.
    const std::weak_ptr<TavImage3> weakSelf = m_image.shared_from_this();
    TavShowProgress(processingTitle(), QString(), popup, false, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        self->sessions().applyFilterWithCompletionHandler([weakSelf] {
            if (const auto image = weakSelf.lock()) image->sessions().endFilter();
        });
    });
}

// ---- End ------------------------------------------------------------------------------------------

void TavImageSessions::endFilter() { endFilterWithMergerActivatePrevTool(m_image.layers().layerTypeActiveLayer(), true); }

// The overlay is taken off without an apply, so the layer's pixels need no restoring. The tool is
// left as it is.
void TavImageSessions::cancelFilter() { endFilterWithMergerActivatePrevTool(m_image.layers().layerTypeActiveLayer(), false); }

// Takes the layer as an argument because quickFilterWithFilterWithMergerUseSelection may filter a
// layer that is not the active one. With a null layer the flags, canvas and undo state are still
// settled.
void TavImageSessions::endFilterWithMergerActivatePrevTool(const MergerPtr& merger, bool activatePrevTool)
{
    const auto layer = rasterLayer(merger);
    if (layer) layer->endFiltering();
    m_image.updateGraphIfNecessary();
    // After the overlay has gone, the whole content node is marked dirty, so that the canvas is
    // drawn from the layer and not from the old preview.
    if (const auto node = layer ? layer->contentNode() : nullptr) node->dirtyAll();
    TavCanvasRequests::finishLayerModification();
    TavCanvasRequests::updateCanvasContent();
    m_flags.filtering = false;
    if (activatePrevTool) {
        if (const auto& tools = TavImageSessionTools::shared()) tools->setActiveToolToPrevious();
    }
    if (const auto controller = TavImageAppController::shared()) controller->endFilter();
    restoreUndoRegistrationAndGrouping();
    // Cleared after the tool switch and the controller call, so that both still see which kind of
    // session is closing.
    m_flags.filteringWithoutPreview = false;
}

// ---- Last filter ----------------------------------------------------------------------------------

void TavImageSessions::saveLastFilter()
{
    const auto overlay = overlayOf(activeFilterable());
    // The active tool must be the filter tool, so a filter applied while another tool is active
    // does not replace the remembered one.
    if (!overlay || !overlay->useAsLastFilter() || !isActiveToolOfClass(kFilterTool)) return;
    const auto& tools = TavImageSessionTools::shared();
    if (const auto tool = tools->filterTool()) tool->setLastFilterClass(overlay->filterClassName());
    // Only one of the two can be the last filter: a new filter drops the stored elastify vectors,
    // and saveLastElastify puts the elastify class in place of the filter class.
    if (const auto elastify = tools->elastifyTool()) elastify->clearStoredVectors();
}

void TavImageSessions::saveLastElastify()
{
    const auto& tools = TavImageSessionTools::shared();
    const auto elastify = tools ? tools->elastifyTool() : nullptr;
    if (!elastify || !isActiveToolOfClass(elastify->className())) return;
    elastify->storeVectors();
    if (const auto tool = tools->filterTool()) tool->setLastFilterClass(elastify->className());
}

bool TavImageSessions::canApplyLastFilter() const
{
    const auto tool = filterTool();
    return tool && tool->canApplyLastFilter();
}

QString TavImageSessions::lastFilterMenuTitle() const
{
    const auto tool = filterTool();
    if (!tool) return TavLocalization::tr("Menu", "ApplyLastFilter");
    // The menu names of filters with a window may end in dots; they are removed because repeating
    // the filter opens none.
    return TavLocalization::tr("Menu", tool->lastFilterName()).remove(QStringLiteral("..."));
}

void TavImageSessions::applyLastFilter()
{
    const auto tool = filterTool();
    if (!tool) return;
    // Elastify is remembered as a class name like a filter but has its own commit, so it is sent
    // to applyLastElastify. The tools object is known to exist here, as filterTool() returned a
    // tool from it.
    if (const auto elastify = TavImageSessionTools::shared()->elastifyTool(); elastify && tool->lastFilterClass() == elastify->className()) {
        elastify->setApplyingLast(true);
        applyLastElastify();
        elastify->setApplyingLast(false);
        return;
    }
    const auto controller = TavImageAppController::shared();
    if (!controller) return;
    tool->setApplyingLast(true);
    // The controller opens no window while the last filter is repeated, and a filter without
    // one is applied at once.
    controller->startFilter(tool->lastFilterClass());
    // If the start was refused or the filter has already been applied and ended, no session is
    // open and there is nothing left to apply.
    if (m_image.isFiltering()) applyThenEndFilter();
    tool->setApplyingLast(false);
}

void TavImageSessions::resetFilter()
{
    // The tool's settings are reset before the overlay is told, so that it finds the new values
    // when it reacts.
    if (const auto tool = filterTool()) tool->resetFilterSettings();
    if (const auto overlay = overlayOf(activeFilterable())) overlay->didResetFilter();
}

// ---- One-shot filter ------------------------------------------------------------------------------

void TavImageSessions::quickFilterWithFilterWithMergerUseSelection(const MergerPtr& filter, const MergerPtr& merger, bool)
{
    const auto layer = rasterLayer(merger);
    if (!layer || !filter) return;
    activateFilterTool();
    m_image.deleteDrawableIfExists();
    // Switched off as a started session does, so that the apply's enable has its matching disable.
    if (m_image.undoManager()) {
        m_image.undoManager()->setGroupsByEvent(false);
        m_image.undoManager()->disableUndoRegistration();
    }
    TavCanvasRequests::startLayerModification();
    layer->startFilteringWithFilter(filter);
    // Wires the filter just attached into the graph before it is applied. The whole session then
    // runs within this call, from the flag set below to the ending that clears it.
    m_image.updateGraph();
    m_flags.filtering = true;
    applyFilterWithMerger(layer);
    endFilterWithMergerActivatePrevTool(layer, true);
}

// Applies a filter without a session: no tool switch, no flags and no change to undo registration,
// so whether the change is recorded depends on the state the caller has set.
void TavImageSessions::applyFilterWithoutPreviewWithNameToLayer(const QString& name, const MergerPtr& merger)
{
    const auto layer = rasterLayer(merger);
    const auto filter = layer ? TavLayerFilters::createFilterWithNameImageMerger(name, m_image.shared_from_this(), layer) : nullptr;
    const auto overlay = overlayOf(filter);
    if (!overlay) return;
    layer->startFilteringWithFilter(filter);
    m_image.updateGraphIfNecessary();
    // A hidden layer is not in the graph: its own nodes are wired for the apply only.
    const bool wiredForApply = !layer->nodesConnected();
    if (wiredForApply) layer->connectNodes();
    overlay->applyFilter();
    if (wiredForApply) layer->disconnectNodes();
    // Runs after the apply and the disconnect; the graph update that follows then sees the layer
    // without the filter.
    layer->endFiltering();
    m_image.updateGraphIfNecessary();
}
