#pragma once
// What the canvas input asks of the tools it drives: their event entry points, their answers on
// presses, long presses and cursors, the eyedropper's cursor switches, the properties a
// Meta-Alt drag changes, and the tools library's switches back from the eyedropper. The tools
// live a floor above the canvas, so the tool framework implements this interface and installs
// it; tools reach the canvas input as the tools library holds them (TavPresetTool). Without an
// installed driver no tool receives anything. Main thread only.

#include "platform/TavInputEvent.h"
#include "util/TavBitmapImage.h"

#include <QCursor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class TavPresetTool;
class TavProperties;
class TavProperty;

class TavCanvasToolDriver {
public:
    using Tool = std::shared_ptr<TavPresetTool>;

    virtual ~TavCanvasToolDriver() = default;

    // --- Events -----------------------------------------------------------------------------------
    virtual void mouseDownInCanvasTime(const Tool& tool, const TavInputEvent& event, QWidget* view, double time) = 0;
    virtual void mouseDraggedInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view) = 0;
    virtual void mouseUpInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view) = 0;
    virtual void mouseRevokeInCanvasEndToolGesture(const Tool& tool, const TavInputEvent& event, QWidget* view, bool endToolGesture) = 0;
    virtual void mouseMovedInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view) = 0;
    virtual void mouseLongPressInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view) = 0;
    virtual void rightMouseDownInCanvas(const Tool& tool, const TavInputEvent& event, QWidget* view) = 0;
    virtual void flagsChanged(const Tool& tool, uint64_t flags) = 0;

    // --- Answers ----------------------------------------------------------------------------------
    virtual bool receiveBeginEventWithoutMoving(const Tool& tool) const = 0;
    virtual bool usesLongTap(const Tool& tool) const = 0;
    virtual bool longTapEyedropper(const Tool& tool) const = 0;
    virtual bool needsBrush(const Tool& tool) const = 0;
    virtual bool forceBrushCursor(const Tool& tool) const = 0;
    virtual bool supportsSizeOpacityFingerGesture(const Tool& tool) const = 0;
    virtual bool supportsFlow(const Tool& tool) const = 0;
    virtual QString opacityKeyForFingerAction(const Tool& tool) const = 0;
    virtual bool isEyedropperTool(const Tool& tool) const = 0;
    virtual bool isSmudgeTool(const Tool& tool) const = 0;

    // --- Cursors ----------------------------------------------------------------------------------
    virtual void prepare(const Tool& tool) = 0;
    virtual void updateCursor(const Tool& tool) = 0;
    // The tool's cursor; nothing when the tool shows none.
    virtual std::optional<QCursor> cursor(const Tool& tool) const = 0;
    // The brush circle at its on-screen size: the canvas dock's brush-size preview.
    virtual TavBitmapImage circleCursorImage(const Tool& tool) const = 0;
    // The tool's hint for the canvas dock's info label, as rich text; empty when it has none.
    virtual QString descriptionAttributedString(const Tool& tool) const = 0;
    virtual void setBigCursor(const Tool& eyedropper, bool big) = 0;
    virtual void setDontResetCursorInEndEvent(const Tool& eyedropper, bool dontReset) = 0;

    // --- Properties of the Meta-Alt drag ----------------------------------------------------------
    // The tool's current brush's properties; null without a brush.
    virtual std::shared_ptr<TavProperties> brushProperties(const Tool& tool) const = 0;
    // The size property of the brush's stamp; null when it has none.
    virtual std::shared_ptr<TavProperty> stampSizeProperty(const Tool& tool) const = 0;

    // --- Tools library ----------------------------------------------------------------------------
    virtual void activatePaintToolWhenCurrentDoesntNeedColor() = 0;
    virtual void activateRecentPaintToolWhenSmudge() = 0;

    // The installed driver, or null.
    static TavCanvasToolDriver* shared();
    static void install(std::shared_ptr<TavCanvasToolDriver> driver);
};
