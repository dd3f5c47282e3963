#pragma once
// The base of the dockable preset panels ("Brushes", "Colors"): a panel carrying the preset
// drag-and-drop machine, put on the panel's main view once the panel's view has loaded.

#include "ui/dock/TLPanelController.h"
#include "ui/presets/TLPresetDragAndDrop.h"

class TLPanelDragAndDropController : public TLPanelController, public TLPresetDragAndDrop {
protected:
    using TLPanelController::TLPanelController;
    // A subclass calls it once its views exist.
    virtual void viewDidLoad() { configureDragging(); }
};
