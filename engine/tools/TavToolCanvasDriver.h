#pragma once
// The canvas input's way to the tools: every tool the tools library holds is a TavTool, whose
// event entry points, answers and cursor this driver calls. The eyedropper's switches reach the
// library's eyedropper, and the Meta-Alt drag finds no brush property to change. The
// switches after a colour pick are the tools library's decisions; the driver only passes them on.
// installShared() makes it the canvas input's driver. Main thread only.

#include "engine/canvas/TavCanvasToolDriver.h"

class TavTool;

class TavToolCanvasDriver : public TavCanvasToolDriver {
public:
    static void installShared();

    void mouseDownInCanvasTime(const Tool& tool, const TavInputEvent& event, QWidget* view, double time) override;
    void mouseDraggedInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view) override;
    void mouseUpInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view) override;
    void mouseRevokeInCanvasEndToolGesture(const Tool& tool, const TavInputEvent& event, QWidget* view, bool endToolGesture) override;
    void mouseMovedInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view) override;
    void mouseLongPressInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view) override;
    void rightMouseDownInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view) override;
    void flagsChanged(const Tool& tool, uint64_t flags) override;

    bool receiveBeginEventWithoutMoving(const Tool& tool) const override;
    bool usesLongTap(const Tool& tool) const override;
    bool longTapEyedropper(const Tool& tool) const override;
    bool needsBrush(const Tool& tool) const override;
    bool forceBrushCursor(const Tool& tool) const override;
    bool supportsSizeOpacityFingerGesture(const Tool& tool) const override;
    bool supportsFlow(const Tool& tool) const override;
    QString opacityKeyForFingerAction(const Tool& tool) const override;
    bool isEyedropperTool(const Tool& tool) const override;
    bool isSmudgeTool(const Tool& tool) const override;

    void prepare(const Tool& tool) override;
    void updateCursor(const Tool& tool) override;
    std::optional<QCursor> cursor(const Tool& tool) const override;
    TavBitmapImage circleCursorImage(const Tool& tool) const override;
    QString descriptionAttributedString(const Tool& tool) const override;
    void setBigCursor(const Tool& eyedropper, bool big) override;
    void setDontResetCursorInEndEvent(const Tool& eyedropper, bool dontReset) override;

    std::shared_ptr<TavProperties> brushProperties(const Tool&) const override { return nullptr; }
    std::shared_ptr<TavProperty> stampSizeProperty(const Tool&) const override { return nullptr; }

    void activatePaintToolWhenCurrentDoesntNeedColor() override;
    void activateRecentPaintToolWhenSmudge() override;

private:
    static TavTool* asTool(const Tool& tool);
};
