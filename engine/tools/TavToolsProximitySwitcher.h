#pragma once
// Pen proximity's way to the tools library's switches: the pen end brings back the recent paint
// tool while an eraser is active, the eraser end brings the eraser while a paint tool is active.
// The library decides; installed for the input samples when the tools floor loads.

#include "engine/canvas/TavEventToolsContainer.h"

class TavToolsProximitySwitcher : public TavEventToolsContainer {
public:
    void activateRecentPaintToolWhenEraser() override;
    void activateEraserToolWhenAnyPaint() override;
};
