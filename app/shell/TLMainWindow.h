#pragma once
// The least main window: the strip of open documents over the content view, which holds the root
// dock with its one canvas slot, a File menu and the Window menu. The application controller docks
// the active document's canvas there; the window links each new canvas to the tools' stroke host,
// gives the tools library the brush tool (active from the canvas's first frame on) and the view
// tools (pan, zoom, rotate; reached by their temporary keys), and tells the controller when it
// becomes or stops being the key window and when its content is resized. The active layer's
// stroke is committed through the tools' stroke host; Ctrl+Z and Ctrl+Shift+Z undo and redo in
// the document. Without an active document it shows the empty canvas space.
//
// The File menu (New, New from Clipboard, New in Current Size, Open, Close, Save, Save As, Print,
// and the presets made from the picture: image, monochrome image, pattern, monochrome pattern,
// brush) and its shortcuts act on the controller and the active document; every item is
// validated before it shows and before it acts.

#include <QKeySequence>
#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class TLCanvas2Controller;
class TLCanvasTouchController;
class TLDocument;
class TLDocumentController;
class TLDocumentMenuViewController;
class TLMainWindowMenu;
class TLRootDockController;
class TavCanvas;
class TavToolStrokeHost;

class TLMainWindow : public QMainWindow {
public:
    explicit TLMainWindow(std::shared_ptr<TLDocumentController> documents);
    ~TLMainWindow() override;

    // The canvas controller of the shown document.
    std::shared_ptr<TLCanvas2Controller> canvasController() const;
    const std::shared_ptr<TLCanvasTouchController>& canvasTouchController() const { return m_touchController; }
    TLDocumentMenuViewController* documentMenuViewController() const { return m_strip; }
    TLMainWindowMenu* windowMenu() const { return m_windowMenu; }
    // The view the root dock fills; its frame is the content frame of the dock layout.
    QWidget* contentView() const { return m_contentView; }
    TLRootDockController* rootDockController() const { return m_rootDock; }
    // A document's canvas controller was made: strokes commit through the tools, and the brush
    // tool waits for the first frame.
    void canvasControllerWasCreated(TLCanvas2Controller& controller);
    // The controller docked the document's canvas: it is the shown one.
    void documentWasShown(const std::shared_ptr<TLDocument>& document);
    QMenu* fileMenu() const { return m_fileMenu; }

    // What the document layer asks of the window (through the application's document host).
    void showDocument(const std::shared_ptr<TLDocument>& document);
    // The strip's tabs and the window title (the active document's name and edited state).
    void reloadDocumentStrip();
    void addDocumentToWindowMenu(const std::shared_ptr<TLDocument>& document);
    // The document leaves the window: its Window-menu item, its tab and its canvas.
    void removeDocumentFromWindowMenu(const std::shared_ptr<TLDocument>& document);

    // Whether a File-menu command may run now (the controller's and the active document's rules).
    bool validateMenuItem(const QString& action) const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // With documents open, closing the window closes them all first (each may ask to save); the
    // window closes once all did.
    void closeEvent(QCloseEvent* event) override;

private:
    void installTools();
    // The brush tool becomes active in the turn after the canvas's first frame: activating it
    // readies its tip and the active layer's drawable, GPU work that the first stroke needs and
    // the first frame does not.
    void activateBrushToolAfterFirstFrame(TLCanvas2Controller& controller);
    void activateBrushTool();
    void installUndoShortcuts();
    void installFileMenu();
    void installLayerShortcuts();
    QAction* addFileMenuItem(const QString& title, const QString& action, const QKeySequence& shortcut, std::function<void()> perform);
    void validateFileMenu();
    // The application controller docks the canvas of the document controller's active document.
    void showActiveDocument();
    void updateWindowTitle();
    // This window is the application controller's main window.
    bool isControllersMainWindow() const;

    std::shared_ptr<TLDocumentController> m_document;
    std::weak_ptr<TLDocument> m_shownDocument;
    QWidget* m_contentView = nullptr;
    TLRootDockController* m_rootDock = nullptr;
    TLDocumentMenuViewController* m_strip = nullptr;
    QMenu* m_fileMenu = nullptr;
    TLMainWindowMenu* m_windowMenu = nullptr;
    std::shared_ptr<TLCanvasTouchController> m_touchController;
    std::shared_ptr<TavToolStrokeHost> m_strokeHost;
    bool m_brushToolPending = true;
};
