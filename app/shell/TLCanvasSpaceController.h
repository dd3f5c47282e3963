#pragma once
// The dock that stands in the canvas area while no document's canvas is shown: an empty space in
// the theme's darkest grey, filling what the row leaves.

#include "engine/canvasview/TLDockController.h"

#include <memory>

class TLCanvasSpaceController : public TLDockController {
public:
    static std::shared_ptr<TLCanvasSpaceController> create();
    int widthType() const override { return TLDockSizeFill; }
    int heightType() const override { return TLDockSizeFill; }

private:
    TLCanvasSpaceController() = default;
};
