#pragma once
// The base of the preset editor windows: a window controller carrying the preset drag-and-drop
// machine, put on the window's main view once the window has loaded, and the dragging hint.
//
// An editor opens in one of two ways. Standalone, it is a tool window of its own above the main
// window, opened where the user last left it (its frame is remembered on every move and when it
// closes). Attached, it is opened by a value button, centred on the middle of that button's right
// edge, and runs modally: it is left only through OK (Return, the run ends with 1) or Cancel
// (Escape, 0), and its frame is never remembered. An attached editor without a source frame is
// placed and remembered as a standalone one. A controller serves one modal run.
//
// Frames are Qt's: global coordinates from the top left of the screen. The strip of OK and Cancel
// along the bottom and the "+" button at the right end of the header are laid out the bottom-left
// way, as the platform that designed them counts, and converted once (TLFlippedGeometry.h).
//
// The hint: with "TLSettingShowDraggingInfoKey" on and "TLSettingCountDraggingInfoKey" above 0,
// each showInfo (an editor opening) uses up one count and, 1.0 s later, asks the draggable views
// to show "Drag down to save"; a later showInfo replaces a pending one. Inserting a preset by
// dragging turns the first setting off, so the hint is shown on at most five openings with the
// defaults. Closing the window hides the hint.

#include "ui/dialogs/TLWindowController.h"
#include "ui/presets/TLPresetDragAndDrop.h"

#include "platform/TavGeometry.h"

#include <functional>
#include <memory>

class QEventLoop;
class QMenu;
class TavPresetItem;
class TavTimer;
class TLButton;
class TLDraggable;

class TLDragAndDropController : public TLWindowController, public TLPresetDragAndDrop {
public:
    static constexpr double kShowInfoDelay = 1.0;
    // The window grows at the bottom by this to hold the OK/Cancel strip.
    static constexpr int kOKCancelGrowth = 37;
    static constexpr int kOKCancelStripHeight = 36;
    // The header's view for the "+" button: 35 x 12 points, with room above it for the button,
    // which stands up to 4 points higher than the view.
    static constexpr int kAddAccessoryWidth = 35;
    static constexpr int kAddAccessoryHeight = 12;
    static constexpr int kAddAccessoryHeadroom = 4;

    ~TLDragAndDropController() override;

    // ---- How the editor is opened (set before the window loads) -------------------------------
    bool standalone() const { return m_standalone; }
    void setStandalone(bool standalone) { m_standalone = standalone; }
    // A standalone editor the options bars closed on leaving a tool reopens on coming back to one
    // that offers it: whether it was open when they closed it.
    bool autoShow() const { return m_autoShow; }
    void setAutoShow(bool autoShow) { m_autoShow = autoShow; }
    // The opening button's frame in global coordinates; empty when there is none.
    const TavRect& sourceFrame() const { return m_sourceFrame; }
    void setSourceFrame(const TavRect& frame) { m_sourceFrame = frame; }
    bool modalClosed() const { return m_modalClosed; }
    // Made by addOKCancelButtons; none before.
    TLButton* doneButton() const { return m_doneButton; }
    TLButton* cancelButton() const { return m_cancelButton; }
    // Made by prepareWindowAddButton; none before.
    TLButton* addButton() const { return m_addButton; }

    // ---- Opening -------------------------------------------------------------------------------
    // Standalone: a tool window of the main window, kept above it; the main window stays the
    // active one. Then the editor scrolls to its selected preset and shows the dragging hint.
    void showAsChildWindowOf(QWidget* mainWindow);
    // Attached: runs the window application-modal until OK, Cancel or its closing ends the run;
    // answers the run's code (1 OK, 0 otherwise). A controller whose run has ended answers 0 at
    // once and shows nothing.
    int runModal();

    // ---- Window behaviour ----------------------------------------------------------------------
    // Centres the window, at its present size, on the middle of the source frame's right edge.
    void setWindowPositionNearSourceFrame();
    // The strip of Cancel and OK along the bottom of an attached editor; the window grows for it.
    void addOKCancelButtons();
    // The "+" button (the Add menu) at the right end of the window's header.
    void prepareWindowAddButton();
    // No close, minimise or maximise buttons: an attached editor is left through OK or Cancel.
    void hideTopWindowIcons();
    // The window stands above the active one, the window of the button that opens it (a modal
    // one included); nothing without an active window.
    void standAboveActiveWindow();
    virtual void okAction();
    virtual void cancelAction();
    // Ends the modal run once, when this window is the application's modal window.
    virtual void closeModalWithCode(int code);
    // Runs just before the modal run is stopped.
    virtual void modalCleanup() {}
    // Editors scroll their preset list to the selected item.
    virtual void scrollToVisibleItem() {}
    void windowWillMove();
    // Hides the hint, remembers a standalone frame, and ends a modal run still going as cancelled.
    virtual void windowWillClose();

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
    class WindowWatcher;
    void forEachDraggableView(const std::function<void(TLDraggable&)>& call);
    bool remembersFrame() const { return m_standalone || m_sourceFrame.isEmpty(); }
    TLButton* makeStripButton(const QString& title, const TavRect& frame);
    // Keeps the strip along the bottom and the "+" at the right end when the window resizes.
    void placeEdgeViews();

    std::unique_ptr<TavTimer> m_showInfoTimer;
    std::unique_ptr<WindowWatcher> m_windowWatcher;
    std::unique_ptr<QMenu> m_poppedUpAddMenu;
    bool m_standalone = false;
    bool m_autoShow = false;
    TavRect m_sourceFrame;
    bool m_modalClosed = false;
    QEventLoop* m_modalLoop = nullptr;
    QWidget* m_okCancelStrip = nullptr;
    TLButton* m_doneButton = nullptr;
    TLButton* m_cancelButton = nullptr;
    QWidget* m_addAccessory = nullptr;
    TLButton* m_addButton = nullptr;
};
