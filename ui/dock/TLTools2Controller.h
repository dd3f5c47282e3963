#pragma once
// The tool bar's dock at the left edge of the main window: 41 points wide, as high as the row
// leaves. For now an empty strip in the theme's darker grey.

#include "app/canvas/TLDockController.h"

#include <memory>

class TLTools2Controller : public TLDockController {
public:
    static constexpr int32_t kWidth = 41;

    static std::shared_ptr<TLTools2Controller> create();
    int widthType() const override { return TLDockSizeFixed; }
    int heightType() const override { return TLDockSizeFill; }

private:
    TLTools2Controller();
};
