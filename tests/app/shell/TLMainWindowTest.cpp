#include "tests/app/shell/MainWindowFixture.h"

#include "app/shell/TLMacMenu.h"
#include "ui/controls/TLTextView.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/tools/TavFreeTransformTool.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLFirstMouseImageView.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerItem.h"

#include <QToolButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QListView>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTreeView>
#include <QWindow>

namespace {

TEST_F(MainWindowTest, ShowsTheNewDocumentFittedAndNavigates)
{
    // The first New makes one untitled document from the new-image settings.
    ASSERT_EQ(controller->documents().size(), 1);
    EXPECT_EQ(controller->activeDocument(), controller->documents().first());
    EXPECT_TRUE(controller->activeDocument()->fileURL().isEmpty());
    EXPECT_EQ(controller->activeImage()->size(), TavSize(1024, 768));
    EXPECT_EQ(controller->activeImage()->layers().allLayers().size(), 2);
    TLCanvasView* view = window->canvasController()->canvasView();
    EXPECT_TRUE(window->isAncestorOf(view) && view->isVisible());
    // The brush tool is active from the turn after the canvas's first frame on.
    ASSERT_GT(window->canvasController()->displayCount(), 0);
    QCoreApplication::processEvents();
    const auto tool = TavPresetManager::sharedInstance().toolsContainer()->activeTool();
    EXPECT_TRUE(tool && tool->name() == QStringLiteral("Paint"));
    // The window showed without a canvas, so the panels' cells drew their pictures in the turn
    // after.
    int cells = 0;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        const auto* panel = dynamic_cast<const TLGenericPresetViewerCollectionView*>(widget);
        if (!panel) continue;
        for (const TLGenericPresetViewerItem* cell : panel->visibleItems()) {
            ++cells;
            EXPECT_FALSE(cell->itemImageView()->pixmap().isNull());
        }
    }
    EXPECT_GT(cells, 0);
    QImage shot = frame();
    const auto expectPicture = [&](const QImage& image) {
        const TavPoint topLeft = viewPointOf({0, 0});
        const TavPoint bottomRight = viewPointOf({1024, 768});
        EXPECT_TRUE(near(pixelAt(image, viewPointOf({512, 384})), grey(255)));
        EXPECT_TRUE(near(pixelAt(image, {topLeft.x + 3, topLeft.y + 3}), grey(255)));
        const TavPoint insideBottomRight{bottomRight.x - 3, bottomRight.y - 3};
        if (image.rect().contains(int(insideBottomRight.x), int(insideBottomRight.y))) {
            EXPECT_TRUE(near(pixelAt(image, insideBottomRight), grey(255)));
        }
        if (topLeft.x > 6) {
            EXPECT_TRUE(near(pixelAt(image, {topLeft.x - 5, topLeft.y + 20}), grey(26)));
        }
    };
    expectPicture(shot);
    EXPECT_TRUE(near(shot.pixel(2, 2), grey(26)));

    // A two-finger scroll moves the picture.
    const TavPoint before = viewPointOf({0, 0});
    QWheelEvent wheel(QPointF(400, 300), view->mapToGlobal(QPointF(400, 300)), QPoint(60, 40), QPoint(0, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollUpdate, false);
    QCoreApplication::sendEvent(view, &wheel);
    tick(0.3);
    EXPECT_NE(viewPointOf({0, 0}), before);
    expectPicture(frame());

    // The pan tool, held by the space bar, drags it.
    const TavPoint scrolled = viewPointOf({0, 0});
    QTest::keyPress(view, Qt::Key_Space);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    QTest::mouseMove(view, QPoint(380, 290));
    QTest::mouseMove(view, QPoint(350, 280));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(350, 280));
    QTest::keyRelease(view, Qt::Key_Space);
    tick(0.3);
    const TavPoint panned = viewPointOf({0, 0});
    EXPECT_NEAR(panned.x - scrolled.x, -50, 1);
    EXPECT_NEAR(panned.y - scrolled.y, -20, 1);
    expectPicture(frame());
}

