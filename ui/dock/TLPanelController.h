#pragma once
// The base of the dockable panels: a leaf that takes the whole frame its tabbed group gives it,
// titled by its name on the group's tab.

#include "engine/canvasview/TLDockController.h"

class TLPanelController : public TLDockController {
public:
    int widthType() const override { return TLDockSizeStretch; }
    int heightType() const override { return TLDockSizeStretch; }

protected:
    // A panel of a plain themed view named after the panel's layout.
    explicit TLPanelController(const QString& layoutName);
};
