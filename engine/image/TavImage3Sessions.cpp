// The rules the editing sessions share, the feature session, the image-wide operation bracket,
// the size locking of the previewing sessions and the transform and elastify previews.

#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"

#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavImageAppController.h"
#include "engine/image/TavImageFeature.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavElastifyTrans.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavPerspectiveTrans.h"
#include "engine/layers/TavSelectable.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"
#include "util/TavRequests.h"

namespace {

using namespace TavImage3Internals;

// Runs the editing sessions of the document: features, image-wide operations, and the transform
// and elastify previews. A previewing session brings layer sizes up to date, locks them and
// attaches a preview to each layer it covers. Setters then feed the previews while the user works,
// and the commit runs as one undo step behind a progress display. Ending the session removes the
// previews and unlocks the sizes. The session flags set here are what isEditingInProgress reports
// through its queries.
const QString kFeatureTool = QStringLiteral("TavFeatureTool");

void activatePreviousTool()
{
    if (const auto& tools = TavImageSessionTools::shared()) tools->setActiveToolToPrevious();
}

// Wraps a preview type in a factory that a layer can call with its own image and merger. The start
// methods can thus share one layer call and differ only in the type, such as TavPerspectiveTrans
// or TavElastifyTrans.
template<class Preview>
TavContentMerger::AttachmentClass previewClass()
{
    return [](const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger) -> TavMerger::Ptr {
        return TavTransformable2::createWithImageMerger<Preview>(image, merger);
    };
}

constexpr int kIndeterminateProgress = 1;

// The raster layers among the mergers: those that hold a transform preview.
template<class Function>
void forEachPreviewedLayer(const TavImage3::MergerList& mergers, Function function)
{
    // Mergers of another type, such as groups, fail the cast and are skipped, so callers can pass
    // a mixed list.
    for (const auto& merger : mergers)
        if (const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger)) function(*layer);
}

}  // namespace

bool TavImage3::isEditingInProgress() const
{
    return isFiltering() || isTransforming() || isElastifying() || isFeaturing() || isQuickAdjusting() || isLayerAdjusting() || isTyping();
}

// ---- Features -----------------------------------------------------------------------------------

void TavImage3::startFeatureWithClass(const QString& className)
{
    auto feature = TavImageFeature::createWithClassImage(className, shared_from_this());
    // An unknown class leaves the document as it was: the tool, the drawable and the session flag
    // are touched only after this test.
    if (!feature) return;
    m_featurable = std::move(feature);
    m_featurable->setName(QStringLiteral("Featurable"));
    // A feature that keeps the tool also keeps the current drawable. Otherwise the drawable is
    // deleted before the feature tool takes over.
    if (!m_featurable->keepTool()) {
        deleteDrawableIfExists();
        activateToolWithClass(kFeatureTool);
    }
    m_sessions.featuring = true;
    m_featurable->addHelpers();
}

// Starts a session with no feature object. endFeature copes with that: it finds m_featurable null,
// returns to the previous tool and has nothing to clean up.
void TavImage3::startNilFeature()
{
    deleteDrawableIfExists();
    activateToolWithClass(kFeatureTool);
    m_sessions.featuring = true;
}

void TavImage3::endFeature()
{
    m_sessions.featuring = false;
    // This must be asked before the exchange below empties m_featurable. A feature that kept the
    // user's tool has no tool change to take back.
    if (!m_featurable || !m_featurable->keepTool()) activatePreviousTool();
    // The member is emptied before cleanup runs, so code called from cleanup already sees no
    // current feature. The local pointer keeps the object alive until cleanup returns.
    if (const auto feature = std::exchange(m_featurable, nullptr)) feature->cleanup();
    if (const auto controller = TavImageAppController::shared()) controller->endFeature();
}

// ---- Image-wide operations ----------------------------------------------------------------------