TEST_F(MainWindowTest, KeyboardMakesNewDocumentsAndSavesAsAPackageThatReopens)
{
    const auto first = controller->activeDocument();
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(controller->documents().size(), 2);
    const auto second = controller->activeDocument();
    EXPECT_NE(second, first);
    // The window docks the canvas of the document that became active.
    EXPECT_TRUE(second->canvas()->isActive());
    EXPECT_FALSE(first->canvas()->isActive());
    TLCanvasView* view = window->canvasController()->canvasView();
    EXPECT_TRUE(window->isAncestorOf(view) && view->isVisible());
    tick(0.25);
    EXPECT_TRUE(near(frame().pixel(int(viewPointOf({512, 384}).x), int(viewPointOf({512, 384}).y)), grey(255)));

    // A cancelled save panel saves nothing and reports nothing.
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(second->fileURL().isEmpty());
    EXPECT_TRUE(host->alerts.isEmpty());

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Saved.tavlora"));
    host->savePanelAnswer = path;
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(host->alerts.isEmpty());
    ASSERT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QFileInfo(second->fileURL()).canonicalFilePath(), QFileInfo(path).canonicalFilePath());

    controller->removeDocument(second);
    std::shared_ptr<TLDocument> reopened;
    std::optional<TavError> error;
    controller->openDocumentWithContentsOfURLDisplayCompletionHandler(path, true,
                                                                  [&](const std::shared_ptr<TLDocument>& document, bool, const std::optional<TavError>& e) {
        reopened = document;
        error = e;
    });
    ASSERT_FALSE(error) << error->message.toStdString();
    ASSERT_TRUE(reopened);
    EXPECT_NE(reopened, second);
    EXPECT_EQ(reopened->image()->size(), TavSize(1024, 768));
    EXPECT_EQ(reopened->image()->layers().allLayers().size(), 2);
    EXPECT_EQ(controller->activeDocument(), reopened);
    EXPECT_TRUE(reopened->canvas()->isActive());
}

TEST_F(MainWindowTest, DragPaintsABlackStrokeThatUndoRemovesAndRedoRestores)
{
    TLCanvasView* view = window->canvasController()->canvasView();
    const QImage before = frame();
    dragAcross({300, 384}, {700, 384});

    const QImage painted = frame();
    for (double x : {350.0, 500.0, 650.0}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(near(pixelAt(painted, viewPointOf({x, 384})), grey(0)));
        // The default tip is 10 px wide: well above and below the path the paper stays white.
        EXPECT_TRUE(near(pixelAt(painted, viewPointOf({x, 384 - 30})), grey(255)));
        EXPECT_TRUE(near(pixelAt(painted, viewPointOf({x, 384 + 30})), grey(255)));
    }
    const auto undoManager = controller->activeImage()->undoManager();
    ASSERT_TRUE(undoManager->canUndo());

    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // The canvas brings changed tiles back a few per frame.
    QImage undone = frame();
    for (int frames = 0; frames < kMaxFramesToSettle && undone != before; ++frames) {
        tick(0.1);
        undone = frame();
    }
    for (double x : {350.0, 500.0, 650.0}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(near(pixelAt(undone, viewPointOf({x, 384})), grey(255)));
    }
    EXPECT_FALSE(undoManager->canUndo());
    EXPECT_EQ(undone, before);

    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QImage redone = frame();
    for (int frames = 0; frames < kMaxFramesToSettle && redone != painted; ++frames) {
        tick(0.1);
        redone = frame();
    }
    EXPECT_EQ(redone, painted);
}

// A user adds a text layer with a click, types into it and cancels with Escape: the document is
// as it was, not edited. Typed and committed by a click elsewhere, the text is an edit that two
// undos (the text, then the layer's add) take back to the unedited document.
TEST_F(MainWindowTest, TypingCancelledLeavesTheDocumentUneditedAndTypingCommittedCountsItsSteps)
{
    settle();
    const auto document = controller->activeDocument();
    ASSERT_FALSE(document->isDocumentEdited());
    TavPresetManager::sharedInstance().toolsContainer()->setActiveToolWithClass(QStringLiteral("TavTextTool"));
    tick(0.1);
    TLCanvasView* view = window->canvasController()->canvasView();
    const auto clickAt = [&](const TavPoint& point) {
        const TavPoint at = viewPointOf(point);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(int(at.x), int(at.y)));
        tick(0.3);
    };
    const auto typeIntoANewTextLayer = [&]() -> TLTextView* {
        clickAt({300, 300});
        TLTextView* editor = view->findChild<TLTextView*>();
        if (!editor) return nullptr;
        // Each key a step of its own on the edit's temporary undo manager.
        for (const QChar key : QStringLiteral("Dusk")) {
            QTest::keyClicks(editor, QString(key));
            tick(1);
        }
        return editor;
    };
    const auto layers = controller->activeImage()->layers().allLayersAndVectors().size();

    TLTextView* editor = typeIntoANewTextLayer();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(document->isUsingTempUndoManager());
    QTest::keyClick(editor, Qt::Key_Escape);
    tick(0.3);
    EXPECT_FALSE(document->isUsingTempUndoManager());
    EXPECT_EQ(controller->activeImage()->layers().allLayersAndVectors().size(), layers);
    EXPECT_FALSE(document->isDocumentEdited());

    ASSERT_TRUE(typeIntoANewTextLayer());
    clickAt({700, 600});
    EXPECT_FALSE(document->isUsingTempUndoManager());
    EXPECT_EQ(controller->activeImage()->layers().allLayersAndVectors().size(), layers + 1);
    EXPECT_TRUE(document->isDocumentEdited());
    const auto undoManager = controller->activeImage()->undoManager();
    undoManager->undo();
    EXPECT_TRUE(document->isDocumentEdited()) << "the layer's add is still there";
    undoManager->undo();
    EXPECT_EQ(controller->activeImage()->layers().allLayersAndVectors().size(), layers);
    EXPECT_FALSE(document->isDocumentEdited());
}

