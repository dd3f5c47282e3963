/*
 * Drives the main window's strip and its file drops by sending events, clicking buttons and
 * calling the window's actions directly, then reads the outcome from the window, the document
 * controller and the active image. Timing comes from the fixture: tick() moves a virtual clock, so
 * a delayed button refresh can be checked just before and just after it is due. The drop tests
 * write small files into a temporary folder, wrap their paths in mime data and send a drag-enter
 * followed by a drop. Tests that need the window to start empty use a second fixture that differs
 * only in that starting state.
 */
#include "engine/image/TavUndoManagerDetails.h"
#include "tests/app/shell/MainWindowFixture.h"

#include "engine/canvasview/TLCanvasView.h"
#include "app/shell/TLMacMenu.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/layers/TavImageLayers.h"
#include "platform/TavNotificationCenter.h"

#include <QThread>
#include <QBuffer>
#include <QImageWriter>
#include <QMimeData>
#include <QToolButton>
#include <QtEndian>

#include <zlib.h>

namespace {

class MainWindowStripTest : public MainWindowTest {
protected:
    // A processing pass left running would hold back the next test's first press.
    void TearDown() override
    {
        settle();
        MainWindowTest::TearDown();
    }
    // The default size matters to callers: the test that opens a dropped picture as a document
    // expects 64 by 48 back. A failed save is recorded as a test failure, but the path is still
    // returned.
    QString writePNG(const QString& name, const QSize& size = QSize(64, 48)) const
    {
        const QString path = files.filePath(name);
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }
    // The bytes need not match the name's extension, which lets tests pair a picture's name with
    // broken data. The file is closed, and so flushed, as the local QFile goes out of scope on
    // return.
    QString writeBytes(const QString& name, const QByteArray& bytes) const
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A PNG whose header claims the size; its pixels are never there.
    QString writePNGHeaderOnly(const QString& name, quint32 width, quint32 height) const
    {
        // Builds one PNG chunk: big-endian length, type, data, checksum. The length counts the
        // data alone while the checksum covers type and data, so an empty IDAT has length 0 and
        // still takes 12 bytes.
        const auto chunk = [](const QByteArray& type, const QByteArray& data) {
            char length[4];
            qToBigEndian(quint32(data.size()), length);
            const QByteArray body = type + data;
            char crc[4];
            qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), crc);
            // The explicit count of 4 is needed because these are raw bytes, not C strings: a
            // length of 13 is 00 00 00 0D, and would end at its first zero if read as text.
            return QByteArray(length, 4) + body + QByteArray(crc, 4);
        };
        // Width and height fill the first 8 bytes of the header's data, each big-endian: 20000
        // becomes 00 00 4E 20. Five fixed bytes follow and complete the 13 that a PNG header
        // holds.
        char size[8];
        qToBigEndian(width, size);
        qToBigEndian(height, size + 4);
        // The reader stops at the first data chunk: an empty one is enough.
        return writeBytes(name, QByteArray::fromHex("89504e470d0a1a0a") + chunk("IHDR", QByteArray(size, 8) + QByteArray::fromHex("0806000000")) +
                                    chunk("IDAT", {}) + chunk("IEND", {}));
    }
    // sendEvent() delivers synchronously, so the event already carries the window's verdict when
    // it is read on return.
    bool dragIsAccepted(QMimeData& data)
    {
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        return enter.isAccepted();
    }
    // The caller owns the result and must keep it alive while an event uses it, since drag and
    // drop events hold only a pointer. A temporary passed to dragIsAccepted() lasts until that
    // full expression ends, which is long enough.
    static std::unique_ptr<QMimeData> filesData(const QStringList& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }
    // The answer to the drag-enter is ignored, so the drop is sent even if the window refused the
    // drag. The closing tick gives delayed work 0.1 s of clock time before the caller checks
    // anything.
    void drop(const QStringList& paths)
    {
        const auto data = filesData(paths);
        // As a real drag: it enters the window before it drops.
        dragIsAccepted(*data);
        QDropEvent event(QPointF(200, 200), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
        tick(0.1);
    }
    // Gives an empty string when no tool is active, so callers can compare names without a null
    // check.
    static QString activeToolClassName()
    {
        const auto tool = TavPresetManager::sharedInstance().toolsContainer()->activeTool();
        return tool ? tool->itemClass().name() : QString();
    }
    // Removed with its contents when the fixture is destroyed. Each test gets a fixture of its
    // own, so file names may repeat between tests.
    QTemporaryDir files;
};

