#pragma once
// The one central controller of the interface. It lays out the main window's dock tree, counts
// the time spent on the active picture while the main window is key, puts the active document's
// canvas into the dock tree and switches and cycles documents, turns the engine's requests into
// a stack of progress sheets, information alerts and info-bar texts (announcing every undo and
// redo there), forwards pointer moves to the active canvas's scrollers and rulers' markers,
// remembers the active document across launches, and hosts the windows of the
// filter, adjustment and feature sessions of the menus (with their refusal alerts) and the
// new-image dialog. A session window is made by the controller name its feature or hosting tool
// gives; a filter or adjustment window is a tool window above the main window, a feature window a
// sheet or a free window, run modally when asked.
// One per process, never destroyed before the process ends; main thread only.

#include "app/animation/TLAnimationWindowController.h"
#include "app/shell/TLExportViewControllerDelegate.h"
#include "app/shell/TLMainWindow.h"
#include "app/shell/TLRootDockController.h"
#include "ui/dialogs/TLProgressController.h"
#include "engine/image/TavImageAppController.h"
#include "ui/dock/TLToolOptionsEditors.h"
#include "ui/layers/TLLayersAppController.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class TavBrushPresetItem;
class TavColorPresetItem;
class TavSettingsStore;
class TLBrushEditorController;
class TLBrushEditorDelegate;
class TLColorEditorController;
class TLColorEditorDelegate;
class TLImageEditorDelegate;
class TLPatternEditorController;
class TavImagePresetItem;
class TavGradientPresetItem;
class TLGradientEditorController;
class TLGradientEditorDelegate;
class TLDragAndDropController;
class TavPresetContainer;
class TLDocument;
class TLDocumentController;
class TavNotification;
class TavImage3;
class TavTimer;
class TavUndoManager;