// Strokes land under the pointer after the window moves: the canvas maps the window's own event
// positions, and a pen's through the window's new place on screen, never an offset kept from before.
TEST_F(MainWindowTest, StrokesLandUnderThePointerAfterTheWindowMoves)
{
    const QPoint start = window->windowHandle()->position();
    window->move(start + QPoint(120, 150));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowHandle()->position() == start + QPoint(120, 150); }));
    tick(0.1);

    dragAcross({300, 300}, {700, 300});

    // The pen's events come to the window with the position in it and on screen, as from the
    // window system.
    const QPointingDevice stylus{QStringLiteral("test pen"), 43, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                                 QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3};
    TLCanvasView* view = window->canvasController()->canvasView();
    QWindow* handle = window->windowHandle();
    const auto pen = [&](QEvent::Type type, const TavPoint& documentPoint) {
        const TavPoint p = viewPointOf(documentPoint);
        const QPointF inWindow = view->mapTo(window, QPointF(p.x, p.y));
        const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
        QTabletEvent event(type, &stylus, inWindow, handle->mapToGlobal(inWindow), 1, 0, 0, 0, 0, 0, Qt::NoModifier,
                           type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, buttons);
        QCoreApplication::sendEvent(handle, &event);
    };
    pen(QEvent::TabletPress, {300, 500});
    constexpr int kSteps = 16;
    for (int i = 1; i <= kSteps; ++i) {
        pen(QEvent::TabletMove, {300 + 400.0 * i / kSteps, 500});
        tick(0.02);
    }
    pen(QEvent::TabletRelease, {700, 500});
    tick(0.3);

    const QImage painted = frame();
    for (double y : {300.0, 500.0}) {
        for (double x : {350.0, 500.0, 650.0}) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_TRUE(near(pixelAt(painted, viewPointOf({x, y})), grey(0)));
            EXPECT_TRUE(near(pixelAt(painted, viewPointOf({x, y - 30})), grey(255)));
            EXPECT_TRUE(near(pixelAt(painted, viewPointOf({x, y + 30})), grey(255)));
        }
    }
}

// A stroke on a layer added from the keyboard shows on screen and lands in that layer alone; the
// stroke painted before on the layer below stays.
TEST_F(MainWindowTest, StrokeOnAnAddedLayerShows)
{
    const auto image = controller->activeImage();
    dragAcross({300, 200}, {700, 200});
    const QList<QByteArray> before = layerBitmaps(image);
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(image->layers().allLayers().size(), 3);
    EXPECT_EQ(image->activeLayer(), image->layers().allLayers().last());
    settle();
    dragAcross({300, 384}, {700, 384});

    // Both strokes show: the one on the layer below too.
    const QImage painted = frame();
    for (double x : {350.0, 500.0, 650.0}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(near(pixelAt(painted, viewPointOf({x, 384})), grey(0)));
        EXPECT_TRUE(near(pixelAt(painted, viewPointOf({x, 200})), grey(0)));
        EXPECT_TRUE(near(pixelAt(painted, viewPointOf({x, 384 - 30})), grey(255)));
    }
    const QList<QByteArray> after = layerBitmaps(image);
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after.mid(0, 2), before);
    // The new layer, empty before like the one under it, now holds the stroke.
    EXPECT_NE(after[2], before[1]);
    EXPECT_TRUE(image->undoManager()->canUndo());
}

