// The layer transform commands: Transform, which opens the free transform tool on the selected
// layers (a text layer has its own matrix edited), and the quick turns and mirrors, each a short
// transform session that is committed at once with nearest-neighbour sampling.

#include "engine/image/TavImage3.h"

#include "engine/image/TavImageSessionTools.h"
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

bool TavImage3::editCanTransform() const
{
    const MergerList layers = selectedTransformableLayersInclLayersFromSelectedGroup();
    if (layers.isEmpty()) return false;
    const bool locked = std::any_of(layers.begin(), layers.end(), [](const MergerPtr& layer) {
        return layer->isPositionLockedInSelfOrParent() || layer->isPixelsLockedInSelfOrParent();
    });
    return !locked && std::any_of(layers.begin(), layers.end(), [](const MergerPtr& layer) { return layer->isReallyVisible(); });
}

bool TavImage3::perspectiveTransformAllowed() const
{
    const MergerList layers = selectedTransformableLayersInclLayersFromSelectedGroup();
    return std::all_of(layers.begin(), layers.end(), [](const MergerPtr& merger) {
        const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger);
        return !layer || layer->perspectiveTransformAllowed();
    });
}

TavImage3::MergerPtr TavImage3::mergerForDirectTransform() const
{
    const MergerList layers = selectedTransformableLayersInclLayersFromSelectedGroup();
    return layers.size() == 1 && layers.first()->transformMethod() == kTransformMethodMatrix ? layers.first() : nullptr;
}

void TavImage3::editTransform()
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

void TavImage3::editTransformRotate90Right()
{
    runQuickTransform([](TavImageFreeTransformTool& tool) { tool.rotate(std::numbers::pi / 2); }, QStringLiteral("Rotate 90° Right"));
}

void TavImage3::editTransformRotate90Left()
{
    runQuickTransform([](TavImageFreeTransformTool& tool) { tool.rotate(-std::numbers::pi / 2); }, QStringLiteral("Rotate 90° Left"));
}

void TavImage3::editTransformRotate180()
{
    runQuickTransform([](TavImageFreeTransformTool& tool) { tool.rotate(std::numbers::pi); }, QStringLiteral("Rotate 180°"));
}

void TavImage3::editTransformFlipHorizontal()
{
    runQuickTransform([](TavImageFreeTransformTool& tool) { tool.flipHorizontal(); }, QStringLiteral("Flip Horizontal"));
}

void TavImage3::editTransformFlipVertical()
{
    runQuickTransform([](TavImageFreeTransformTool& tool) { tool.flipVertical(); }, QStringLiteral("Flip Vertical"));
}

void TavImage3::runQuickTransform(const std::function<void(TavImageFreeTransformTool&)>& operation, const QString& title)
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

void TavImage3::startSpecialTransform()
{
    // Inside a session the user opened, the operation only moves that session's frame.
    if (isTransforming()) {
        m_specialTransforming = false;
        return;
    }
    m_specialTransforming = true;
    layerTransformActivateTool([](TavImageFreeTransformTool&) {});
}

void TavImage3::endSpecialTransformWithUndoTitle(const QString& title)
{
    if (!m_specialTransforming) return;
    // The commit's completion brings the previous tool back, so the option is put back on the
    // tool it was taken from, not on whichever tool is active by then.
    const auto tool = TavImageSessionTools::activeFreeTransformTool();
    const int interpolation = tool ? tool->interpolation() : kNearestInterpolation;
    if (tool) tool->setInterpolationQuiet(kNearestInterpolation);
    applyTransformingWithUndoTitleCompletion(title, [] {
        if (const auto& tools = TavImageSessionTools::shared()) tools->setActiveToolToPrevious();
    });
    if (tool) tool->setInterpolationQuiet(interpolation);
}

TavRect TavImage3::contentBoundsOfSelectedTransformableLayersInclLayersFromSelectedGroup() const
{
    TavRect bounds = TavRect::null();
    for (const auto& merger : selectedTransformableLayersInclLayersFromSelectedGroup())
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) bounds = bounds.unionWith(layer->contentBoundsInDocumentSpace());
    return bounds;
}
