#pragma once
// The least main window: the canvas dock of the document controller's active document and nothing
// else yet. It docks the active document's canvas controller (again whenever another document
// becomes active), links the canvas input to the document's canvas model,
// gives the tools library the brush tool (active) and the view tools (pan, zoom, rotate; reached
// by their temporary keys) and shows the picture fitted into the canvas. The active layer's stroke is committed through the tools'
// stroke host; Ctrl+Z and Ctrl+Shift+Z undo and redo in the document. Without an active document
// it starts with a new untitled one. Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+Shift+S make a new document,
// open files, save and save as through the controller and the active document.

#include <QList>
#include <QMainWindow>

#include <memory>

class TLCanvas2Controller;
class TLCanvasTouchController;
class TavCanvas;
class TLDocumentController;
class TavPresetTool;
class TavTimer;
class TavToolStrokeHost;

class TLMainWindow : public QMainWindow {
public:
    // The delay after which a shown document gets its first synchronous full refresh.
    static constexpr double kFirstRefreshDelay = 0.01;

    explicit TLMainWindow(std::shared_ptr<TLDocumentController> documents);
    ~TLMainWindow() override;

    const std::shared_ptr<TLCanvas2Controller>& canvasController() const { return m_canvasController; }
    const std::shared_ptr<TLCanvasTouchController>& canvasTouchController() const { return m_touchController; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void installTools();
    void installUndoShortcuts();
    void installDocumentShortcuts();
    void installLayerShortcuts();
    // Docks the canvas of the controller's active document, replacing the one shown before.
    void showActiveDocument();
    void scheduleFirstRefresh();
    void firstRefresh();

    std::shared_ptr<TLDocumentController> m_document;
    std::weak_ptr<TavCanvas> m_shownCanvas;
    std::shared_ptr<TLCanvas2Controller> m_canvasController;
    std::shared_ptr<TLCanvasTouchController> m_touchController;
    std::shared_ptr<TavToolStrokeHost> m_strokeHost;
    QList<std::shared_ptr<TavPresetTool>> m_tools;
    std::unique_ptr<TavTimer> m_firstRefreshTimer;
};