// A user paints, adds a layer, saves, and reopens the document: every layer comes back with the
// pixels it was saved with. Delete takes the selected layer away again.
TEST_F(MainWindowTest, PaintedLayersSaveAndReopenWithTheirPixels)
{
    dragAcross({300, 384}, {700, 384});
    dragAcross({500, 200}, {500, 600});
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(controller->activeImage()->layers().allLayers().size(), 3);

    const auto document = controller->activeDocument();
    const QList<QByteArray> painted = layerBitmaps(document->image());
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Painted.tavlora"));
    host->savePanelAnswer = path;
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QFileInfo(path).isDir());
    controller->removeDocument(document);

    std::shared_ptr<TLDocument> reopened;
    controller->openDocumentWithContentsOfURLDisplayCompletionHandler(path, true,
                                                                  [&](const std::shared_ptr<TLDocument>& opened, bool, const std::optional<TavError>&) {
        reopened = opened;
    });
    ASSERT_TRUE(reopened);
    EXPECT_EQ(layerBitmaps(reopened->image()), painted);
    tick(0.3);
    EXPECT_TRUE(near(pixelAt(frame(), viewPointOf({500, 300})), grey(0)));
    EXPECT_TRUE(near(pixelAt(frame(), viewPointOf({350, 384})), grey(0)));

    reopened->image()->layers().activateMerger(reopened->image()->layers().allLayers().last());
    QTest::keyClick(window, Qt::Key_Delete);
    EXPECT_EQ(reopened->image()->layers().allLayers().size(), 2);
}

// Every document keeps its canvas: the strip and the Window menu switch between them, the shown
// one is enabled and the others are not, and a closed document takes its tab, item and canvas along.
TEST_F(MainWindowTest, StripAndWindowMenuSwitchDocumentsEachWithItsOwnCanvas)
{
    const auto first = controller->activeDocument();
    const auto firstController = first->controller();
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    tick(0.25);
    const auto second = controller->activeDocument();
    ASSERT_NE(second, first);
    TLDocumentMenuViewController* strip = window->documentMenuViewController();
    ASSERT_EQ(strip->items().size(), 2);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->height(), strip->sizeHint().height()) << "the items made after the window was shown get their room";
    EXPECT_EQ(strip->items().at(0)->toolTip(), first->displayName());
    EXPECT_EQ(strip->items().at(1)->toolTip(), second->displayName());
    EXPECT_FALSE(strip->items().at(0)->isSelected());
    EXPECT_TRUE(strip->items().at(1)->isSelected());
    TLMainWindowMenu* menu = window->windowMenu();
    menu->updateItems();
    ASSERT_TRUE(menu->actionForDocument(first) && menu->actionForDocument(second));
    EXPECT_EQ(menu->actionForDocument(second)->text(), second->displayName());
    EXPECT_TRUE(menu->actionForDocument(second)->isChecked());
    EXPECT_FALSE(menu->actionForDocument(first)->isChecked());
    EXPECT_NE(second->controller(), firstController);
    EXPECT_FALSE(firstController->enabled());
    EXPECT_TRUE(second->controller()->enabled());
    EXPECT_FALSE(firstController->canvasView()->isVisible());

    // Back to the first through the Window menu: its own controller, enabled again, its picture.
    menu->actionForDocument(first)->trigger();
    tick(0.25);
    EXPECT_EQ(controller->activeDocument(), first);
    EXPECT_EQ(first->controller(), firstController);
    EXPECT_TRUE(firstController->enabled());
    EXPECT_FALSE(second->controller()->enabled());
    EXPECT_TRUE(firstController->canvasView()->isVisible());
    EXPECT_TRUE(strip->items().at(0)->isSelected());
    EXPECT_FALSE(strip->items().at(1)->isSelected());
    EXPECT_TRUE(near(pixelAt(frame(), viewPointOf({512, 384})), grey(255)));

    // And to the second through the strip.
    QTest::mouseClick(strip->items().at(1), Qt::LeftButton);
    EXPECT_EQ(controller->activeDocument(), second);
    EXPECT_TRUE(second->controller()->canvasView()->isVisible());

    // Its item's close button closes it: the first is shown again.
    const QPointer<QWidget> secondView = second->controller()->canvasView();
    host->closeAnswer = TLDocumentHost::CloseAnswer::DontSave;
    strip->items().at(1)->closeButton()->click();
    tick(0.25);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(controller->documents(), QList<std::shared_ptr<TLDocument>>{first});
    EXPECT_EQ(controller->activeDocument(), first);
    EXPECT_EQ(strip->items().size(), 1);
    EXPECT_EQ(menu->actionForDocument(second), nullptr);
    EXPECT_TRUE(secondView.isNull());
    EXPECT_TRUE(firstController->enabled());
    EXPECT_TRUE(near(pixelAt(frame(), viewPointOf({512, 384})), grey(255)));

    // File > Close on the last one leaves the window empty; a new document fills it again.
    for (QAction* item : window->fileMenu()->actions()) {
        if (item->data().toString() == QStringLiteral("performClose")) item->trigger();
    }
    tick(0.25);
    EXPECT_TRUE(controller->documents().isEmpty());
    EXPECT_EQ(window->canvasController(), nullptr);
    EXPECT_EQ(strip->items().size(), 0);
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    tick(0.25);
    ASSERT_EQ(controller->documents().size(), 1);
    ASSERT_TRUE(window->canvasController());
    EXPECT_TRUE(window->canvasController()->canvasView()->isVisible());
    EXPECT_EQ(strip->items().size(), 1);
    EXPECT_TRUE(near(pixelAt(frame(), viewPointOf({512, 384})), grey(255)));
}

