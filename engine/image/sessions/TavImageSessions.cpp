// The rules the editing sessions share, the feature session, the size locking of the previewing
// sessions and the transform and elastify previews.

#include "engine/image/sessions/TavImageSessions.h"

#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavImageAppController.h"
#include "engine/image/TavImageFeature.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/image/layers/TavImageLayers.h"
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

// Both ways of starting a feature put this tool on the canvas. It needs no parameters because the
// running feature is held in m_featurable, not in the tool name.
const QString kFeatureTool = QStringLiteral("TavFeatureTool");

// The template argument fixes the preview type, while the image and merger arrive later as
// arguments. The returned callable captures nothing, so the same startTransformingWithClass call
// serves perspective and elastify previews alike.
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
    // The cast gives null for any other kind of merger, which is skipped without notice, so
    // callers may pass a mixed list.
    for (const auto& merger : mergers)
        if (const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger)) function(*layer);
}

}  // namespace

bool TavImageSessions::isEditingInProgress() const
{
    // The flags filteringWithoutPreview and typingEnding are left out, as are moving a layer part
    // and editing effects. Typing has no flag here, so the image is asked.
    return m_flags.filtering || m_flags.transforming || m_flags.elastifying || m_flags.featuring || m_flags.quickAdjusting ||
           m_flags.layerAdjusting || m_image.isTyping();
}

// ---- Features -----------------------------------------------------------------------------------

void TavImageSessions::startFeatureWithClass(const QString& className)
{
    // The feature is built before any state changes. When creation yields null, the tool, the
    // flags and the present m_featurable all stay as they were.
    auto feature = TavImageFeature::createWithClassImage(className, m_image.shared_from_this());
    if (!feature) return;
    m_featurable = std::move(feature);
    m_featurable->setName(QStringLiteral("Featurable"));
    if (!m_featurable->keepTool()) {
        m_image.deleteDrawableIfExists();
        activateToolWithClass(kFeatureTool);
    }
    // Raised before the helpers are added, so the document already counts as busy while addHelpers
    // runs.
    m_flags.featuring = true;
    m_featurable->addHelpers();
}

void TavImageSessions::startNilFeature()
{
    // No feature object is made here. endFeature treats the null m_featurable as a session that
    // switched the tool.
    m_image.deleteDrawableIfExists();
    activateToolWithClass(kFeatureTool);
    m_flags.featuring = true;
}

void TavImageSessions::endFeature()
{
    m_flags.featuring = false;
    // This test has to come before the exchange below, since keepTool needs the object. A null
    // feature also goes back to the previous tool, which matches startNilFeature.
    if (!m_featurable || !m_featurable->keepTool()) activatePreviousTool();
    // The member is emptied before cleanup runs, so code reached from cleanup finds no feature,
    // and a second endFeature cannot clean up the same one again.
    if (const auto feature = std::exchange(m_featurable, nullptr)) feature->cleanup();
    if (const auto controller = TavImageAppController::shared()) controller->endFeature();
}

// ---- Layer sizes --------------------------------------------------------------------------------

void TavImageSessions::updateSelectedLayerSizesIfNecessary()
{
    for (const auto& merger : m_image.selectedLayers())
        if (const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger)) layer->updateSizeIfNecessary();
    if (m_image.selectable()) m_image.selectable()->updateSizeIfNecessary();
}

void TavImageSessions::lockSize()
{
    // Goes over all layers, whereas the size update goes over the selected ones. The lock is a
    // plain switch and not a count, so one unlockSize releases it however often it was set.
    for (const auto& merger : m_image.layers().allLayers())
        if (const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger)) layer->setSizeLocked(true);
    if (m_image.selectable()) m_image.selectable()->setSizeLocked(true);
}

void TavImageSessions::unlockSize()
{
    for (const auto& merger : m_image.layers().allLayers())
        if (const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger)) layer->setSizeLocked(false);
    if (m_image.selectable()) m_image.selectable()->setSizeLocked(false);
}

// ---- Transform and elastify previews ------------------------------------------------------------

TavImage3::MergerList TavImageSessions::transformSessionLayers(bool elastify) const
{
    // The list is built afresh from the selection on each call. Start, update and end therefore
    // reach the same layers only if the selection and what makes a layer transformable stay
    // unchanged in between.
    return elastify ? m_image.layers().selectedFullyTransformableLayersInclLayersFromSelectedGroup()
                    : m_image.layers().selectedTransformableLayersInclLayersFromSelectedGroup();
}

void TavImageSessions::startTransforming()
{
    m_image.deleteDrawableIfExists();
    // Sizes are fitted before they are locked, because the bounds must hold still once the
    // previews exist.
    updateSelectedLayerSizesIfNecessary();
    lockSize();
    for (const auto& merger : transformSessionLayers(false))
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) layer->startTransformingWithClass(previewClass<TavPerspectiveTrans>());
    m_flags.transforming = true;
    // A new session starts in matrix mode, even if the last one ended with a warp.
    m_warpingTransform = false;
}

void TavImageSessions::endTransforming()
{
    // The previews come off while the sizes are still locked, and the busy flag drops last.
    for (const auto& merger : transformSessionLayers(false))
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) layer->endTransforming();
    unlockSize();
    m_flags.transforming = false;
}

void TavImageSessions::startElastifying()
{
    m_image.deleteDrawableIfExists();
    updateSelectedLayerSizesIfNecessary();
    lockSize();
    // Elastify uses the stricter layer list, and endElastifying must ask for that same list to
    // find these previews again.
    for (const auto& merger : transformSessionLayers(true))
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) layer->startTransformingWithClass(previewClass<TavElastifyTrans>());
    m_flags.elastifying = true;
}

