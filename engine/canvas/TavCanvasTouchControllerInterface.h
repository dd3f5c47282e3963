#pragma once
// The view commands the canvas model forwards to the canvas touch controller, which owns the pan,
// zoom and rotation state. Every command but scaleTo is optional: the base answers false ("not
// answered"), and the model then does what it does for a controller without that command.

#include <memory>

class TavEvent;

class TavCanvasTouchControllerInterface {
public:
    virtual ~TavCanvasTouchControllerInterface() = default;

    virtual void scaleTo(float zoom) = 0;

    virtual bool scaleToFit() { return false; }
    virtual bool scaleToFill() { return false; }
    virtual bool zoomIn() { return false; }
    virtual bool zoomOut() { return false; }
    virtual bool rotateRight() { return false; }
    virtual bool rotateLeft() { return false; }
    virtual bool resetRotation() { return false; }
    virtual bool switchToOrFromZoom100() { return false; }
    virtual bool switchToOrFromZoomFit() { return false; }
    virtual bool switchToOrFromZoomFill() { return false; }
    // The model's mirror flag changed: mirror the view around the picture.
    virtual bool mirror() { return false; }
    virtual bool redrawCursor() { return false; }
    virtual bool magnifyWithTavEvent(const std::shared_ptr<TavEvent>&) { return false; }
    virtual bool offsetWithTavEvent(const std::shared_ptr<TavEvent>&) { return false; }
    virtual bool rotateWithTavEvent(const std::shared_ptr<TavEvent>&) { return false; }
    virtual bool allowSmallZoom(bool) { return false; }
};
