#pragma once
// The least main window: the canvas dock of the one open document and nothing else yet. It docks
// the document's canvas controller, links the canvas input to the document's canvas model,
// gives the tools library its view tools (pan, zoom, rotate; the pan tool active) and shows
// the picture fitted into the canvas. The active layer's stroke is committed through the tools'
// stroke host; Ctrl+Z and Ctrl+Shift+Z undo and redo in the document.

#include <QList>
#include <QMainWindow>

#include <memory>

class TLCanvas2Controller;
class TLCanvasTouchController;
class TLNewDocumentStandIn;
class TavPresetTool;
class TavTimer;
class TavToolStrokeHost;

class TLMainWindow : public QMainWindow {
public:
    // The delay after which a shown document gets its first synchronous full refresh.
    static constexpr double kFirstRefreshDelay = 0.01;

    explicit TLMainWindow(std::shared_ptr<TLNewDocumentStandIn> document);
    ~TLMainWindow() override;

    const std::shared_ptr<TLCanvas2Controller>& canvasController() const { return m_canvasController; }
    const std::shared_ptr<TLCanvasTouchController>& canvasTouchController() const { return m_touchController; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void installViewTools();
    void installUndoShortcuts();
    void firstRefresh();

    std::shared_ptr<TLNewDocumentStandIn> m_document;
    std::shared_ptr<TLCanvas2Controller> m_canvasController;
    std::shared_ptr<TLCanvasTouchController> m_touchController;
    std::shared_ptr<TavToolStrokeHost> m_strokeHost;
    QList<std::shared_ptr<TavPresetTool>> m_viewTools;
    std::unique_ptr<TavTimer> m_firstRefreshTimer;
};
