#pragma once
// The tools' side of the canvas controller's stroke commit and smoothing: the commit goes to the
// active layer's drawable, the smoothing answers come from the active freehand tool. With no
// drawable nothing is committed; other tools answer the defaults (mode 1, no smoothing).

#include "engine/canvasview/TLCanvas2Controller.h"

class TavFreehandTool;

class TavToolStrokeHost : public TLCanvasStrokeHost {
public:
    static std::shared_ptr<TavToolStrokeHost> create() { return std::make_shared<TavToolStrokeHost>(); }

    void activeDrawableDoBlit() override;
    int activeToolSmoothingMode() const override;
    double activeToolSmoothingValue() const override;

private:
    static std::shared_ptr<TavFreehandTool> activeFreehandTool();
};
