// The elastify commit: the selected fully transformable layers are rendered through their
// elastify previews into their own pixels as one undo step, the tool's vectors becoming the last
// filter; repeating the last elastify; the menu check; and the document's zoom commands.

#include "engine/image/TavImage3.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavMerger.h"
#include "platform/TavLocalization.h"
#include "util/TavRequests.h"

#include <algorithm>

namespace {

constexpr int kIndeterminateProgress = 1;

// The elastify tool when it is the active tool; null otherwise.
std::shared_ptr<TavImageElastifyTool> activeElastifyTool()
{
    const auto& tools = TavImageSessionTools::shared();
    const auto elastify = tools ? tools->elastifyTool() : nullptr;
    return elastify && tools->activeToolClassName() == elastify->className() ? elastify : nullptr;
}

}  // namespace

bool TavImage3::editCanElastify() const
{
    const MergerList layers = selectedFullyTransformableLayersInclLayersFromSelectedGroup();
    if (layers.isEmpty()) return false;
    if (std::any_of(layers.cbegin(), layers.cend(), [](const MergerPtr& layer) { return layer->isPixelsLockedInSelfOrParent(); })) return false;
    return std::any_of(layers.cbegin(), layers.cend(), [](const MergerPtr& layer) { return layer->isReallyVisible(); });
}

void TavImage3::applyElastifyingWithUndoTitleCompletion(const QString& title, std::function<void()> completion)
{
    const auto elastify = activeElastifyTool();
    if (!elastify || elastify->isOriginalShown()) return;
    const std::weak_ptr<TavImage3> weakSelf = shared_from_this();
    TavShowProgress(TavLocalization::tr("Localizable", "Processing..."), QString(), kIndeterminateProgress, false,
                    [weakSelf, title, completion = std::move(completion)] {
                        const auto self = weakSelf.lock();
                        if (!self) return;
                        self->saveLastElastify();
                        self->runUndoStep(title, true, "TavImage3::applyElastifyingWithUndoTitleCompletion", [&] {
                            auto& manager = TavProcessingManager::sharedInstance();
                            manager.stopRefreshing();
                            // The selection is left as it is.
                            self->applyTransformingOfLayers(self->selectedFullyTransformableLayersInclLayersFromSelectedGroup());
                            manager.startRefreshing();
                        });
                        self->updateLayersTreeView();
                        TavHideProgress();
                        if (completion) completion();
                    });
}

void TavImage3::applyLastElastify()
{
    const auto& tools = TavImageSessionTools::shared();
    const auto elastify = tools ? tools->elastifyTool() : nullptr;
    if (!elastify) return;
    // Activating the tool starts an elastify session.
    tools->setActiveToolWithClass(elastify->className());
    if (!activeElastifyTool()) return;
    elastify->restoreVectors();
    applyElastifyingWithUndoTitleCompletion(QStringLiteral("Elastify"), [] {
        if (const auto& sessionTools = TavImageSessionTools::shared()) sessionTools->setActiveToolToPrevious();
    });
}

void TavImage3::scaleToFit() { TavCanvasRequests::scaleToFit(); }

void TavImage3::scaleToFill() { TavCanvasRequests::scaleToFill(); }