// The starting state is a property of the fixture class, so tests that begin without a document
// need this subclass.
class MainWindowStripWithoutDocumentTest : public MainWindowStripTest {
protected:
    bool startsWithDocument() const override { return false; }
};

TEST_F(MainWindowStripTest, StripGeometry)
{
    EXPECT_EQ(TLMainWindow::contentFrameForContentSize(QSize(1000, 700)), QRect(0, 0, 1000, 643));
    EXPECT_EQ(TLMainWindow::calculateDocumentMenuFrameBasedOn(QRect(0, 0, 300, 40), QRect(0, 0, 1000, 57)), QRect(75, 13, 300, 40));
    // The button is 44 wide with a margin of 4: 1000 - 44 - 4 = 952. Its y of 4 counts from the
    // strip's bottom edge; from the top the same place is 57 - 44 - 4 = 9, the value expected of
    // the real widget below.
    EXPECT_EQ(TLMainWindow::calculateCreateDocumentButtonFrameBasedOn(QRect(0, 0, 1000, 57)), QRect(952, 4, 44, 44));

    // On screen, measured from the strip's top-left corner.
    const QWidget* central = window->centralWidget();
    EXPECT_EQ(window->contentFrame(), QRect(0, 0, central->width(), central->height() - 57));
    EXPECT_EQ(window->contentView()->height(), central->height() - 57);
    EXPECT_EQ(window->undoButton()->geometry(), QRect(8, 29, 26, 22));
    EXPECT_EQ(window->redoButton()->geometry(), QRect(35, 29, 26, 22));
    EXPECT_EQ(window->createDocumentButton()->geometry(), QRect(central->width() - 48, 9, 44, 44));
    EXPECT_EQ(window->documentMenuViewController()->x(), 75);
    EXPECT_EQ(window->undoButton()->toolTip(), QStringLiteral("Undo"));
    EXPECT_EQ(window->redoButton()->toolTip(), QStringLiteral("Redo"));
    EXPECT_EQ(window->createDocumentButton()->toolTip(), QStringLiteral("New Document"));

    const auto& accessory = window->accessoryViewController();
    EXPECT_EQ(accessory.viewFrame(), QRect(0, 0, 100, 29));
    // The full-screen handlers are called directly, with no real transition. The accessory must
    // grow from 29 to the strip's full 57 and return to 29 on leaving.
    window->windowWillEnterFullScreen();
    EXPECT_EQ(accessory.viewFrame(), QRect(0, 0, 100, 57));
    EXPECT_EQ(accessory.fullScreenMinHeight(), 57);
    // isVisibleTo() tells whether the view would show along with the window, so the check does not
    // depend on the window itself being on screen.
    EXPECT_TRUE(window->titleBackgroundViewFullScreen()->isVisibleTo(window));
    window->windowWillExitFullScreen();
    EXPECT_EQ(accessory.viewFrame(), QRect(0, 0, 100, 29));
    EXPECT_EQ(accessory.fullScreenMinHeight(), 29);
    EXPECT_FALSE(window->titleBackgroundViewFullScreen()->isVisibleTo(window));
}

TEST_F(MainWindowStripTest, UndoAndRedoButtonsFollowTheUndoManagerOneRefreshPerBurst)
{
    // Lets any refresh still pending from start-up run first, so that the disabled buttons are a
    // settled starting point.
    settle();
    tick(0.2);
    EXPECT_FALSE(window->undoButton()->isEnabled());
    EXPECT_FALSE(window->redoButton()->isEnabled());
    controller->activeImage()->layers().editFillWithWhite();
    // A burst of notifications: no refresh until 0.1 s after the last.
    for (int i = 0; i < 10; ++i) {
        TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavUndoManager::DidCloseUndoGroupNotification,
                                                                           controller->activeDocument()->undoManager());
        tick(0.009);
    }
    // The last notification is only 0.009 s old here, so the button must still show the old state
    // although the fill can already be undone. The next tick takes the wait to 0.109 s, past the
    // delay.
    EXPECT_FALSE(window->undoButton()->isEnabled());
    tick(0.1);
    EXPECT_TRUE(window->undoButton()->isEnabled());

    window->undoAction();
    // The undo itself is immediate, but the buttons follow 0.1 s later, hence a tick slightly
    // longer than that.
    tick(0.11);
    EXPECT_EQ(controller->activeDocument()->undoManager()->undoStepCount(), 0);
    EXPECT_FALSE(window->undoButton()->isEnabled());
    EXPECT_TRUE(window->redoButton()->isEnabled());

    // A blocked document takes no undo from the strip.
    host->editing = true;
    window->redoAction();
    EXPECT_EQ(controller->activeDocument()->undoManager()->redoStepCount(), 1);
    // The same call now goes through, which shows that the block held the redo back and not an
    // empty stack.
    host->editing = false;
    window->redoAction();
    EXPECT_EQ(controller->activeDocument()->undoManager()->undoStepCount(), 1);

    // A tool's own undo manager undoes even while the document is blocked.
    const auto temporary = TavUndoManager::create();
    int undone = 0;
    temporary->registerUndoWithTargetHandler(TavObjectRef(window), [&undone](const std::shared_ptr<void>&) { ++undone; });
    // Until the matching end call, the strip's undo goes to this manager, whose single step raises
    // the counter.
    controller->activeDocument()->startUsingTempUndoManager(temporary);
    host->editing = true;
    window->undoAction();
    EXPECT_EQ(undone, 1);
    host->editing = false;
    controller->activeDocument()->endUsingTempUndoManager();
}