void TavImage3::startOperation()
{
    deleteDrawableIfExists();
    updateGraphIfNecessary();
    // Set last, so the drawable is deleted and the graph updated before the document counts as
    // operating. endOperation mirrors this and clears the flag only after its own updates.
    m_operating = true;
}

void TavImage3::endOperation()
{
    updateGraphIfNecessary();
    TavCanvasRequests::updateCanvasContent();
    m_operating = false;
}

// ---- Layer sizes --------------------------------------------------------------------------------

void TavImage3::updateSelectedLayerSizesIfNecessary()
{
    for (const auto& merger : selectedLayers())
        if (const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger)) layer->updateSizeIfNecessary();
    if (m_selectable) m_selectable->updateSizeIfNecessary();
}

// Locks all layers and not just the selected ones, plus the selection if there is one. unlockSize
// walks the same set, so each lock must be paired with it when the session ends.
void TavImage3::lockSize()
{
    for (const auto& merger : allLayers())
        if (const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger)) layer->setSizeLocked(true);
    if (m_selectable) m_selectable->setSizeLocked(true);
}

void TavImage3::unlockSize()
{
    for (const auto& merger : allLayers())
        if (const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger)) layer->setSizeLocked(false);
    if (m_selectable) m_selectable->setSizeLocked(false);
}

// ---- Transform and elastify previews ------------------------------------------------------------

TavImage3::MergerList TavImage3::transformSessionLayers(bool elastify) const
{
    // Elastify takes only fully transformable layers, a separate list from that of the plain
    // transform. Start, update and end must pass the same flag, or they would work on different
    // layers.
    return elastify ? selectedFullyTransformableLayersInclLayersFromSelectedGroup() : selectedTransformableLayersInclLayersFromSelectedGroup();
}

void TavImage3::startTransforming()
{
    deleteDrawableIfExists();
    // Sizes are updated before lockSize, so that the previews start from current sizes which then
    // stay fixed for the session.
    updateSelectedLayerSizesIfNecessary();
    lockSize();
    for (const auto& merger : transformSessionLayers(false))
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) layer->startTransformingWithClass(previewClass<TavPerspectiveTrans>());
    m_sessions.transforming = true;
    m_warpingTransform = false;
}

void TavImage3::endTransforming()
{
    // The list is computed afresh from the selection instead of being remembered from the start.
    // The selection therefore has to stay the same during the session for each preview to be
    // ended.
    for (const auto& merger : transformSessionLayers(false))
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) layer->endTransforming();
    unlockSize();
    m_sessions.transforming = false;
}

void TavImage3::startElastifying()
{
    deleteDrawableIfExists();
    updateSelectedLayerSizesIfNecessary();
    lockSize();
    for (const auto& merger : transformSessionLayers(true))
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) layer->startTransformingWithClass(previewClass<TavElastifyTrans>());
    m_sessions.elastifying = true;
}

void TavImage3::endElastifying()
{
    for (const auto& merger : transformSessionLayers(true))
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) layer->endTransforming();
    unlockSize();
    m_sessions.elastifying = false;
}

void TavImage3::setTransformablePerspectiveTransform(const TavPerspectiveTransform& transform)
{
    m_warpingTransform = false;
    // Kept besides being sent to the layers, because the selection has no preview during the
    // session and needs the value at commit. The flag above records that the perspective
    // transform, not the surface, was set last.
    m_currentPerspectiveTransform = transform;
    forEachPreviewedLayer(transformSessionLayers(false), [&](TavLoadContentMerger& layer) { layer.setPerspectiveTransform(transform); });
    TavCanvasRequests::layerModified();
}

void TavImage3::setTransformableBezierSurfaceFullContentBounds(const TavBezierSurface& surface, const TavRect& fullContentBounds)
{
    m_currentBezierSurface = surface;
    m_currentFullContentBounds = fullContentBounds;
    m_warpingTransform = true;
    forEachPreviewedLayer(transformSessionLayers(false),
                          [&](TavLoadContentMerger& layer) { layer.setBezierSurfaceFullContentBounds(surface, fullContentBounds); });
    TavCanvasRequests::layerModified();
}

