// The layer transform commands: Transform, which opens the free transform tool on the selected
// layers (a text layer has its own matrix edited), and the quick turns and mirrors, each a short
// transform session that is committed at once with nearest-neighbour sampling.

#include "engine/image/layers/TavImageLayers.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavContentMerger.h"
#include "util/TavPerspectiveTransform.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr int kTransformMethodMatrix = 3;
constexpr int kNearestInterpolation = 1;

// Makes the free transform tool active on the selected layers; false without one.
bool layerTransformActivateTool(const std::function<void(TavImageFreeTransformTool&)>& prepare)
{
    const auto& tools = TavImageSessionTools::shared();
    const auto tool = tools ? tools->freeTransformTool() : nullptr;
    if (!tool) return false;
    prepare(*tool);
    tool->setTransformSelectionOnly(false);
    tools->setActiveToolWithClass(tool->className());
    return true;
}

}  // namespace

bool TavImageLayers::editCanTransform() const
{
    const MergerList layers = selectedTransformableLayersInclLayersFromSelectedGroup();
    if (layers.isEmpty()) return false;
    const bool locked = std::any_of(layers.begin(), layers.end(), [](const MergerPtr& layer) {
        return layer->isPositionLockedInSelfOrParent() || layer->isPixelsLockedInSelfOrParent();
    });
    return !locked && std::any_of(layers.begin(), layers.end(), [](const MergerPtr& layer) { return layer->isReallyVisible(); });
}

bool TavImageLayers::perspectiveTransformAllowed() const
{
    const MergerList layers = selectedTransformableLayersInclLayersFromSelectedGroup();
    return std::all_of(layers.begin(), layers.end(), [](const MergerPtr& merger) {
        const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger);
        return !layer || layer->perspectiveTransformAllowed();
    });
}

TavImageLayers::MergerPtr TavImageLayers::mergerForDirectTransform() const
{
    const MergerList layers = selectedTransformableLayersInclLayersFromSelectedGroup();
    return layers.size() == 1 && layers.first()->transformMethod() == kTransformMethodMatrix ? layers.first() : nullptr;
}

void TavImageLayers::editTransform()
{
    const auto direct = std::dynamic_pointer_cast<TavContentMerger>(mergerForDirectTransform());
    layerTransformActivateTool([&](TavImageFreeTransformTool& tool) {
        if (direct) {
            tool.setActivateData({{QStringLiteral("transform"), QVariant::fromValue(TavPerspectiveTransformFromAffineTransform(direct->transform()))},
                                  {QStringLiteral("bounds"), QVariant::fromValue(direct->contentBoundsInDocumentSpaceWithoutTransform())}});
            direct->setTransformDirect(true);
        } else {
            // A text layer's matrix handed over for a transform that was then refused must not
            // place these layers' handles.
            tool.setActivateData({});
        }
        tool.setPerspectiveTransformAllowed(perspectiveTransformAllowed());
    });
}

void TavImageLayers::editTransformRotate90Right()
{
    runQuickTransform([](TavImageFreeTransformTool& tool) { tool.rotate(std::numbers::pi / 2); }, QStringLiteral("Rotate 90° Right"));
}

void TavImageLayers::editTransformRotate90Left()
{
    runQuickTransform([](TavImageFreeTransformTool& tool) { tool.rotate(-std::numbers::pi / 2); }, QStringLiteral("Rotate 90° Left"));
}

void TavImageLayers::editTransformRotate180()
{
    runQuickTransform([](TavImageFreeTransformTool& tool) { tool.rotate(std::numbers::pi); }, QStringLiteral("Rotate 180°"));
}

void TavImageLayers::editTransformFlipHorizontal()
{
    runQuickTransform([](TavImageFreeTransformTool& tool) { tool.flipHorizontal(); }, QStringLiteral("Flip Horizontal"));
}

void TavImageLayers::editTransformFlipVertical()
{
    runQuickTransform([](TavImageFreeTransformTool& tool) { tool.flipVertical(); }, QStringLiteral("Flip Vertical"));
}

void TavImageLayers::runQuickTransform(const std::function<void(TavImageFreeTransformTool&)>& operation, const QString& title)
{
    startSpecialTransform();
    const auto tool = TavImageSessionTools::activeFreeTransformTool();
    if (!tool) {
        m_specialTransforming = false;
        return;
    }
    operation(*tool);
    endSpecialTransformWithUndoTitle(title);
}

void TavImageLayers::startSpecialTransform()
{
    // Inside a session the user opened, the operation only moves that session's frame.
    if (m_image.isTransforming()) {
        m_specialTransforming = false;
        return;
    }
    m_specialTransforming = true;
    layerTransformActivateTool([](TavImageFreeTransformTool&) {});
}

void TavImageLayers::endSpecialTransformWithUndoTitle(const QString& title)
{
    if (!m_specialTransforming) return;
    // The commit's completion brings the previous tool back, so the option is put back on the
    // tool it was taken from, not on whichever tool is active by then.
    const auto tool = TavImageSessionTools::activeFreeTransformTool();
    const int interpolation = tool ? tool->interpolation() : kNearestInterpolation;
    if (tool) tool->setInterpolationQuiet(kNearestInterpolation);
    m_image.sessions().applyTransformingWithUndoTitleCompletion(title, [] {
        if (const auto& tools = TavImageSessionTools::shared()) tools->setActiveToolToPrevious();
    });
    if (tool) tool->setInterpolationQuiet(interpolation);
}

TavRect TavImageLayers::contentBoundsOfSelectedTransformableLayersInclLayersFromSelectedGroup() const
{
    TavRect bounds = TavRect::null();
    for (const auto& merger : selectedTransformableLayersInclLayersFromSelectedGroup())
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) bounds = bounds.unionWith(layer->contentBoundsInDocumentSpace());
    return bounds;
}

// ---- Layers a move drags and snaps --------------------------------------------------------------

TavImageLayers::MergerList TavImageLayers::layersToMove() const
{
    MergerList layers = selectedMovableLayersInclLayersFromSelectedGroup();
    if (hasSelection()) layers.append(m_image.selectable());
    return layers;
}

TavImageLayers::MergerList TavImageLayers::visibleLayersToSnap() const
{
    MergerList layers = selectedVisibleMovableLayersInclLayersFromSelectedGroup();
    if (hasSelection()) layers.append(m_image.selectable());
    return layers;
}