// File-menu items are validated as the menu opens and as their shortcuts act.
TEST_F(MainWindowTest, FileMenuIsValidatedAndPrintsThePicture)
{
    QGuiApplication::clipboard()->clear();
    QMenu* file = window->fileMenu();
    const auto item = [file](const QString& action) {
        for (QAction* candidate : file->actions()) {
            if (candidate->data().toString() == action) return candidate;
        }
        return static_cast<QAction*>(nullptr);
    };
    emit file->aboutToShow();
    EXPECT_TRUE(item(QStringLiteral("newDocument"))->isEnabled());
    EXPECT_TRUE(item(QStringLiteral("newDocumentInCurrentSize"))->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("newDocumentFromClipboard"))->isEnabled());
    EXPECT_TRUE(item(QStringLiteral("printDocument"))->isEnabled());

    // While an edit runs on the picture, nothing in the menu may act, by menu or by shortcut, but
    // Quit, which lets the documents finish first.
    host->editing = true;
    emit file->aboutToShow();
    for (QAction* candidate : file->actions()) {
        if (candidate->isSeparator()) continue;
        // A submenu opens on items that are all disabled.
        if (QMenu* submenu = candidate->menu()) {
            emit submenu->aboutToShow();
            for (QAction* inner : submenu->actions()) EXPECT_FALSE(inner->isEnabled()) << inner->text().toStdString();
            emit submenu->aboutToHide();
            continue;
        }
        EXPECT_EQ(candidate->isEnabled(), TLMacMenu::isItemInTavloraMenu(*candidate)) << candidate->text().toStdString();
    }
    emit file->aboutToHide();
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(controller->documents().size(), 1);
    host->editing = false;
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(controller->documents().size(), 2);

    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(host->printed.size(), QSize(1024, 768));
    EXPECT_EQ(host->printed.pixelColor(512, 384), QColor(Qt::white));
}

// The File menu turns the picture into a brush that the brush tool then paints with.
TEST_F(MainWindowTest, FileMenuMakesABrushOfThePicture)
{
    const auto document = controller->activeDocument();
    ASSERT_TRUE(document);
    emit window->fileMenu()->aboutToShow();
    for (QAction* item : window->fileMenu()->actions()) {
        if (item->data().toString() == QStringLiteral("addBrushPreset")) {
            EXPECT_TRUE(item->isEnabled());
            item->trigger();
        }
    }
    emit window->fileMenu()->aboutToHide();

    auto& presets = TavPresetManager::sharedInstance();
    const auto added = presets.brushesContainer()->currentGroup()->items().last();
    EXPECT_EQ(added->name(), document->displayName());
    EXPECT_TRUE(added->selected());
    const auto tool = presets.toolsContainer()->activeTool();
    ASSERT_TRUE(tool && tool->brushItem());
    EXPECT_EQ(tool->brushItem()->name(), document->displayName());
}

// Closing the window closes every document first; one that refuses keeps the window open.
TEST_F(MainWindowTest, ClosingTheWindowClosesTheDocumentsFirst)
{
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    const auto edited = controller->documents().first();
    edited->markForAutosaving();
    host->closeAnswer = TLDocumentHost::CloseAnswer::Cancel;
    window->close();
    tick(0.1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(controller->documents(), QList<std::shared_ptr<TLDocument>>{edited});
    EXPECT_EQ(host->questionCount, 1);
    EXPECT_EQ(host->mainWindowCloses, 0);

    host->closeAnswer = TLDocumentHost::CloseAnswer::DontSave;
    window->close();
    tick(0.1);
    EXPECT_TRUE(controller->documents().isEmpty());
    EXPECT_EQ(host->mainWindowCloses, 1);
    EXPECT_FALSE(window->isVisible());
}

// The application's own host runs the save and open panels and the dialogs: the test acts in them
// as a user would, once they are up.
class HostPanelTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        appHost = std::make_shared<TLMainWindowHost>(window);
        TLDocumentHost::setShared(appHost);
    }
    // Save As from the keyboard; the action runs in the panel, shown, as the modal runner's answer.
    void saveAsWith(const std::function<void(QFileDialog&)>& action) { runPanelWith(Qt::CTRL | Qt::SHIFT | Qt::Key_S, action); }
    // Open from the keyboard, likewise.
    void openWith(const std::function<void(QFileDialog&)>& action) { runPanelWith(Qt::CTRL | Qt::Key_O, action); }
    void runPanelWith(QKeyCombination keys, const std::function<void(QFileDialog&)>& action)
    {
        bool ran = false;
        TLModalRunner::shared().scriptAnswer([&ran, action](QDialog& dialog) {
            auto* panel = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_TRUE(panel);
            ran = true;
            // As modal for the main window as its own run would make it.
            panel->setWindowModality(Qt::WindowModal);
            panel->show();
            panel->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(panel));
            action(*panel);
            if (panel->isVisible()) panel->reject();
        });
        QTest::keyClick(window, keys.key(), keys.keyboardModifiers());
        EXPECT_TRUE(ran);
    }
    // The user clicks into the name field.
    static QLineEdit& nameField(QFileDialog& panel)
    {
        auto* field = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_TRUE(field);
        field->setFocus();
        return *field;
    }
    static int brushSize()
    {
        const auto tool = std::dynamic_pointer_cast<TavFreehandTool>(TavPresetManager::sharedInstance().toolsContainer()->activeTool());
        const TavStamp& stamp = *tool->brush()->stamp();
        return stamp.properties()->integerForKey(stamp.sizePropertyName());
    }

    std::shared_ptr<TLMainWindowHost> appHost;
    QTemporaryDir folder;
};