void TavImage3::applyTransformingWithUndoTitleCompletion(const QString& title, std::function<void()> completion)
{
    const auto transform = TavImageSessionTools::activeFreeTransformTool();
    // Without an active free transform tool, or while it shows the original, nothing is committed
    // and the completion is not called.
    if (!transform || transform->isOriginalShown()) return;
    commitPreviewsWithUndoTitleCompletion(title, "TavImage3::applyTransformingWithUndoTitleCompletion", std::move(completion), [](TavImage3& image) {
        image.applyTransformingOfLayers(image.selectedTransformableLayersInclLayersFromSelectedGroup());
        image.applyTransformingOfSelection();
    });
}

void TavImage3::commitPreviewsWithUndoTitleCompletion(const QString& title, const char* from, std::function<void()> completion,
                                                      std::function<void(TavImage3&)> commit)
{
    // The work runs from a callback of the progress display, so the image is held weakly and
    // looked up again there. The pointer in from is captured without copying its text, so it must
    // be a string that outlives the callback, such as a literal.
    const std::weak_ptr<TavImage3> weakSelf = shared_from_this();
    TavShowProgress(TavLocalization::tr("Localizable", "Processing..."), QString(), kIndeterminateProgress, false,
                    [weakSelf, title, from, completion = std::move(completion), commit = std::move(commit)] {
                        const auto self = weakSelf.lock();
                        if (!self) return;
                        self->runUndoStep(title, true, from, [&] {
                            // The pause lasts until commit returns and ends inside the undo step.
                            // The layers tree, the progress display and the completion follow only
                            // once the step is closed.
                            const TavRefreshPause refreshPause;
                            commit(*self);
                        });
                        self->updateLayersTreeView();
                        TavHideProgress();
                        if (completion) completion();
                    });
}

void TavImage3::applyTransformingOfSelection()
{
    if (!m_layers->hasSelection()) return;
    // The selection gets its preview only here, for the length of the commit. It is created, given
    // the last surface or transform, brought up to date, applied and ended, in that order.
    m_selectable->startTransformingWithClass(previewClass<TavPerspectiveTrans>());
    if (m_warpingTransform)
        m_selectable->setBezierSurfaceFullContentBounds(m_currentBezierSurface, m_currentFullContentBounds);
    else
        m_selectable->setPerspectiveTransform(m_currentPerspectiveTransform);
    if (const auto& preview = m_selectable->transformable()) preview->updateParametersIfNecessary();
    m_selectable->applyTransforming();
    m_selectable->endTransforming();
}

void TavImage3::updateElastifyingWithDirtyRect(const TavRect& rect)
{
    forEachPreviewedLayer(transformSessionLayers(true), [&](TavLoadContentMerger& layer) {
        const auto& preview = layer.transformable();
        if (!preview) return;
        // The stored parameters are dropped first, then the changed area of the previewed content
        // is marked dirty. The synchronous refresh after the loop draws all layers together.
        preview->invalidateParameters();
        if (const auto previewed = std::dynamic_pointer_cast<TavContentMerger>(preview->merger()))
            if (const auto node = previewed->contentNode()) node->dirtyRect(rect);
    });
    TavCanvasRequests::fullRefreshSynchronously();
}

// ---- Undo switches of the previewing sessions ---------------------------------------------------

void TavImage3::restoreUndoRegistrationAndGrouping()
{
    if (!m_undoManager) return;
    // Registration is enabled only when it is off, so a call without an earlier disable adds no
    // extra enable. Grouping by event is switched on in either case.
    if (!m_undoManager->isUndoRegistrationEnabled()) m_undoManager->enableUndoRegistration();
    m_undoManager->setGroupsByEvent(true);
}
