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

void TavViewTool::beginWithEvent(const std::shared_ptr<TavEvent>& event) { navigateWithEvent(event); }
void TavViewTool::moveWithEvent(const std::shared_ptr<TavEvent>& event) { navigateWithEvent(event); }
void TavViewTool::endWithEvent(const std::shared_ptr<TavEvent>& event) { navigateWithEvent(event); }

void TavViewTool::navigateWithEvent(const std::shared_ptr<TavEvent>& event) const
{
    onActiveCanvas<const std::shared_ptr<TavEvent>&>(dragNavigation(), event);
}

// --- Zoom --------------------------------------------------------------------------------------

QString TavZoomTool::descriptionAttributedString() const
{
    return addAttributesToDescription(QStringLiteral("Drag right to zoom in. Drag left to zoom out."), {QStringLiteral("Drag")});
}

bool TavZoomTool::doubleTapAction()
{
    onActiveCanvas(&TavCanvas::switchToOrFromZoom100);
    return true;
}

TavViewTool::CanvasNavigation TavZoomTool::dragNavigation() const { return &TavCanvas::magnifyWithTavEvent; }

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

TavViewTool::CanvasNavigation TavPanTool::dragNavigation() const { return &TavCanvas::offsetWithTavEvent; }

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

TavViewTool::CanvasNavigation TavRotateTool::dragNavigation() const { return &TavCanvas::rotateWithTavEvent; }

void TavRotateTool::resetRotation() { onActiveCanvas(&TavCanvas::resetRotation); }
