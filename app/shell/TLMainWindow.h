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
// Across the top runs the 57-point title strip: Undo and Redo buttons at the left (enabled as the
// active document's undo manager allows, refreshed 0.1 s after the last undo-manager change), the
// strip of open documents, and the New Document button at the right edge. The menu bar belongs to
// the main menu controller. Tab and Escape that no child used stop at the window, and Tab never
// moves the focus off the canvas. Image files dropped on the window become layers of the active
// image (then free-transformed when the setting asks for it); with no document open, supported
// files dropped become documents. Pointer moves over the canvas, its scrollers and the content, and
// entering into full screen and out of it, go to the application controller (the window's delegate).

#include "app/shell/TLTitlebarViews.h"

#include <QList>
#include <QMainWindow>
#include <QRect>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolButton;
class TLMacMenu;
class TavInputEvent;
class TavTimer;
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
    // Once the main interface is connected: files may be dropped, and the title strip's buttons
    // take the state of the active document.
    void awakeFromNib();

    // The canvas controller of the shown document.
    std::shared_ptr<TLCanvas2Controller> canvasController() const;
    // Whether the window makes the tool active for the document that just became active, after
    // its canvas's first frame: true once, for the start-up's first document.
    bool takesFirstDocumentsTool();
    const std::shared_ptr<TLCanvasTouchController>& canvasTouchController() const { return m_touchController; }
    TLDocumentMenuViewController* documentMenuViewController() const { return m_strip; }
    TLMainWindowMenu* windowMenu() const;
    TLMacMenu* macMenu() const { return m_macMenu; }
    // The view the root dock fills; its frame is the content frame of the dock layout.
    QWidget* contentView() const { return m_contentView; }
    TLRootDockController* rootDockController() const { return m_rootDock; }
    // A document's canvas controller was made: strokes commit through the tools, and the brush
    // tool waits for the first frame.
    void canvasControllerWasCreated(TLCanvas2Controller& controller);
    // The controller docked the document's canvas: it is the shown one.
    void documentWasShown(const std::shared_ptr<TLDocument>& document);
    QMenu* fileMenu() const;

    // --- Title strip ------------------------------------------------------------------------------
    static constexpr int toolbarHeight() { return 57; }
    // Rectangles measured from the bottom-left corner of the strip, y upward.
    static constexpr QRect kUndoButtonFrame{8, 6, 26, 22};
    static constexpr QRect kRedoButtonFrame{35, 6, 26, 22};
    // The frame the docks are laid out in: the content below the strip.
    QRect contentFrame() const;
    static QRect contentFrameForContentSize(const QSize& size) { return {0, 0, size.width(), size.height() - toolbarHeight()}; }
    // The document strip's frame F moved 75 to the right and 4 below the top of the strip's bounds B.
    static QRect calculateDocumentMenuFrameBasedOn(const QRect& frame, const QRect& bounds);
    static QRect calculateCreateDocumentButtonFrameBasedOn(const QRect& bounds);
    QToolButton* undoButton() const { return m_undoButton; }
    QToolButton* redoButton() const { return m_redoButton; }
    QToolButton* createDocumentButton() const { return m_createDocumentButton; }
    const TLTitlebarAccessoryViewController& accessoryViewController() const { return m_accessoryViewController; }
    TLTitlebarBackgroundViewFullScreen* titleBackgroundViewFullScreen() const { return m_titleBgViewFullScreen; }
    void createDocument();
    // Undo (redo) on the active document: on its temporary undo manager at once while one is in
    // use; otherwise only while the document takes menu commands.
    void undoAction();
    void redoAction();
    // The buttons' refresh, 0.1 s after the last request.
    void updateUndoRedo();
    void updateUndoRedo2();
    void windowWillEnterFullScreen();
    void windowWillExitFullScreen();
    // A pen's other end entered proximity: the tools switch when they may.
    void tabletProximity(const TavInputEvent& event);

    // --- Dropped files ----------------------------------------------------------------------------
    // Every file a type the window takes: Photoshop, PNG, JPEG, TIFF, GIF, BMP, ICO, camera RAW,
    // PDF, HEIC or HEIF, judged by name and content.
    static bool canDropFiles(const QStringList& paths);
    // With a document open, the image files among the paths become layers (a RAW photo after its
    // load question); otherwise the files go to the opener of files from outside (the
    // application delegate), or, without one, are opened as documents.
    void dropFiles(const QStringList& paths);
    void setFilesFromOutsideOpener(std::function<void(const QStringList&)> opener) { m_filesFromOutsideOpener = std::move(opener); }
    void addPasteboardItemAsLayer(const QString& path);

    // What the document layer asks of the window (through the application's document host).
    void showDocument(const std::shared_ptr<TLDocument>& document);
    // The strip's tabs and the window title (the active document's name and edited state).
    void reloadDocumentStrip();
    void addDocumentToWindowMenu(const std::shared_ptr<TLDocument>& document);
    // The document leaves the window: its Window-menu item, its tab and its canvas.
    void removeDocumentFromWindowMenu(const std::shared_ptr<TLDocument>& document);

    // The main menu controller's answer.
    bool validateMenuItem(QAction& item) const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // With documents open, closing the window closes them all first (each may ask to save); the
    // window closes once all did.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void installTools();
    // In the turn after the canvas's first frame the brush tool becomes active and the panels draw
    // their pictures: activating the tool readies its tip and the active layer's drawable, a
    // brush's picture is a stroke rendered by the engine, and a layer's thumbnail is the layer
    // reduced on the GPU; none of it is work the first frame needs. Without a canvas the pictures
    // come in the turn after the window shows.
    void finishStartUpAfterFirstFrame(TLCanvas2Controller& controller);
    void activateBrushTool();
    // Lets go of the work held while the window brought up its first frame: the panels'
    // pictures and the texture recycler's spares.
    static void letStartUpWorkGo();
    bool hasCanvas() const;
    QWidget* setTitlebar(QWidget* parent);
    void addUndoRedoButtons(QWidget& titleView);
    void addDocumentMenuCollectionView(QWidget& titleView);
    void addCreateDocumentButton(QWidget& titleView);
    void layoutTitleView(const QRect& bounds);
    void observeUndoRedoChanges();
    void undoOrRedo(bool redo);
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
    TLMacMenu* m_macMenu = nullptr;
    TLTitlebarAccessoryViewController m_accessoryViewController;
    TLTitlebarBackgroundView* m_titleBgView = nullptr;
    TLTitlebarBackgroundViewFullScreen* m_titleBgViewFullScreen = nullptr;
    QToolButton* m_undoButton = nullptr;
    QToolButton* m_redoButton = nullptr;
    QToolButton* m_createDocumentButton = nullptr;
    std::unique_ptr<TavTimer> m_updateUndoRedoTimer;
    std::shared_ptr<TLCanvasTouchController> m_touchController;
    std::shared_ptr<TavToolStrokeHost> m_strokeHost;
    bool m_brushToolPending = true;
    bool m_firstDocumentsToolTaken = false;
    std::function<void(const QStringList&)> m_filesFromOutsideOpener;
};
