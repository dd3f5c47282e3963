// Filter sessions: a filter overlay previews on the active raster layer, is applied as one undo
// step of its own and is taken off again; the filter tool hosts the session and keeps the last
// filter for the apply-last-filter command.

#include "engine/image/TavImage3.h"

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavImageAppController.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavFilterOverlay.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"
#include "util/TavRequests.h"

namespace {

using namespace TavImage3Internals;

// The same string switches the tool on and is compared with the active tool's class name, so both
// uses depend on it being identical.
const QString kFilterTool = QStringLiteral("TavFilterTool");

// Gives null for a null filter as well as for one of another type, so callers need only a single
// test.
std::shared_ptr<TavFilterOverlay> overlayOf(const TavImage3::MergerPtr& filter) { return std::dynamic_pointer_cast<TavFilterOverlay>(filter); }

std::shared_ptr<TavImageFilterTool> filterTool()
{
    const auto& tools = TavImageSessionTools::shared();
    return tools ? tools->filterTool() : nullptr;
}

// Without session tools no tool counts as active, and the answer is false.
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

// The class name is ignored: the answer depends on the active layer alone and is the same for
// every filter. A mask must be visible itself and also sit on a visible base.
bool TavImage3::canStartFilter(const QString&) const
{
    const MergerPtr layer = layerTypeActiveLayer();
    if (!layer || !layer->isReallyVisible()) return false;
    if (layer->isMaskOrClippingMask() && !layer->isBaseLayerReallyVisible()) return false;
    return !layer->isPixelsLockedInSelfOrParent();
}

int TavImage3::progressAlertTypeBeforeStartForFilterClass(const QString& className)
{
    const auto factory = TavLayerFilters::factoryForName(className);
    // A throwaway overlay, built without a layer, is asked for its popup type. An unknown class
    // and a filter with a preview both give 0, which means no progress alert before the start.
    const auto overlay = factory ? overlayOf(factory(shared_from_this(), nullptr)) : nullptr;
    if (!overlay || overlay->hasPreview()) return 0;
    return overlay->applyPopup();
}

TavImage3::MergerPtr TavImage3::activeFilterable() const
{
    const auto layer = rasterLayer(layerTypeActiveLayer());
    return layer ? layer->filterable() : nullptr;
}

bool TavImage3::isApplyingFilter() const
{
    const auto overlay = overlayOf(activeFilterable());
    return overlay && overlay->applying();
}

// ---- Start ----------------------------------------------------------------------------------------

void TavImage3::prepareUnrecordedLayerPreview()
{
    deleteDrawableIfExists();
    if (m_undoManager) m_undoManager->setGroupsByEvent(false);
    // This runs before registration is switched off, so a size change it may register is not
    // swallowed along with the preview.
    updateSelectedLayerSizesIfNecessary();
    // Nothing the preview does is recorded.
    if (m_undoManager) m_undoManager->disableUndoRegistration();
    TavCanvasRequests::startLayerModification();
}

void TavImage3::startFilterWithClassApplyFilterWithoutPreview(const QString& className, bool apply)
{
    const auto layer = rasterLayer(layerTypeActiveLayer());
    const auto factory = TavLayerFilters::factoryForName(className);
    // An unknown class or no raster layer opens nothing: isFiltering stays NO for the caller.
    if (!layer || !factory) return;
    // The layer and class are checked before this point, so a refused start leaves the undo
    // manager and the session flags untouched.
    prepareUnrecordedLayerPreview();
    m_sessions.filtering = true;
    layer->startFilteringWithClass(factory);
    const auto overlay = overlayOf(layer->filterable());
    // A missing overlay counts as having no preview. The branch below may therefore use the
    // overlay without testing it again.
    m_sessions.filteringWithoutPreview = !overlay || !overlay->hasPreview();
    // Deactivating the previous tool closes any other session here.
    activateFilterTool();
    if (!m_sessions.filteringWithoutPreview) {
        overlay->addHelpers();
        TavCanvasRequests::updateCanvasContent();
    } else if (apply) {
        // This has to follow the activation of the filter tool, because saveLastFilter does
        // nothing while another tool is active. When apply is false, a filter without a preview
        // stays open and unapplied.
        saveLastFilter();
        applyNoPreviewFilter();
    }
}

// ---- Apply ----------------------------------------------------------------------------------------

void TavImage3::applyNoPreviewFilter()
{
    updateGraph();
    applyFilter();
    endFilter();
}

void TavImage3::applyFilter() { applyFilterWithMerger(layerTypeActiveLayer()); }

void TavImage3::applyFilterWithCompletionHandler(std::function<void()> handler)
{
    applyFilterWithMergerWithCompletionHandler(layerTypeActiveLayer(), std::move(handler));
}

void TavImage3::applyFilterWithMerger(const MergerPtr& layer) { applyFilterWithMergerWithCompletionHandler(layer, nullptr); }

void TavImage3::applyFilterWithMergerWithCompletionHandler(const MergerPtr& layer, std::function<void()> handler)
{
    const auto raster = rasterLayer(layer);
    const auto overlay = raster ? overlayOf(raster->filterable()) : nullptr;
    // Without a filter overlay on the layer the handler is not called, and the undo state stays as
    // it was.
    if (!overlay) return;
    // The filter records its own step.
    if (m_undoManager) {
        // Reverses in opposite order what the session start switched off. A cancelled filter does
        // not pass here and relies on the restore at the end of the session.
        m_undoManager->enableUndoRegistration();
        m_undoManager->setGroupsByEvent(true);
    }
    // The apply renders the filter's own nodes: they must be wired into the graph.
    updateGraphIfNecessary();
    if (handler) overlay->applyFilterWithCompletionHandler(std::move(handler));
    else overlay->applyFilter();
}

void TavImage3::applyThenEndFilter()
{
    const auto overlay = overlayOf(activeFilterable());
    if (!overlay) return;
    // Settings are remembered before the filter is applied and ended, while the filter tool is
    // still the active one.
    if (const auto tool = filterTool(); tool && isActiveToolOfClass(kFilterTool)) tool->rememberFilterSettings();
    saveLastFilter();
    // A filter without a window was applied when it started.
    if (!overlay->hasPreview()) return;
    const int popup = overlay->applyPopup();
    // Popup type 0 applies and ends within this call. Any other type moves the work into the
    // progress callback, so the session may still be open when this method returns.
    if (popup == 0) {
        applyFilter();
        endFilter();
        return;
    }
    // The callbacks hold the image weakly and lock it again at each stage, so a closed document is
    // not kept alive by a pending apply.
    const std::weak_ptr<TavImage3> weakSelf = shared_from_this();
    TavShowProgress(processingTitle(), QString(), popup, false, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        // Ending from the completion handler keeps the filter on the layer until the apply reports
        // that it is done.
        self->applyFilterWithCompletionHandler([weakSelf] {
            if (const auto image = weakSelf.lock()) image->endFilter();
        });
    });
}

