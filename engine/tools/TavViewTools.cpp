/*
 * Routes pointer drags, double taps and options-bar buttons to the canvas that is active at the
 * moment of the call. The begin, move and end events of a drag meet in navigateWithEvent, which
 * asks the concrete tool for a TavCanvas member pointer and calls it with the event. The button
 * actions and double taps end in the same helper with member pointers of their own. No view state
 * is kept here, so if the active canvas changes between two events, the next call goes to the new
 * one.
 */
#include "engine/tools/TavViewTools.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/properties/TavProperties.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavZoomTool, false)
TAV_REGISTER_PRESET_ITEM_CLASS(TavPanTool, false)
TAV_REGISTER_PRESET_ITEM_CLASS(TavRotateTool, false)

namespace {
// Runs the canvas operation on the active canvas, when there is one.
template<class... Args>
void onActiveCanvas(void (TavCanvas::*operation)(Args...), Args... args)
{
    // The canvas is looked up again on each call. Without one the operation is skipped, and the
    // caller is not told.
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) (canvas.get()->*operation)(args...);
}
// The four zoom buttons of the zoom and pan tools' options bars, bound to the tool's own actions.
template<class Tool>
void addZoomActions(TavProperties& properties, const std::shared_ptr<Tool>& tool)
{
    // The member pointers resolve in Tool, so the same action name can behave differently:
    // "zoomTo100Percent" sets the scale on the zoom tool but toggles it on the pan tool.
    properties.addActionTarget(QStringLiteral("zoomTo100Percent"), tool, &Tool::zoomTo100Percent);
    properties.addActionTarget(QStringLiteral("zoomToFit"), tool, &Tool::zoomToFit);
    properties.addActionTarget(QStringLiteral("zoomToFill"), tool, &Tool::zoomToFill);
    properties.addActionTarget(QStringLiteral("zoomToPrintSize"), tool, &Tool::zoomToPrintSize);
}
}  // namespace

void TavViewTool::beginWithEvent(const std::shared_ptr<TavEvent>& event) { navigateWithEvent(event); }
void TavViewTool::moveWithEvent(const std::shared_ptr<TavEvent>& event) { navigateWithEvent(event); }
void TavViewTool::endWithEvent(const std::shared_ptr<TavEvent>& event) { navigateWithEvent(event); }

void TavViewTool::navigateWithEvent(const std::shared_ptr<TavEvent>& event) const
{
    // The argument type is spelled out because deduction would conflict: the member pointer gives
    // a const reference to the shared pointer, the by-value parameter a plain shared pointer.
    onActiveCanvas<const std::shared_ptr<TavEvent>&>(dragNavigation(), event);
}

// --- Zoom --------------------------------------------------------------------------------------

QString TavZoomTool::descriptionAttributedString() const
{
    return addAttributesToDescription(QStringLiteral("Drag right to zoom in. Drag left to zoom out."), {QStringLiteral("Drag")});
}

bool TavZoomTool::doubleTapAction()
{
    // The double tap toggles, while this tool's 100% button sets the scale to 1 on every press.
    onActiveCanvas(&TavCanvas::switchToOrFromZoom100);
    return true;
}

TavViewTool::CanvasNavigation TavZoomTool::dragNavigation() const { return &TavCanvas::magnifyWithTavEvent; }

void TavZoomTool::buildProperties()
{
    TavViewTool::buildProperties();
    // shared_from_this() needs a tool that a shared pointer already owns, so this cannot run from
    // a constructor.
    addZoomActions(*properties(), std::static_pointer_cast<TavZoomTool>(shared_from_this()));
}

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

void TavPanTool::buildProperties()
{
    TavViewTool::buildProperties();
    addZoomActions(*properties(), std::static_pointer_cast<TavPanTool>(shared_from_this()));
}

void TavPanTool::zoomTo100Percent() { onActiveCanvas(&TavCanvas::switchToOrFromZoom100); }
void TavPanTool::zoomToFit() { onActiveCanvas(&TavCanvas::switchToOrFromZoomFit); }
void TavPanTool::zoomToFill() { onActiveCanvas(&TavCanvas::switchToOrFromZoomFill); }
// The exception among the pan tool's zoom actions: it calls the same plain scaling as the zoom
// tool, not a switchToOrFrom operation.
void TavPanTool::zoomToPrintSize() { onActiveCanvas(&TavCanvas::scaleToPrintSize); }

// --- Rotate ------------------------------------------------------------------------------------

bool TavRotateTool::doubleTapAction()
{
    resetRotation();
    return true;
}

TavViewTool::CanvasNavigation TavRotateTool::dragNavigation() const { return &TavCanvas::rotateWithTavEvent; }

void TavRotateTool::buildProperties()
{
    TavViewTool::buildProperties();
    properties()->addActionTarget(QStringLiteral("resetRotation"), std::static_pointer_cast<TavRotateTool>(shared_from_this()),
                                  &TavRotateTool::resetRotation);
}

void TavRotateTool::resetRotation() { onActiveCanvas(&TavCanvas::resetRotation); }