TEST_F(HostPanelTest, TypedNamesKeepTheirCharactersAndTheWindowNamesTheSavedDocument)
{
    const auto document = controller->activeDocument();
    // At the canvas the bracket keys are the brush's.
    TLCanvasView* view = window->canvasController()->canvasView();
    view->setFocus();
    const int size = brushSize();
    QTest::keyClick(view, Qt::Key_BracketRight);
    ASSERT_GT(brushSize(), size);
    const int sizeBeforePanel = brushSize();

    const QString typed = QStringLiteral("Stroke, v.2 [a]");
    saveAsWith([&](QFileDialog& panel) {
        const QString documents = TavDirectoryUtility::localDocumentsDirectory();
        EXPECT_EQ(panel.directory().absolutePath(), QFileInfo(documents).isDir() ? QDir(documents).absolutePath() : QDir::homePath());
        EXPECT_EQ(panel.nameFilters(), TLDocumentWidgetsHost::savePanelNameFilters());
        QLineEdit& field = nameField(panel);
        EXPECT_EQ(field.text(), QStringLiteral("Untitled.tavlora"));
        panel.setDirectory(folder.path());
        field.clear();
        QTest::keyClicks(&field, typed);
        EXPECT_EQ(field.text(), typed);
        // Choosing the zipped kind gives the name its extension.
        QComboBox* kinds = nullptr;
        for (auto* combo : panel.findChildren<QComboBox*>()) {
            if (combo->findText(TLDocumentWidgetsHost::savePanelNameFilters().at(1)) >= 0) kinds = combo;
        }
        ASSERT_TRUE(kinds);
        QTest::keyClick(kinds, Qt::Key_Down);
        EXPECT_EQ(field.text(), typed + QStringLiteral(".tavlora.zip"));
        static_cast<QDialog&>(panel).accept();
    });
    EXPECT_EQ(brushSize(), sizeBeforePanel) << "no key typed into the panel reached the brush";
    const QString saved = QDir(folder.path()).filePath(typed + QStringLiteral(".tavlora.zip"));
    ASSERT_TRUE(QFileInfo(saved).isFile());
    EXPECT_EQ(document->fileType(), QStringLiteral("com.quorvane.tavlora.zip"));

    // The tab and the window title follow the name and the edited state.
    TLDocumentMenuViewController* strip = window->documentMenuViewController();
    EXPECT_EQ(strip->items().at(0)->toolTip(), typed);
    EXPECT_EQ(window->windowTitle(), typed + QStringLiteral("[*]"));
    EXPECT_FALSE(window->isWindowModified());
    document->markForAutosaving();
    EXPECT_TRUE(window->isWindowModified());

    // The next panel opens where the document lies, the kind it has chosen; a new document's
    // where the last one was saved.
    saveAsWith([&](QFileDialog& panel) {
        EXPECT_EQ(panel.directory().absolutePath(), QDir(folder.path()).absolutePath());
        EXPECT_EQ(panel.selectedNameFilter(), TLDocumentWidgetsHost::savePanelNameFilters().at(1));
    });
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    saveAsWith([&](QFileDialog& panel) { EXPECT_EQ(panel.directory().absolutePath(), QDir(folder.path()).absolutePath()); });
}