TEST_F(MainWindowStripTest, AStrokeEnablesUndoWithinATenthOfASecond)
{
    settle();
    tick(0.2);
    ASSERT_FALSE(window->undoButton()->isEnabled());
    TLCanvasView* view = window->canvasController()->canvasView();
    // Turns a document point into whole view pixels, because the mouse helpers take widget
    // coordinates.
    const auto at = [this](const TavPoint& p) {
        const TavPoint q = viewPointOf(p);
        return QPoint(int(q.x), int(q.y));
    };
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at({300, 300}));
    // Eight moves of 40 by 10 lead from (300, 300) to (620, 380), where the button is released.
    // The ticks between them let the stroke advance as it would under a moving hand.
    for (int i = 1; i <= 8; ++i) {
        QTest::mouseMove(view, at({300.0 + 40 * i, 300.0 + 10 * i}));
        tick(0.02);
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at({620, 380}));
    tick(0.1);
    EXPECT_TRUE(window->undoButton()->isEnabled());
    EXPECT_FALSE(window->redoButton()->isEnabled());
}

TEST_F(MainWindowStripWithoutDocumentTest, WithoutADocumentTheButtonsAreOffAndNewDocumentMakesOne)
{
    tick(0.2);
    EXPECT_FALSE(window->undoButton()->isEnabled());
    EXPECT_FALSE(window->redoButton()->isEnabled());
    // With no active document both actions must simply return; the test would crash here
    // otherwise.
    window->undoAction();
    window->redoAction();
    window->createDocumentButton()->click();
    tick(0.25);
    EXPECT_EQ(controller->documents().size(), 1);
}

// Tab and Escape never move the focus off the canvas nor reach the window's other handlers.
TEST_F(MainWindowStripTest, TabAndEscapeStopAtTheWindow)
{
    TLCanvasView* view = window->canvasController()->canvasView();
    view->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), view);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A key event starts out accepted. Clearing the flag first makes isAccepted() report what the
    // window did with the key.
    escape.ignore();
    QCoreApplication::sendEvent(window, &escape);
    EXPECT_TRUE(escape.isAccepted());
    // The counterpart: a key the window has no use for must stay unaccepted, so that others can
    // still handle it.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier);
    other.ignore();
    QCoreApplication::sendEvent(window, &other);
    EXPECT_FALSE(other.isAccepted());
}

TEST_F(MainWindowStripTest, DragsAcceptOnlySupportedFiles)
{
    const QString png = writePNG(QStringLiteral("a.png"));
    const QString other = writePNG(QStringLiteral("b.png"));
    const QString text = writeBytes(QStringLiteral("notes.txt"), "plain words\n");
    const QString psd = writeBytes(QStringLiteral("layered.psd"), QByteArray("8BPS") + QByteArray(22, '\0'));
    struct Case {
        const char* name;
        QStringList paths;
        bool accepted;
    };
    // One unsupported file refuses the whole drag, even beside a valid picture. The static check
    // and the real event must agree in each case.
    for (const Case& test : {Case{"png and text", {png, text}, false}, Case{"two pngs", {png, other}, true}, Case{"photoshop", {psd}, true}}) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(TLMainWindow::canDropFiles(test.paths), test.accepted);
        EXPECT_EQ(dragIsAccepted(*filesData(test.paths)), test.accepted);
    }
    // A drag without files is taken and its drop does nothing.
    QMimeData words;
    words.setText(QStringLiteral("words"));
    EXPECT_TRUE(dragIsAccepted(words));
    const int layers = controller->activeImage()->layers().allLayers().size();
    QDropEvent event(QPointF(200, 200), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
    EXPECT_EQ(controller->activeImage()->layers().allLayers().size(), layers);

    // A Photoshop document is no layer.
    drop({psd});
    EXPECT_EQ(controller->activeImage()->layers().allLayers().size(), layers);
    // Nor does it open as a second document, although the drag itself was accepted.
    EXPECT_EQ(controller->documents().size(), 1);
}

