#pragma once
// Pen proximity's tool switching over the tools library: the eraser end brings the eraser while
// the paint tool is active, the tip brings the paint tool back while the eraser is active, never
// during a tool gesture. Installed for the input samples when the tools floor loads.

#include "app/canvas/TavEventToolsContainer.h"

class TavToolsProximitySwitcher : public TavEventToolsContainer {
public:
    // Needs "TLSettingColorPickActivatesPaintToolKey" on.
    void activateRecentPaintToolWhenEraser() override;
    void activateEraserToolWhenAnyPaint() override;
};
