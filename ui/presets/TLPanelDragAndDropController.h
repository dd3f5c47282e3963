#pragma once
// The base of the dockable preset panels ("Brushes", "Colors"): a panel carrying the preset
// drag-and-drop machine, put on the panel's main view once the panel's view has loaded.

#include "ui/dock/TLPanelController.h"
#include "engine/presets/TavPresetContainer.h"
#include "ui/presets/TLPresetDragAndDrop.h"

#include <QWidget>

class TLPanelDragAndDropController : public TLPanelController, public TLPresetDragAndDrop {
public:
    // Adding and overwriting take the library's current preset: both need canAddCurrent.
    bool validateMenuItem(Action action) override
    {
        const std::shared_ptr<TavPresetContainer> container = droppablePresetContainer();
        switch (action) {
        case Action::AddCurrent: return container->canAddCurrent();
        case Action::OverwriteSelected: return container->canAddCurrent() && container->canOverwriteSelected();
        default: return TLPresetDragAndDrop::validateMenuItem(action);
        }
    }

protected:
    using TLPanelController::TLPanelController;
    bool showsPanelEntries() const override { return true; }
    // Panels export on the window they are docked in.
    QWidget* exportSheetWindow() override { return view() ? view()->window() : nullptr; }
    // A subclass calls it once its views exist.
    virtual void viewDidLoad() { configureDragging(); }
};