// ---- End ------------------------------------------------------------------------------------------

void TavImage3::endFilter() { endFilterWithMergerActivatePrevTool(layerTypeActiveLayer(), true); }

// Applies nothing and, unlike endFilter, does not switch back to the previous tool.
void TavImage3::cancelFilter() { endFilterWithMergerActivatePrevTool(layerTypeActiveLayer(), false); }

// Closes the session even when the layer is null or not a raster layer: only the layer's own steps
// are skipped, while the flags, the controller and the undo state are still reset.
void TavImage3::endFilterWithMergerActivatePrevTool(const MergerPtr& merger, bool activatePrevTool)
{
    const auto layer = rasterLayer(merger);
    if (layer) layer->endFiltering();
    updateGraphIfNecessary();
    if (const auto node = layer ? layer->contentNode() : nullptr) node->dirtyAll();
    TavCanvasRequests::finishLayerModification();
    TavCanvasRequests::updateCanvasContent();
    // Cleared before the tool switch, so that code run by the switch no longer sees an open
    // filter. The filteringWithoutPreview flag stays set until the last line and can still be read
    // during the switch.
    m_sessions.filtering = false;
    if (activatePrevTool) {
        if (const auto& tools = TavImageSessionTools::shared()) tools->setActiveToolToPrevious();
    }
    if (const auto controller = TavImageAppController::shared()) controller->endFilter();
    restoreUndoRegistrationAndGrouping();
    m_sessions.filteringWithoutPreview = false;
}

