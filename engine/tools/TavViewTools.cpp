#include "engine/tools/TavViewTools.h"

#include "app/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavZoomTool, false)
TAV_REGISTER_PRESET_ITEM_CLASS(TavPanTool, false)
TAV_REGISTER_PRESET_ITEM_CLASS(TavRotateTool, false)

namespace {
// Runs the canvas operation on the active canvas, when there is one.
template<class... Args>
void onActiveCanvas(void (TavCanvas::*operation)(Args...), Args... args)
{
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) (canvas.get()->*operation)(args...);
}
}  // namespace

// --- Zoom --------------------------------------------------------------------------------------

QString TavZoomTool::descriptionAttributedString() const
{
    return QStringLiteral("<b>Drag</b> right to zoom in. <b>Drag</b> left to zoom out.");
}

bool TavZoomTool::doubleTapAction()
{
    onActiveCanvas(&TavCanvas::switchToOrFromZoom100);
    return true;
}

void TavZoomTool::beginWithEvent(const std::shared_ptr<TavEvent>& event) { onActiveCanvas<const std::shared_ptr<TavEvent>&>(&TavCanvas::magnifyWithTavEvent, event); }
void TavZoomTool::moveWithEvent(const std::shared_ptr<TavEvent>& event) { onActiveCanvas<const std::shared_ptr<TavEvent>&>(&TavCanvas::magnifyWithTavEvent, event); }
void TavZoomTool::endWithEvent(const std::shared_ptr<TavEvent>& event) { onActiveCanvas<const std::shared_ptr<TavEvent>&>(&TavCanvas::magnifyWithTavEvent, event); }

void TavZoomTool::zoomTo100Percent() { onActiveCanvas<float>(&TavCanvas::scaleTo, 1.0f); }
void TavZoomTool::zoomToFit() { onActiveCanvas(&TavCanvas::scaleToFit); }
void TavZoomTool::zoomToFill() { onActiveCanvas(&TavCanvas::scaleToFill); }
void TavZoomTool::zoomToPrintSize() { onActiveCanvas(&TavCanvas::scaleToPrintSize); }

// --- Pan ---------------------------------------------------------------------------------------

bool TavPanTool::doubleTapAction()
{
    onActiveCanvas(&TavCanvas::switchToOrFromZoomFit);
    return true;
}

void TavPanTool::beginWithEvent(const std::shared_ptr<TavEvent>& event) { onActiveCanvas<const std::shared_ptr<TavEvent>&>(&TavCanvas::offsetWithTavEvent, event); }
void TavPanTool::moveWithEvent(const std::shared_ptr<TavEvent>& event) { onActiveCanvas<const std::shared_ptr<TavEvent>&>(&TavCanvas::offsetWithTavEvent, event); }
void TavPanTool::endWithEvent(const std::shared_ptr<TavEvent>& event) { onActiveCanvas<const std::shared_ptr<TavEvent>&>(&TavCanvas::offsetWithTavEvent, event); }

void TavPanTool::zoomTo100Percent() { onActiveCanvas(&TavCanvas::switchToOrFromZoom100); }
void TavPanTool::zoomToFit() { onActiveCanvas(&TavCanvas::switchToOrFromZoomFit); }
void TavPanTool::zoomToFill() { onActiveCanvas(&TavCanvas::switchToOrFromZoomFill); }
void TavPanTool::zoomToPrintSize() { onActiveCanvas(&TavCanvas::scaleToPrintSize); }

// --- Rotate ------------------------------------------------------------------------------------

bool TavRotateTool::doubleTapAction()
{
    resetRotation();
    return true;
}

void TavRotateTool::beginWithEvent(const std::shared_ptr<TavEvent>& event) { onActiveCanvas<const std::shared_ptr<TavEvent>&>(&TavCanvas::rotateWithTavEvent, event); }
void TavRotateTool::moveWithEvent(const std::shared_ptr<TavEvent>& event) { onActiveCanvas<const std::shared_ptr<TavEvent>&>(&TavCanvas::rotateWithTavEvent, event); }
void TavRotateTool::endWithEvent(const std::shared_ptr<TavEvent>& event) { onActiveCanvas<const std::shared_ptr<TavEvent>&>(&TavCanvas::rotateWithTavEvent, event); }

void TavRotateTool::resetRotation() { onActiveCanvas(&TavCanvas::resetRotation); }
