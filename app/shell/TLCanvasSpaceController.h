#pragma once
// The dock that stands in the canvas slot while no document's canvas is shown: an empty space of
// the canvas's background colour.

#include "app/canvas/TLDockController.h"

#include <memory>

class TLCanvasSpaceController : public TLDockController {
public:
    static std::shared_ptr<TLCanvasSpaceController> create();
    int widthType() const override { return kFill; }
    int heightType() const override { return kFill; }

private:
    TLCanvasSpaceController() = default;
};
