#pragma once
// The least main window: the strip of open documents over the canvas of the document
// controller's active document, a File menu and the Window menu. Each document gets its canvas
// controller on its first show and keeps it; the window docks it in a stack of canvases and shows
// the active one, enabled (the document disables it when another becomes active). The window links
// the canvas input to the shown document's canvas model, gives the tools library the brush tool
// (active from the canvas's first frame on) and the view tools (pan, zoom, rotate; reached by their
// temporary keys) and fits a newly shown picture into the canvas. The active layer's stroke is
// committed through the tools' stroke host; Ctrl+Z and Ctrl+Shift+Z undo and redo in the
// document. Without an active document it starts with a new untitled one.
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
class QStackedWidget;
class TLCanvas2Controller;
class TLCanvasTouchController;
class TLDocument;
class TLDocumentController;
class TLDocumentMenuViewController;
class TLMainWindowMenu;
class TavCanvas;
class TavTimer;
class TavToolStrokeHost;

class TLMainWindow : public QMainWindow {
public:
    // The delay after which a shown document gets its first synchronous full refresh.
    static constexpr double kFirstRefreshDelay = 0.01;

    explicit TLMainWindow(std::shared_ptr<TLDocumentController> documents);
    ~TLMainWindow() override;

    // The canvas controller of the shown document.
    std::shared_ptr<TLCanvas2Controller> canvasController() const;
    const std::shared_ptr<TLCanvasTouchController>& canvasTouchController() const { return m_touchController; }
    TLDocumentMenuViewController* documentMenuViewController() const { return m_strip; }
    TLMainWindowMenu* windowMenu() const { return m_windowMenu; }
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
    // Docks the canvas of the controller's active document, making its canvas controller on the
    // document's first show.
    void showActiveDocument();
    void updateWindowTitle();
    void dockNewCanvasControllerOfDocument(const std::shared_ptr<TLDocument>& document);
    void scheduleFirstRefresh();
    void firstRefresh();

    std::shared_ptr<TLDocumentController> m_document;
    std::weak_ptr<TLDocument> m_shownDocument;
    QStackedWidget* m_canvasStack = nullptr;
    TLDocumentMenuViewController* m_strip = nullptr;
    QMenu* m_fileMenu = nullptr;
    TLMainWindowMenu* m_windowMenu = nullptr;
    std::shared_ptr<TLCanvasTouchController> m_touchController;
    std::shared_ptr<TavToolStrokeHost> m_strokeHost;
    bool m_brushToolPending = true;
    std::unique_ptr<TavTimer> m_firstRefreshTimer;
};