TEST_F(MainWindowStripTest, DroppedPicturesBecomeLayersAndStartTheTransformWhenAsked)
{
    settle();
    const auto image = controller->activeImage();
    const auto manager = controller->activeDocument()->undoManager();
    // Raised inside each expectation below, so every drop must add exactly one layer to the count
    // before it.
    int layers = image->layers().allLayers().size();

    TLSettings::setBoolForKey(false, TLSettingActivateTransformingAfterPhotoImport);
    const QString tool = activeToolClassName();
    drop({writePNG(QStringLiteral("first.png"))});
    EXPECT_EQ(image->layers().allLayers().size(), ++layers);
    EXPECT_EQ(details::undoTitle(*manager), QStringLiteral("Drag"));
    EXPECT_EQ(activeToolClassName(), tool);

    // A camera photo asks how to load it first.
    drop({writeBytes(QStringLiteral("photo.cr2"), [this] {
        QFile file(writePNG(QStringLiteral("photo-pixels.png")));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }())});
    // Exactly one question in total: the PNG dropped earlier must not have asked.
    EXPECT_EQ(host->rawQuestions.size(), 1);
    EXPECT_EQ(image->layers().allLayers().size(), ++layers);

    TLSettings::setBoolForKey(true, TLSettingActivateTransformingAfterPhotoImport);
    drop({writePNG(QStringLiteral("second.png"))});
    settle();
    EXPECT_EQ(image->layers().allLayers().size(), ++layers);
    EXPECT_TRUE(image->isTransforming());
    EXPECT_EQ(activeToolClassName(), QStringLiteral("TavFreeTransformTool"));
}

TEST_F(MainWindowStripTest, UnreadableOrHugeDroppedPicturesAddNoLayer)
{
    settle();
    const auto image = controller->activeImage();
    const int layers = image->layers().allLayers().size();
    // Taking the presentations empties the list, so whatever is found later was caused by the
    // drops in this test.
    TLModalRunner::shared().takePresentations();
    drop({writeBytes(QStringLiteral("broken.png"), "not a picture")});
    EXPECT_EQ(image->layers().allLayers().size(), layers);
    // Data that cannot be read as a picture is passed over silently, unlike the oversized one
    // below, which raises an alert.
    EXPECT_TRUE(TLModalRunner::shared().takePresentations().isEmpty());

    // At 4 bytes a pixel this would need 1.6 GB; the header alone is enough to trigger the
    // refusal.
    drop({writePNGHeaderOnly(QStringLiteral("huge.png"), 20000, 20000)});
    EXPECT_EQ(image->layers().allLayers().size(), layers);
    EXPECT_FALSE(image->isTransforming());
    const auto alerts = TLModalRunner::shared().takePresentations();
    // The image's own refusal: its progress request of type 0 becomes an information alert.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].informativeText, QStringLiteral("Import Error"));
}

TEST_F(MainWindowStripWithoutDocumentTest, FilesDroppedWithNoDocumentOpenBecomeDocuments)
{
    ASSERT_TRUE(controller->documents().isEmpty());
    const QString png = writePNG(QStringLiteral("opened.png"));
    EXPECT_TRUE(dragIsAccepted(*filesData({png})));
    drop({png});
    // The picture opens as a batch of files from outside, after the batch delay, once its
    // coordinated read has come back to this thread: the read runs on a worker, which needs real
    // time between the ticks of the virtual clock.
    for (int ticks = 0; ticks < kMaxTicksToProcess && controller->documents().isEmpty(); ++ticks) {
        tick(0.02);
        // Real sleep for the worker thread, which the virtual clock cannot advance. The bound on
        // ticks turns a read that never returns into a failure instead of a hang.
        QThread::msleep(5);
    }
    ASSERT_FALSE(controller->documents().isEmpty());
    // Extra time in which a second document from the same drop would show up, before the count is
    // checked to be exactly one.
    tick(0.3);
    ASSERT_EQ(controller->documents().size(), 1);
    EXPECT_EQ(controller->activeImage()->size(), TavSize(64, 48));
}

}  // namespace