void TavImageSessions::endElastifying()
{
    for (const auto& merger : transformSessionLayers(true))
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) layer->endTransforming();
    unlockSize();
    m_flags.elastifying = false;
}

void TavImageSessions::setTransformablePerspectiveTransform(const TavPerspectiveTransform& transform)
{
    // The mode and matrix are stored as well as sent to the layers, because the selection mask has
    // no live preview. applyTransformingOfSelection replays them on the mask at commit.
    m_warpingTransform = false;
    m_currentPerspectiveTransform = transform;
    forEachPreviewedLayer(transformSessionLayers(false), [&](TavLoadContentMerger& layer) { layer.setPerspectiveTransform(transform); });
    TavCanvasRequests::layerModified();
}

void TavImageSessions::setTransformableBezierSurfaceFullContentBounds(const TavBezierSurface& surface, const TavRect& fullContentBounds)
{
    // Surface and bounds are kept as a pair for the mask. The stored matrix remains but is ignored
    // while the warp flag is set.
    m_currentBezierSurface = surface;
    m_currentFullContentBounds = fullContentBounds;
    m_warpingTransform = true;
    forEachPreviewedLayer(transformSessionLayers(false),
                          [&](TavLoadContentMerger& layer) { layer.setBezierSurfaceFullContentBounds(surface, fullContentBounds); });
    TavCanvasRequests::layerModified();
}

void TavImageSessions::applyTransformingWithUndoTitleCompletion(const QString& title, std::function<void()> completion)
{
    const auto transform = TavImageSessionTools::activeFreeTransformTool();
    // Leaving here does not run the completion, so a caller cannot count on it being called.
    if (!transform || transform->isOriginalShown()) return;
    commitPreviewsWithUndoTitleCompletion(title, "TavImage3::applyTransformingWithUndoTitleCompletion", std::move(completion), [](TavImage3& image) {
        // The layers are collected when the step runs, not when the command was given.
        image.sessions().applyTransformingOfLayers(image.layers().selectedTransformableLayersInclLayersFromSelectedGroup());
        image.sessions().applyTransformingOfSelection();
    });
}

// The pointer in from is captured without copying its text, so it must outlive the delayed work; a
// string literal does.
void TavImageSessions::commitPreviewsWithUndoTitleCompletion(const QString& title, const char* from, std::function<void()> completion,
                                                      std::function<void(TavImage3&)> commit)
{
    // The work holds the document weakly, so a pending commit does not keep it alive. If it has
    // gone by then, nothing is recorded and the completion is not called.
    const std::weak_ptr<TavImage3> weakSelf = m_image.shared_from_this();
    TavShowProgress(TavLocalization::tr("Localizable", "Processing..."), QString(), kIndeterminateProgress, false,
                    [weakSelf, title, from, completion = std::move(completion), commit = std::move(commit)] {
                        const auto self = weakSelf.lock();
                        if (!self) return;
                        self->runUndoStep(title, true, from, [&] {
                            // The pause lasts until this inner block ends, so refresh is running
                            // again before the layers panel is updated and the completion is
                            // called.
                            const TavRefreshPause refreshPause;
                            commit(*self);
                        });
                        self->updateLayersTreeView();
                        TavHideProgress();
                        // Calling an empty std::function throws, and callers may pass none.
                        if (completion) completion();
                    });
}

void TavImageSessions::applyTransformingOfSelection()
{
    if (!m_image.layers().hasSelection()) return;
    // The mask gets a preview just for this commit: it is created, given the stored values,
    // applied and removed within this method.
    m_image.selectable()->startTransformingWithClass(previewClass<TavPerspectiveTrans>());
    // The last setter called decides. A warp followed by a matrix leaves the flag false, so the
    // mask is rendered with the matrix and the older surface is not used.
    if (m_warpingTransform)
        m_image.selectable()->setBezierSurfaceFullContentBounds(m_currentBezierSurface, m_currentFullContentBounds);
    else
        m_image.selectable()->setPerspectiveTransform(m_currentPerspectiveTransform);
    if (const auto& preview = m_image.selectable()->transformable()) preview->updateParametersIfNecessary();
    // Applying must come before ending, which discards an unapplied preview.
    m_image.selectable()->applyTransforming();
    m_image.selectable()->endTransforming();
}

void TavImageSessions::updateElastifyingWithDirtyRect(const TavRect& rect)
{
    forEachPreviewedLayer(transformSessionLayers(true), [&](TavLoadContentMerger& layer) {
        const auto& preview = layer.transformable();
        // This return leaves the lambda only, so the remaining layers are still updated.
        if (!preview) return;
        preview->invalidateParameters();
        // The rect is marked on the content node of the merger that the preview wraps, not on the
        // layer's own node.
        if (const auto previewed = std::dynamic_pointer_cast<TavContentMerger>(preview->merger()))
            if (const auto node = previewed->contentNode()) node->dirtyRect(rect);
    });
    // One refresh follows after all layers are marked, instead of one per layer.
    TavCanvasRequests::fullRefreshSynchronously();
}

// ---- Undo switches of the previewing sessions ---------------------------------------------------

void TavImageSessions::restoreUndoRegistrationAndGrouping()
{
    if (!m_image.undoManager()) return;
    if (!m_image.undoManager()->isUndoRegistrationEnabled()) m_image.undoManager()->enableUndoRegistration();
    // Grouping needs no check first, since setting it to true twice gives the same state.
    m_image.undoManager()->setGroupsByEvent(true);
}
