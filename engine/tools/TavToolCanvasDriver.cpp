/*
 * Forwards canvas input to the tool it is given, after a checked cast from the canvas's tool
 * handle to TavTool. A failed cast makes an event a no-op and a question answer false, empty or
 * nothing, so callers may pass an empty handle. The driver holds no state of its own here: each
 * call stands alone, and the two switches after a colour pick go to the shared preset manager's
 * tools container.
 */
#include "engine/tools/TavToolCanvasDriver.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavEyedropperTool.h"


// The driver is handed over as a shared pointer, so the installed reference is what keeps it alive
// after this call returns.
void TavToolCanvasDriver::installShared() { install(std::make_shared<TavToolCanvasDriver>()); }

// A dynamic cast of a null pointer gives null, so an empty handle and an object that is no TavTool
// look the same to the callers, which test the result before using it. The returned pointer owns
// nothing: it is valid only while the handle keeps the tool alive.
TavTool* TavToolCanvasDriver::asTool(const Tool& tool) { return dynamic_cast<TavTool*>(tool.get()); }

void TavToolCanvasDriver::mouseDownInCanvasTime(const Tool& tool, const TavInputEvent& event, QWidget* view, double time)
{
    if (auto* t = asTool(tool)) t->mouseDownInCanvasTime(event, view, time);
}

void TavToolCanvasDriver::mouseDraggedInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view)
{
    if (auto* t = asTool(tool)) t->mouseDraggedInCanvas(event, view);
}

void TavToolCanvasDriver::mouseUpInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view)
{
    if (auto* t = asTool(tool)) t->mouseUpInCanvas(event, view);
}

void TavToolCanvasDriver::mouseRevokeInCanvasEndToolGesture(const Tool& tool, const TavInputEvent& event, QWidget* view, bool endToolGesture)
{
    if (auto* t = asTool(tool)) t->mouseRevokeInCanvasEndToolGesture(event, view, endToolGesture);
}

void TavToolCanvasDriver::mouseMovedInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view)
{
    if (auto* t = asTool(tool)) t->mouseMovedInCanvas(event, view);
}

void TavToolCanvasDriver::mouseLongPressInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view)
{
    if (auto* t = asTool(tool)) t->mouseLongPressInCanvas(event, view);
}

void TavToolCanvasDriver::rightMouseDownInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view)
{
    if (auto* t = asTool(tool)) t->rightMouseDownInCanvas(event, view);
}

void TavToolCanvasDriver::flagsChanged(const Tool& tool, uint64_t flags)
{
    if (auto* t = asTool(tool)) t->flagsChanged(flags);
}

bool TavToolCanvasDriver::receiveBeginEventWithoutMoving(const Tool& tool) const
{
    const auto* t = asTool(tool);
    // The null test must come first: it short-circuits, so the tool is asked only when there is
    // one. The other yes-or-no questions below follow the same pattern.
    return t && t->receiveBeginEventWithoutMoving();
}

bool TavToolCanvasDriver::usesLongTap(const Tool& tool) const
{
    const auto* t = asTool(tool);
    return t && t->usesLongTap();
}

bool TavToolCanvasDriver::longTapEyedropper(const Tool& tool) const
{
    const auto* t = asTool(tool);
    return t && t->longTapEyedropper();
}

bool TavToolCanvasDriver::needsBrush(const Tool& tool) const
{
    const auto* t = asTool(tool);
    return t && t->needsBrush();
}

bool TavToolCanvasDriver::forceBrushCursor(const Tool& tool) const
{
    const auto* t = asTool(tool);
    return t && t->forceBrushCursor();
}

bool TavToolCanvasDriver::supportsSizeOpacityFingerGesture(const Tool& tool) const
{
    const auto* t = asTool(tool);
    return t && t->supportsSizeOpacityFingerGesture();
}

bool TavToolCanvasDriver::supportsFlow(const Tool& tool) const
{
    const auto* t = asTool(tool);
    return t && t->supportsFlow();
}

QString TavToolCanvasDriver::opacityKeyForFingerAction(const Tool& tool) const
{
    const auto* t = asTool(tool);
    return t ? t->opacityKeyForFingerAction() : QString();
}

// The type is compared without a cast to TavTool, so any non-null handle with this type matches,
// whatever its class.
bool TavToolCanvasDriver::isEyedropperTool(const Tool& tool) const { return tool && tool->type() == TavToolsPresetContainer::kEyedropperType; }

bool TavToolCanvasDriver::isSmudgeTool(const Tool& tool) const { return tool && tool->type() == TavToolsPresetContainer::kSmudgeType; }

void TavToolCanvasDriver::prepare(const Tool& tool)
{
    if (TavTool* target = asTool(tool)) target->prepare();
}

void TavToolCanvasDriver::updateCursor(const Tool& tool)
{
    if (TavTool* target = asTool(tool)) target->updateCursor();
}

void TavToolCanvasDriver::setBigCursor(const Tool& eyedropper, bool big)
{
    // This goes by class where isEyedropperTool() goes by type. Another tool, or an empty handle,
    // is ignored.
    if (auto* dropper = dynamic_cast<TavEyedropperTool*>(eyedropper.get())) dropper->setBigCursor(big);
}

void TavToolCanvasDriver::setDontResetCursorInEndEvent(const Tool& eyedropper, bool dontReset)
{
    if (auto* dropper = dynamic_cast<TavEyedropperTool*>(eyedropper.get())) dropper->setDontResetCursorInEndEvent(dontReset);
}

std::optional<QCursor> TavToolCanvasDriver::cursor(const Tool& tool) const
{
    const auto* target = asTool(tool);
    // A tool may have no cursor at all, for example one without an icon name that needs no brush,
    // so the answer is tested before its platform cursor is read.
    if (!target || !target->cursor()) return std::nullopt;
    return target->cursor()->qCursor();
}

TavBitmapImage TavToolCanvasDriver::circleCursorImage(const Tool& tool) const
{
    const auto* target = asTool(tool);
    return target ? target->circleCursorImage() : TavBitmapImage();
}

QString TavToolCanvasDriver::descriptionAttributedString(const Tool& tool) const
{
    const auto* target = asTool(tool);
    return target ? target->descriptionAttributedString() : QString();
}

void TavToolCanvasDriver::activatePaintToolWhenCurrentDoesntNeedColor()
{
    TavPresetManager::sharedInstance().toolsContainer()->activatePaintToolWhenCurrentDoesntNeedColor();
}

void TavToolCanvasDriver::activateRecentPaintToolWhenSmudge() { TavPresetManager::sharedInstance().toolsContainer()->activateRecentPaintToolWhenSmudge(); }
