#pragma once
// The options bar's dock across the top of the main window: 33 points high, as wide as the row.
// For now an empty strip in the theme's darker grey.

#include "app/canvas/TLDockController.h"

#include <memory>

class TLOptions2Controller : public TLDockController {
public:
    static constexpr int32_t kHeight = 33;

    static std::shared_ptr<TLOptions2Controller> create();
    int widthType() const override { return TLDockSizeStretch; }
    int heightType() const override { return TLDockSizeFixed; }

private:
    TLOptions2Controller();
};
