#pragma once
// The base of the preset editor windows: a window controller carrying the preset drag-and-drop
// machine, put on the window's main view once the window has loaded, and the dragging hint.
//
// The hint: with "TLSettingShowDraggingInfoKey" on and "TLSettingCountDraggingInfoKey" above 0,
// each showInfo (an editor opening) uses up one count and, 1.0 s later, asks the draggable views
// to show "Drag down to save"; a later showInfo replaces a pending one. Inserting a preset by
// dragging turns the first setting off, so the hint is shown on at most five openings with the
// defaults. Closing the window hides the hint.

#include "ui/dialogs/TLWindowController.h"
#include "ui/presets/TLPresetDragAndDrop.h"

#include <functional>
#include <memory>

class QMenu;
class TavPresetItem;
class TavTimer;
class TLDraggable;

class TLDragAndDropController : public TLWindowController, public TLPresetDragAndDrop {
public:
    static constexpr double kShowInfoDelay = 1.0;

    ~TLDragAndDropController() override;

    void showInfo();
    void showInfo2();
    void hideInfo();
    // Editors narrow it (to the layout that shows the preset list).
    virtual bool canShowInfo() { return true; }

    // The preset the editor edits; none in the base.
    virtual std::shared_ptr<TavPresetItem> editedPresetItem() { return nullptr; }
    // The "+" button's menu: "Add New <item>" and "Overwrite Selected <item>".
    std::unique_ptr<QMenu> addMenu();
    virtual void addAction(QWidget* sender);
    bool validateMenuItem(Action action) override;
    // With an edited preset: a copy of it after the selected item, or in place of the selected one
    // (keeping the edited preset's stored identifier); else the library's own command.
    void optionsAddCurrentAction() override;
    void optionsOverwriteSelectedAction() override;

protected:
    explicit TLDragAndDropController(QString className);
    void windowDidLoad() override;
    std::shared_ptr<TavPresetContainer> importPreferredContainer() override { return droppablePresetContainer(); }
    QWidget* exportSheetWindow() override { return window(); }

private:
    class CloseWatcher;
    void forEachDraggableView(const std::function<void(TLDraggable&)>& call);

    std::unique_ptr<TavTimer> m_showInfoTimer;
    std::unique_ptr<CloseWatcher> m_closeWatcher;
    std::unique_ptr<QMenu> m_poppedUpAddMenu;
};