// A package is one document to the user: the open panel lists it as a file and opens it, whether
// its path is given, it is picked in the list and Open pressed, or Return is pressed on it (as a
// double-click does, that enters a folder); a plain folder is still entered.
TEST_F(HostPanelTest, TheOpenPanelOpensAPackageAsOneFile)
{
    const QDir here(folder.path());
    const QString package = here.filePath(QStringLiteral("painting.tavlora"));
    ASSERT_TRUE(here.mkdir(QStringLiteral("Sketches")));
    const auto saved = controller->activeDocument();
    std::optional<TavError> error;
    saved->saveToURLOfTypeForSaveOperationCompletionHandler(package, TLFileFormatTavloraFileUTI, TLSaveOperation::SaveAs,
                                                            [&](const std::optional<TavError>& e) { error = e; });
    ASSERT_FALSE(error);
    ASSERT_TRUE(QFileInfo(package).isDir());

    // The list of the panel, once it shows the folder's two entries; the row of the name.
    const auto listOf = [](QFileDialog& panel) {
        auto* list = panel.findChild<QListView*>(QStringLiteral("listView"));
        EXPECT_TRUE(list);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 2; }));
        return list;
    };
    const auto rowNamed = [](QListView& list, const QString& name) {
        const QModelIndexList found = list.model()->match(list.model()->index(0, 0, list.rootIndex()), Qt::DisplayRole, name);
        EXPECT_EQ(found.size(), 1);
        return found.value(0);
    };
    struct Case {
        const char* name;
        std::function<void(QFileDialog&)> choose;
    };
    const Case cases[] = {
        {"path pasted, Return", [&](QFileDialog& panel) {
             QLineEdit& field = nameField(panel);
             field.setText(package);
             QTest::keyClick(&field, Qt::Key_Return);
         }},
        {"picked in the list, Open", [&](QFileDialog& panel) {
             panel.setDirectory(folder.path());
             QListView* list = listOf(panel);
             const QModelIndex row = rowNamed(*list, QStringLiteral("painting.tavlora"));
             // A document's kind and a file's icon, no contents; a folder beside it stays a folder.
             EXPECT_FALSE(list->model()->hasChildren(row));
             EXPECT_EQ(row.siblingAtColumn(2).data().toString(), QStringLiteral("Tavlora Document"));
             EXPECT_TRUE(list->model()->hasChildren(rowNamed(*list, QStringLiteral("Sketches"))));
             list->setCurrentIndex(row);
             auto* buttons = panel.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
             ASSERT_TRUE(buttons);
             QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
         }},
        {"Return in the list", [&](QFileDialog& panel) {
             panel.setDirectory(folder.path());
             const QModelIndex row = rowNamed(*listOf(panel), QStringLiteral("painting.tavlora"));
             // The list or the detail view, as the panel last showed.
             QAbstractItemView* view = panel.findChild<QListView*>(QStringLiteral("listView"));
             if (!view->isVisible()) view = panel.findChild<QTreeView*>(QStringLiteral("treeView"));
             ASSERT_TRUE(view && view->isVisible());
             view->setFocus();
             view->setCurrentIndex(row);
             QTest::keyClick(view, Qt::Key_Return);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& document : controller->documents()) controller->removeDocument(document);
        // The closed panel gave the window back its keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        openWith([&](QFileDialog& panel) {
            c.choose(panel);
            EXPECT_FALSE(panel.isVisible()) << "the panel closed on the package";
        });
        for (int ticks = 0; ticks < kMaxTicksToProcess && controller->documents().isEmpty(); ++ticks) tick(0.02);
        ASSERT_EQ(controller->documents().size(), 1);
        EXPECT_EQ(QFileInfo(controller->documents().first()->fileURL()).canonicalFilePath(), QFileInfo(package).canonicalFilePath());
    }

    // A plain folder given and entered is browsed, not opened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    openWith([&](QFileDialog& panel) {
        QLineEdit& field = nameField(panel);
        field.setText(here.filePath(QStringLiteral("Sketches")));
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(panel.directory().absolutePath(), here.filePath(QStringLiteral("Sketches")));
    });
}

// Once a dialog closes, the window it came from has the keyboard again: the first shortcut after
// New and Return in the new-image dialog adds a layer, with no click on the canvas first.
TEST_F(HostPanelTest, KeysReachTheWindowAsSoonAsADialogCloses)
{
    bool answered = false;
    TLModalRunner::shared().scriptAnswer([&answered](QDialog& dialog) {
        dialog.setWindowModality(Qt::WindowModal);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        answered = !dialog.isVisible();
    });
    const qsizetype before = controller->documents().size();
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(answered) << "Return closed the dialog";
    ASSERT_EQ(controller->documents().size(), before + 1);
    const auto image = controller->activeDocument()->image();
    const qsizetype layers = image->layers().allLayers().size();
    // Keys go where the window system sends them: to the window that has the focus.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    tick(0.1);
    EXPECT_EQ(image->layers().allLayers().size(), layers + 1);
}