// ---- Last filter ----------------------------------------------------------------------------------

void TavImage3::saveLastFilter()
{
    const auto overlay = overlayOf(activeFilterable());
    if (!overlay || !overlay->useAsLastFilter() || !isActiveToolOfClass(kFilterTool)) return;
    // Needs no null test, since the check for the active tool above fails when there are no
    // session tools.
    const auto& tools = TavImageSessionTools::shared();
    if (const auto tool = tools->filterTool()) tool->setLastFilterClass(overlay->filterClassName());
    // The stored vectors belong to a repeated elastify, so they are dropped once another filter
    // becomes the last one.
    if (const auto elastify = tools->elastifyTool()) elastify->clearStoredVectors();
}

void TavImage3::saveLastElastify()
{
    const auto& tools = TavImageSessionTools::shared();
    const auto elastify = tools ? tools->elastifyTool() : nullptr;
    if (!elastify || !isActiveToolOfClass(elastify->className())) return;
    // Stores what applyLastElastify later restores. The class name set below is what sends
    // applyLastFilter down the elastify branch.
    elastify->storeVectors();
    if (const auto tool = tools->filterTool()) tool->setLastFilterClass(elastify->className());
}

bool TavImage3::canApplyLastFilter() const
{
    const auto tool = filterTool();
    return tool && tool->canApplyLastFilter();
}

QString TavImage3::lastFilterMenuTitle() const
{
    const auto tool = filterTool();
    if (!tool) return TavLocalization::tr("Menu", "ApplyLastFilter");
    // The dots that announce a window are taken off, so a name shown as "Blur..." reads "Blur"
    // here.
    return TavLocalization::tr("Menu", tool->lastFilterName()).remove(QStringLiteral("..."));
}

void TavImage3::applyLastFilter()
{
    const auto tool = filterTool();
    if (!tool) return;
    // The filter tool came from the session tools, so these exist here. Elastify is compared first
    // because it is repeated through its own tool and not through the controller.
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
    // A filter that was applied at once has already ended its session, so only one that is still
    // open is applied here.
    if (isFiltering()) applyThenEndFilter();
    tool->setApplyingLast(false);
}

void TavImage3::resetFilter()
{
    if (const auto tool = filterTool()) tool->resetFilterSettings();
    if (const auto overlay = overlayOf(activeFilterable())) overlay->didResetFilter();
}

// ---- One-shot filter ------------------------------------------------------------------------------

void TavImage3::quickFilterWithFilterWithMergerUseSelection(const MergerPtr& filter, const MergerPtr& merger, bool)
{
    const auto layer = rasterLayer(merger);
    if (!layer || !filter) return;
    activateFilterTool();
    deleteDrawableIfExists();
    // Switched off as a started session does, so that the apply's enable has its matching disable.
    if (m_undoManager) {
        m_undoManager->setGroupsByEvent(false);
        m_undoManager->disableUndoRegistration();
    }
    TavCanvasRequests::startLayerModification();
    layer->startFilteringWithFilter(filter);
    updateGraph();
    m_sessions.filtering = true;
    // Applying and ending both name the layer, so this also works for a layer that is not the
    // active one.
    applyFilterWithMerger(layer);
    endFilterWithMergerActivatePrevTool(layer, true);
}

void TavImage3::applyFilterWithoutPreviewWithNameToLayer(const QString& name, const MergerPtr& merger)
{
    const auto layer = rasterLayer(merger);
    const auto filter = layer ? TavLayerFilters::createFilterWithNameImageMerger(name, shared_from_this(), layer) : nullptr;
    const auto overlay = overlayOf(filter);
    if (!overlay) return;
    // Works without a session: the tool, the session flags and the undo state are left alone, so
    // whatever undo state the caller has set up is the one in force.
    layer->startFilteringWithFilter(filter);
    updateGraphIfNecessary();
    // A hidden layer is not in the graph: its own nodes are wired for the apply only.
    const bool wiredForApply = !layer->nodesConnected();
    if (wiredForApply) layer->connectNodes();
    overlay->applyFilter();
    // Only wiring made here is taken off again. A layer that was already connected keeps its
    // nodes.
    if (wiredForApply) layer->disconnectNodes();
    layer->endFiltering();
    updateGraphIfNecessary();
}