class TLAppController : public TavImageAppController,
                        public TLLayersAppController,
                        public TLExportViewControllerDelegate,
                        public TLAnimationWindowControllerDelegate,
                        public TLToolOptionsEditors {
public:
    // The one controller, created on first use; it answers progress requests from then on.
    static const std::shared_ptr<TLAppController>& sharedInstance();
    ~TLAppController() override;
    TLAppController(const TLAppController&) = delete;
    TLAppController& operator=(const TLAppController&) = delete;

    // --- Hosting of features, filters and adjustments (TLAppControllerHosting.cpp) ---------------
    // When the active image can start a filter: the "Processing..." sheet of the class's
    // pre-start type (when not 0), the start with apply-without-preview YES and, while still
    // filtering and not repeating the last filter, the window of the active tool's controller
    // name above the main window. Otherwise the information alert "Filter" / "Cannot apply filter
    // on this layer".
    void startFilter(const QString& className) override;
    // Starts the feature of the class on the active image and, when it runs, opens its window: a
    // sheet of the main window or a free window centred on the screen. A modal window returns
    // when it is applied, cancelled or closed, and the feature is ended then if it still runs.
    // A session the start did not open, or a modal one whose window cannot be made, is ended.
    void startFeatureAsSheetModal(const QString& className, bool asSheet, bool modal) override;
    // Removes the "Processing..." sheet and closes the filter window.
    void endFilter() override;
    // Closes a feature window that is not run modally (a modal run ends itself).
    void endFeature() override;
    // Adds an adjustment layer of the registered class as one step (grouping by event off around
    // the add) and, when the added layer is editable, edits it as just added.
    void addAdjustmentLayer(const QString& className) override;
    // Edits the active adjustment layer when it is editable.
    void editAdjustmentLayer() override;
    // When the active image can edit its adjustment layer: the edit starts and, while it runs,
    // the window of the active tool's controller name opens above the main window. Otherwise the
    // information alert "Adjustment Layer" / "Cannot start editing adjustment layer".
    void startEditingAdjustmentLayer(bool justAdded);
    // When the active image can quick-adjust: the quick adjustment of the class starts and, while
    // it runs, its window opens above the main window. Otherwise the information alert "Adjust
    // Layer" / "Cannot adjust this layer layer".
    void startQuickAdjustment(const QString& className);
    void endEditingAdjustmentLayer() override { closeWindow(m_adjustmentController); }
    void endQuickAdjustmentLayer() override { closeWindow(m_adjustmentController); }
    // The new-document dialog as a modal sheet of the main window, dropped once it returns; NO when
    // no dialog is registered.
    bool showNewImageController();
    // The document export dialog for the document's file, run as a modal sheet of the main window
    // and dropped once it returns; the controller is its delegate.
    void showExportDocumentPanel(const QString& documentURL);
    // The layer and animation export dialogs for the document's file, run the same way.
    void showExportLayersPanelForDocumentAtURL(const QString& documentURL);
    void showExportAnimationPanelForDocumentAtURL(const QString& documentURL);
    // The time-lapse export dialog, run the same way.
    void showExportVideoPanel();
    // The active document through the shared document exporter: a PNG or JPEG file where the user
    // chooses, or the flattened picture on the clipboard. Nothing without an active document.
    void exportActiveDocumentAsPNG();
    void exportActiveDocumentAsJPEG();
    void exportActiveDocumentToClipboard();
    // A save panel for the finished movie, named as the movie and limited to its extension; the
    // movie is copied to the chosen place, replacing a file there. Nothing for an empty path.
    void exportVideo(const QString& movieURL);
    // Toggles the animation window: an open one closes and is forgotten, otherwise a new one opens
    // beside the main window.
    void startAnimationController();
    // The open animation window; null while none.
    TLAnimationWindowController* animationWindowController() const { return m_animationWindowController; }
    // Keeps the window (null forgets it; a closed window deletes itself).
    void setAnimationWindowController(TLAnimationWindowController* controller) { m_animationWindowController = controller; }
    void animationWindowControllerWillClose(TLAnimationWindowController&) override { setAnimationWindowController(nullptr); }
    // The windows of the sessions running now; null while none.
    QDialog* featureController() const { return m_featureController; }
    QDialog* filterController() const { return m_filterController; }
    QDialog* adjustmentController() const { return m_adjustmentController; }
    // The controller name of the filter, adjustment or feature window open now; empty while none.
    QString openWindowName() const;
    bool didControllerAppear() const override { return s_controllerAppeared; }
    // The main window tells when it first appears.
    static void setControllerAppeared() { s_controllerAppeared = true; }

    // --- Outlets and wake-up --------------------------------------------------------------------
    static inline const QString TLMainWindowIdentifier = QStringLiteral("TLMainWindowIdentifier");
    static inline const QString TLMainWindowRestorationActiveDocumentURLKey = QStringLiteral("TLMainWindowRestorationActiveDocumentURLKey");
    // The open documents of the last run, beside the active one.
    static inline const QString TLMainWindowRestorationDocumentURLsKey = QStringLiteral("TLMainWindowRestorationDocumentURLsKey");
    // The autosaves of its open untitled documents; a quit turns each into a draft first, so the
    // list names any only after a run that ended uncleanly.
    static inline const QString TLMainWindowRestorationUntitledAutosaveURLsKey = QStringLiteral("TLMainWindowRestorationUntitledAutosaveURLsKey");
    static constexpr double kDockLayoutDelay = 0.01;
    static constexpr double kMainMenuCleanupDelay = 1.0;
    static constexpr double kTimeSpentInterval = 1.0;
    static constexpr double kInfoBarHideDelay = 1.0;
    // The progress types of a progress sheet request.
    static constexpr qint64 kInformationAlertProgress = 0;
    static constexpr qint64 kIndeterminateProgress = 1;
    static constexpr qint64 kDeterminateProgress = 2;
    // testProgress: the bar's step and the delay between steps.
    static constexpr double kTestProgressStep = 0.005;
    static constexpr double kTestProgressInterval = 1.0 / 60.0;
    static constexpr double kCanvasSettleDelay = 0.01;
    // The edge of the icon in the About alert, in pixels.
    static constexpr int kAboutIconSize = 128;
    // Below this content size the docks keep their layout inside the resized root view.
    static constexpr int kMinimumDockLayoutWidth = 700;
    static constexpr int kMinimumDockLayoutHeight = 449;

    void setMainWindow(TLMainWindow* window) { m_mainWindow = window; }
    TLMainWindow* mainWindow() const { return m_mainWindow; }
    void setRootDockController(TLRootDockController* rootDock) { m_rootDockController = rootDock; }
    TLRootDockController* rootDockController() const { return m_rootDockController; }
    // After the outlets are connected: the dock tree in the main window, the preset containers, the
    // delayed dock layout and menu clean-up, and the time counting.
    void awakeFromNib();

    // --- Queries and small commands ---------------------------------------------------------------
    bool isActive() const { return m_mainWindowIsMain; }
    // An application-modal window, or a window-modal one on the main window, is up.
    bool isPresentingModalWindowControllers() const;
    bool isPanelsBarVisible() const { return m_panelsBarVisible; }
    void togglePanelsBar();
    // The root view takes the main window's content frame; from 700 x 449 on the docks are laid out
    // again (at once and on the next turn) and the active canvas takes its new frame.
    void layoutDocks();
    // The second top-level menu loses the document commands "Rename…" and "Duplicate".
    void updateMainMenu();
    // One second more on the active picture while the main window is key.
    void countTimeSpent();
    void saveAllPresets();
    TavTimer* timeSpentCountingTimer() const { return m_timeSpentCountingTimer.get(); }
    // The libraries are saved once every document autosave period too, so that an edit of a
    // brush, colour, gradient or tool outlives a run that ends uncleanly.
    void schedulePresetsAutosave();

    // --- Pointer forwarding -----------------------------------------------------------------------
    // A pointer move in the main window (global position): the canvas's cursor stays off the tool
    // while the pointer is over a shown scroller, the scrollers show again under the pointer
    // while the picture is not all in view, and the rulers' markers follow. The canvas input
    // controller has the move from the canvas view itself (Qt delivers it to the widget under the
    // pointer). Nothing without an active document.
    void mouseMoved(const QPointF& globalPosition);
    // The active canvas sets its cursor.
    void cursorUpdate();

    // --- Event-ignoring overlay (nothing starts it) -----------------------------------------------
    // A frameless, translucent red child window over the whole main window, made once.
    void startIgnoringEvents();
    void endIgnoringEvents();
    // The overlay takes the main window's frame; nothing without an overlay.
    void layoutIgnoringWindow();
    QWidget* ignoringEventWindow() const { return m_ignoringEventWindow; }
    static inline const QColor kIgnoringEventWindowColor = QColor::fromRgbF(1.0f, 0.0f, 0.0f, 0.1f);

    // --- Main-window delegate ---------------------------------------------------------------------
    void windowDidBecomeMain();
    void windowDidResignMain();
    void windowDidBecomeKey();
    void windowDidResignKey();
    void windowDidResize() { layoutDocks(); }
    void windowWillClose() { saveAllPresets(); }
    // Passed on to the main window.
    void windowWillEnterFullScreen();
    void windowWillExitFullScreen();
    // The active canvas is centred in its new frame.
    void windowDidExitFullScreen();
    void windowDidMiniaturize() { saveAllPresets(); }
    // The active document's path (and the other open documents' paths) for the next launch.
    void windowWillEncodeRestorableState(TavSettingsStore& state) const;
    // The stored active path becomes the document controller's last active URL (nothing for a
    // missing file or a value that is no path).
    void windowDidDecodeRestorableState(const TavSettingsStore& state) const;
    // The same, into the standard settings store, written through.
    void storeRestorableState() const;
    // The same for documents already closed: their paths as they are now (a draft written at the
    // close included).
    static void storeRestorableStateOfDocuments(const QList<std::shared_ptr<TLDocument>>& documents,
                                                const std::shared_ptr<TLDocument>& active);
    // Closes every document of the controller (as a quit does when quitting) and, once all are
    // closed, stores their paths for the next launch: a path chosen or a draft written during the
    // close is among them. Then didCloseAll runs with the outcome.
    static void closeAllDocumentsKeepingRestorableState(TLDocumentController& controller, bool quitting,
                                                        std::function<void(bool didCloseAll)> didCloseAll);
    // The paths of the documents to reopen, as stored at the last quit.
    static QStringList restorableDocumentPaths(const TavSettingsStore& state);
    // The autosaves of the untitled documents to reopen.
    static QStringList restorableUntitledAutosavePaths(const TavSettingsStore& state);
    // The active document's undo manager; without one a new, empty one each time.
    std::shared_ptr<TavUndoManager> windowWillReturnUndoManager() const;

    // --- Showing and switching documents ----------------------------------------------------------
    // Docks the document's canvas (made on its first show, fitted then; later shows keep the zoom).
    void showDocument(const std::shared_ptr<TLDocument>& document);
    void selectAndShowDocumentAtIndex(int index);
    void selectAndShowDocument(const std::shared_ptr<TLDocument>& document);
    // The open document of the file, else the last document.
    void selectAndShowDocumentAtURL(const QString& url);
    void selectAndShowDocumentAtPath(const QString& path);
    void refreshActiveDocumentCanvasIfNecessary();
    // After the active document's autosave: its neighbour in the list, wrapping at either end.
    void cycleDocumentsReversed(bool reversed);
    // A Window-menu item: the active document's only raises the main window; another's document
    // is shown after the active document's autosave when one is due.
    void selectDocumentFromWindowMenu(const QAction& item);
    bool canCycleDocuments() const;
    void documentResignedActive(const TavNotification& notification);
    void documentBecameActive(const TavNotification& notification);

    // --- Progress sheets, alerts and the info bar -------------------------------------------------
    // Type 0: the information alert instead of a sheet; 1: an indeterminate sheet; any other: a bar
    // following "TLProgressUpdate". A cancel block is called by the sheet's Cancel button, which
    // then removes the top sheet.
    void showProgressAlertWithTitleDescProgressCancel(const QString& title, const QString& description, qint64 progressType,
                                                      std::function<void()> cancel) override;
    // Removes the top sheet; nothing when there is none.
    void hideProgressAlert();
    bool isPresentingProgressSheets() const { return !m_progressSheets.isEmpty(); }
    bool isProgressSheetShown() const { return isPresentingProgressSheets(); }
    // Bottom first; a sheet whose window went with the main window is null.
    const QList<QPointer<TLProgressController>>& progressSheets() const { return m_progressSheets; }
    void showInfoAlertWithTitleDesc(const QString& title, const QString& description);
    // The help window: shown, centred and left to close itself; it blocks nothing.
    void showFAQ();
    // The preferences window, centred and run modally until it closes.
    void showPreferencesWindow();
    // The About alert: the application's icon, name, version and what it is for.
    void showAboutPanel();
    // A demonstration of the determinate bar: "TLProgressUpdate" from 0 in steps of 0.005 every
    // 1/60 s; at 1 the top sheet goes. Nothing starts it.
    void testProgress();
    // The text in the active canvas's info bar; with autohide it goes after 1.0 s.
    void showInfoBarWithTextAutohide(const QString& text, bool autohide);
    void hideInfoBar();

    void showInfoAlertWithNotification(const TavNotification& notification);
    // The sheet shown (its description the request's "title"), then the request's work at once.
    void showProgressAlertWithNotification(const TavNotification& notification);
    void hideProgressAlertWithNotification(const TavNotification&) { hideProgressAlert(); }
    void infoBarRequestAction(const TavNotification& notification);
    // "Undo …" and "Redo …" of the active image's or the active tool's undo manager.
    void willUndo(const TavNotification& notification);
    void willRedo(const TavNotification& notification);

    // --- Editors of the options bars (TLAppControllerEditors.cpp) ---------------------------------
    // The value buttons of the preset panels.
    bool isValueButtonOfKind(const QWidget& widget, TLEditorKind kind) const override;
    // The colour, pattern, gradient and brush editors: an editor reopens when it was open as the
    // options bar hid it (a colour editor also when it is still open), and a new item reaches an
    // editor whose window is visible.
    void autoShowEditor(TLEditorKind kind, QWidget* button, const std::shared_ptr<TavPresetItem>& item) override;
    void autoHideEditor(TLEditorKind kind) override;
    void updateEditor(TLEditorKind kind, const std::shared_ptr<TavPresetItem>& item) override;
    // The one standalone colour editor, made on first use, loading the colours library's group
    // first (behind a progress sheet). It edits the item, else a copy of the current colour, and
    // tells the caller; a hidden window opens above the main window, which stays the active one.
    TLColorEditorController* showColorEditor(TLColorEditorDelegate* caller, const std::shared_ptr<TavColorPresetItem>& colorItem);
    // Null before the first showColorEditor.
    TLColorEditorController* colorEditor() const { return m_colorEditor.get(); }
    // The one standalone pattern editor, for image and pattern buttons alike, made the same way on
    // the patterns library; it edits the item, else a copy of the library's selected pattern.
    TLPatternEditorController* showPatternEditor(TLImageEditorDelegate* caller, const std::shared_ptr<TavImagePresetItem>& imageItem);
    // Null before the first showPatternEditor.
    TLPatternEditorController* patternEditor() const { return m_patternEditor.get(); }
    // The one standalone gradient editor, as the colour editor: made on first use after loading
    // the gradients library's group, editing the item, else a copy of the current gradient.
    TLGradientEditorController* showGradientEditor(TLGradientEditorDelegate* caller, const std::shared_ptr<TavGradientPresetItem>& gradientItem);
    // Null before the first showGradientEditor.
    TLGradientEditorController* gradientEditor() const { return m_gradientEditor.get(); }
    // The one standalone brush editor, made on first use, loading the brushes library's group
    // first (behind a progress sheet). It edits the brush object itself, else a copy of the
    // library's selected brush, and tells the caller; a hidden window opens above the main window.
    TLBrushEditorController* showBrushEditor(TLBrushEditorDelegate* caller, const std::shared_ptr<TavBrushPresetItem>& brushItem);
    // Null before the first showBrushEditor.
    TLBrushEditorController* brushEditor() const { return m_brushEditor.get(); }

private:
    // The hosting the standalone editors share: the library's group loaded behind a progress
    // sheet with the editor's loading text; the editor of a slot made on first use and released
    // with the main window; a hidden editor shown above the main window; the editor of an
    // options-bar kind, null before its first showing.
    void loadCurrentGroupShowingProgress(TavPresetContainer* library, const QString& loadingText);
    template <class Editor>
    Editor& standaloneEditor(std::unique_ptr<Editor>& slot);
    void showStandaloneEditor(TLDragAndDropController& editor);
    TLDragAndDropController* standaloneEditorOfKind(TLEditorKind kind) const;
    TLAppController() = default;
    void commonInit();
    // "Undo %@" / "Redo %@" for the manager's step when it belongs to the active tool or image.
    void announceUndoOrRedo(const TavNotification& notification, bool redo);
    void scheduleOnce(double delay, std::function<void()> action);
    void addCanvasSpaceDock();
    void startFilterOnImage(const std::shared_ptr<TavImage3>& image, const QString& className);
    // The window of the active tool's controller name above the main window, while the
    // adjustment session still runs.
    void openAdjustmentWindowWhile(bool sessionRuns);
    // An export dialog's window, run as a modal sheet of the main window until the dialog ends it.
    void runExportPanel(QDialog& window);
    // The window as a tool window of the main window, non-modal, shown; the main window owns it.
    QDialog* showAboveMainWindow(std::unique_ptr<QDialog> window);
    // Hides the window and destroys it once the current turn is over (it may be in its own
    // button's handler); the reference is dropped at once.
    static void closeWindow(QPointer<QDialog>& window);

    static inline bool s_controllerAppeared = false;
    std::unique_ptr<TLColorEditorController> m_colorEditor;
    std::unique_ptr<TLPatternEditorController> m_patternEditor;
    std::unique_ptr<TLGradientEditorController> m_gradientEditor;
    std::unique_ptr<TLBrushEditorController> m_brushEditor;
    QPointer<QDialog> m_featureController;
    QPointer<QDialog> m_filterController;
    QPointer<QDialog> m_adjustmentController;
    QPointer<TLAnimationWindowController> m_animationWindowController;
    QPointer<TLMainWindow> m_mainWindow;
    QPointer<TLRootDockController> m_rootDockController;
    bool m_mainWindowIsMain = false;
    bool m_panelsBarVisible = true;
    QList<QPointer<TLProgressController>> m_progressSheets;
    std::unique_ptr<TavTimer> m_infoBarTimer;
    QPointer<QWidget> m_ignoringEventWindow;
    double m_testProgressFraction = 0;
    std::unique_ptr<TavTimer> m_testProgressTimer;
    std::unique_ptr<TavTimer> m_timeSpentCountingTimer;
    std::unique_ptr<TavTimer> m_presetsAutosavingTimer;
    // One-shot delayed performs, dropped once run.
    std::vector<std::unique_ptr<TavTimer>> m_delayedPerforms;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
