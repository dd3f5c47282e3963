#include "engine/tools/TavMoveTool.h"

#include "app/canvas/TavEvent.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavContentMerger.h"
#include "util/TavRequests.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavMoveTool, false)

void TavMoveTool::applyMovingLayerPartIfNecessary()
{
    if (const auto image = activeImage()) applyPendingMove(*image);
}

void TavMoveTool::applyPendingMove(TavImage3& image)
{
    if (image.movingLayerPart()) image.applyMovingLayerPartWithUndoTitle(QStringLiteral("Move"));
}

bool TavMoveTool::checkAlignAndShowAlert()
{
    const auto image = activeImage();
    if (image && image->canAlign()) return true;
    TavShowAlert(QStringLiteral("Select two or more layers"), QStringLiteral("Align / distribute feature needs multiple layers."));
    return false;
}

namespace {

// The layers a drag moves: the selected movable layers, and the selection mask while one exists.
template<class Function>
void forEachLayerToMove(TavImage3& image, Function function)
{
    for (const auto& merger : image.layersToMove())
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) function(*layer);
}

}  // namespace

void TavMoveTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    m_draggingLayers = false;
    const auto image = activeImage();
    if (longTap() || !image || image->movingLayerPart() || image->layersToMove().isEmpty()) return;
    // Every drag event's offset is measured from where the layers stood when the gesture began.
    forEachLayerToMove(*image, [](TavContentMerger& layer) { layer.startMoving(); });
    m_dragBeginLocation = event->location();
    m_draggingLayers = true;
}

void TavMoveTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto image = activeImage();
    if (!m_draggingLayers || !image) return;
    const TavPoint delta(event->location().x - m_dragBeginLocation.x, event->location().y - m_dragBeginLocation.y);
    image->changeMergersOriginsWithDeltaDuplicate(delta, false);
    TavCanvasRequests::layerModified();
}

void TavMoveTool::endWithEvent(const std::shared_ptr<TavEvent>&)
{
    if (const auto image = activeImage(); m_draggingLayers && image) finishLayerDrag(*image);
}

bool TavMoveTool::revokeWithEvent(const std::shared_ptr<TavEvent>&)
{
    const auto image = activeImage();
    if (m_draggingLayers && image) {
        image->changeMergersOriginsWithDeltaDuplicate(TavPoint(0, 0), false);
        finishLayerDrag(*image);
    }
    return true;
}

void TavMoveTool::finishLayerDrag(TavImage3& image)
{
    m_draggingLayers = false;
    forEachLayerToMove(image, [](TavContentMerger& layer) { layer.endMoving(); });
    TavCanvasRequests::updateCanvasContent();
}