class HostPanelAtStartUpTest : public HostPanelTest {
protected:
    bool startsWithDocument() const override { return false; }
};

// Ctrl+N straight after start-up puts the new document into the strip of the one main window: no
// other window shows, and the window takes the document's name.
TEST_F(HostPanelAtStartUpTest, NewDocumentAtStartUpGoesIntoTheOneMainWindow)
{
    TLModalRunner::shared().scriptAnswer([](QDialog& dialog) {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    });
    QTest::keyClick(window->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    tick(0.25);

    ASSERT_EQ(controller->documents().size(), 1);
    const auto document = controller->activeDocument();
    QList<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) shown.append(widget);
    }
    EXPECT_EQ(shown, QList<QWidget*>{window});
    const TLDocumentMenuViewController& strip = *window->documentMenuViewController();
    ASSERT_EQ(strip.items().size(), 1);
    EXPECT_EQ(strip.items().at(0)->toolTip(), document->displayName());
    EXPECT_EQ(window->windowTitle(), document->displayName() + QStringLiteral("[*]"));
    EXPECT_TRUE(window->isAncestorOf(window->canvasController()->canvasView()));
}

TEST(SavePanelNames, TheNameTakesTheExtensionOfTheChosenKind)
{
    const QStringList kinds = TLDocumentWidgetsHost::savePanelNameFilters();
    struct Case {
        const char* path;
        int kind;
        const char* expected;
    };
    const Case cases[] = {
        {"/d/Pic", 0, "/d/Pic.tavlora"},
        {"/d/Pic.tavlora", 1, "/d/Pic.tavlora.zip"},
        {"/d/Pic.TAVLORA.ZIP", 0, "/d/Pic.tavlora"},
        {"/d/picture.zip", 0, "/d/picture.zip.tavlora"},
        {"/d.tavlora/Stroke.v2", 1, "/d.tavlora/Stroke.v2.tavlora.zip"},
        {"Pic", 1, "Pic.tavlora.zip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLDocumentWidgetsHost::pathForSavePanelNameFilter(QString::fromUtf8(c.path), kinds.at(c.kind)), QString::fromUtf8(c.expected));
}

// Transform from the keyboard on a layer inside a group, with the options bar's Mode pop-up
// opened and dismissed each time, as a user repeats it.
class FreeTransformShortcutTest : public MainWindowTest {
protected:
    TLPopUpButton2* shownModePopUp() const
    {
        for (auto* child : window->findChildren<QWidget*>())
            if (auto* popUp = dynamic_cast<TLPopUpButton2*>(child); popUp && popUp->propertyName() == QStringLiteral("mode") && popUp->isVisible())
                return popUp;
        return nullptr;
    }
    // Opens the pop-up's menu, which runs until Escape closes it.
    void openAndDismiss(TLPopUpButton2& popUp)
    {
        bool shown = false;
        QTimer::singleShot(0, [&shown] {
            QWidget* menu = QApplication::activePopupWidget();
            shown = menu != nullptr;
            if (menu) QTest::keyClick(menu, Qt::Key_Escape);
        });
        QTest::mouseClick(&popUp, Qt::LeftButton);
        EXPECT_TRUE(shown);
    }
    std::shared_ptr<TavFreeTransformTool> activeTransformTool() const
    {
        return std::dynamic_pointer_cast<TavFreeTransformTool>(TavPresetManager::sharedInstance().toolsContainer()->activeTool());
    }
};

TEST_F(FreeTransformShortcutTest, RepeatedTransformOfALayerInAGroupKeepsWorking)
{
    const auto image = controller->activeImage();
    // A stroke's worth of pixels, whatever brush earlier tests left chosen.
    QImage stroke(400, 20, QImage::Format_ARGB32);
    stroke.fill(Qt::black);
    const auto painted = image->layers().addLayerWithCGImageOriginUndoTitle(stroke, {300, 374}, QStringLiteral("Stroke"));
    ASSERT_EQ(image->activeLayer(), painted);
    image->layers().groupLayers();
    image->layers().activateMerger(painted);
    settle();
    QTest::keyClick(window, Qt::Key_V);
    dragAcross({500, 384}, {520, 400});
    settle();

    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
        tick(0.1);
        ASSERT_TRUE(activeTransformTool());
        TLPopUpButton2* mode = shownModePopUp();
        ASSERT_TRUE(mode);
        openAndDismiss(*mode);
        QTest::keyClick(window, Qt::Key_Escape);
        tick(0.1);
        settle();
    }
    EXPECT_EQ(image->activeLayer(), painted);
}

}  // namespace
