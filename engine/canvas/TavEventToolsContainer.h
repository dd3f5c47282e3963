#pragma once
// What pen proximity asks of the tools library: switch to the eraser when the eraser end of a pen
// comes near, and back to the recent paint tool when the tip does. The tools library implements
// it and installs itself with TavEvent::setToolsContainer.

class TavEventToolsContainer {
public:
    virtual ~TavEventToolsContainer() = default;
    virtual void activateRecentPaintToolWhenEraser() = 0;
    virtual void activateEraserToolWhenAnyPaint() = 0;
};
