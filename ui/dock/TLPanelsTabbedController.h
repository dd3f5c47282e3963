#pragma once
// A tabbed group of panels in the panels column: its panels share one frame and only the active
// one is shown. At least 150 points high.

#include "app/canvas/TLDockController.h"

#include <memory>

class TLPanelsTabbedController : public TLDockController {
public:
    static constexpr int32_t kMinHeight = 150;
    static constexpr int32_t kMaxHeight = 999999;

    static std::shared_ptr<TLPanelsTabbedController> create();
    int containerType() const override { return TLDockContainerTabbed; }
    int widthType() const override { return TLDockSizeFill; }
    int heightType() const override { return TLDockSizeResizable; }
    void didDockChild() override { showActiveChild(); }
    void didUndockChild() override { showActiveChild(); }

private:
    TLPanelsTabbedController();
    void showActiveChild();
};
