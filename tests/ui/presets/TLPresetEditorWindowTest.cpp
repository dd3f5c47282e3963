// The window behaviour every preset editor shares: placement beside the button that opened it or
// where the user left it, the OK/Cancel strip and the modal run it ends, the "+" button in the
// header, and an attached editor's missing title-bar buttons.

#include "tests/support/TemporarySettings.h"

#include "engine/presets/TavOptionListPresetContainer.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "platform/TLSettings.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "ui/presets/TLDragAndDropController.h"
#include "ui/presets/TLDraggable.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The size of the content alone. An attached editor's window becomes 37 points higher when the
// strip is added, so the frames expected below count from 337.
constexpr int kEditorWidth = 400;
constexpr int kEditorHeight = 300;

// A view that counts the hints it is told to hide.
class HintCountingView : public QWidget, public TLDraggable {
public:
    bool canDragAtPoint(const QPointF&) override { return false; }
    std::unique_ptr<QWidget> representationViewAtPoint(const QPointF&) override { return nullptr; }
    std::shared_ptr<TavPresetItem> dataItemAtPoint(const QPointF&) override { return nullptr; }
    void dragDataItem(const std::shared_ptr<TavPresetItem>&) override {}
    void hideInfo() override { ++hides; }

    int hides = 0;
};

// An editor as the editors load themselves: a 400 x 300 layout; the "+" button; and, attached,
// the OK/Cancel strip without title-bar buttons.
class EditorBaseWindow : public TLDragAndDropController {
public:
    EditorBaseWindow(bool standaloneEditor, const TavRect& source) : TLDragAndDropController(QStringLiteral("EditorBaseWindow"))
    {
        // Both values are set before the window is first asked for, because windowDidLoad reads
        // standalone() and the placement uses the source frame.
        setStandalone(standaloneEditor);
        setSourceFrame(source);
    }

    QWidget* mainView() override { return window(); }
    QList<QWidget*> droppableViewsArray() override { return {}; }
    QList<QWidget*> draggableViewsArray() override { return {content}; }
    std::shared_ptr<TavPresetContainer> droppablePresetContainer() override { return m_container; }
    QAbstractScrollArea* droppablePresetScrollView() override { return nullptr; }
    // Counts the calls so that the tests can check that a modal run is cleaned up once, however
    // often OK is pressed afterwards.
    void modalCleanup() override { ++cleanups; }

    HintCountingView* content = nullptr;
    int cleanups = 0;

protected:
    std::unique_ptr<QWidget> loadInterface() override
    {
        auto window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        content = new HintCountingView;
        layout->addWidget(content);
        // The size has to be set here, before windowDidLoad adds the strip and the window grows
        // from it.
        window->resize(kEditorWidth, kEditorHeight);
        return window;
    }
    void windowDidLoad() override
    {
        // The base class does its own set-up first; the buttons are added to a window it has
        // already prepared.
        TLDragAndDropController::windowDidLoad();
        prepareWindowAddButton();
        // A standalone editor stops here: it has the "+" button but no strip, and it keeps its
        // title-bar buttons.
        if (standalone()) return;
        addOKCancelButtons();
        hideTopWindowIcons();
        scrollToVisibleItem();
    }

private:
    std::shared_ptr<TavPresetContainer> m_container = TavOptionListPresetContainer::createWithListName(QStringLiteral("Tone Ranges"));
};

// The right edge is at x 160 and the middle of the height at y 515, the two numbers from which an
// attached editor is placed.
const TavRect kButtonFrame(100, 500, 60, 30);

class PresetEditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override { TLSettings::registerDefaults(); }
    void TearDown() override { QCoreApplication::processEvents(); }

    // The key is the name that EditorBaseWindow passes to its base class. If the two strings
    // differ, this answers false whatever was stored.
    static bool frameStored() { return TLSettings::objectForKey(QStringLiteral("EditorBaseWindow")).isValid(); }
    static void show(EditorBaseWindow& editor)
    {
        editor.window()->show();
        // A failed ASSERT in a helper leaves only the helper: the failure is recorded, but the
        // calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.window()));
    }
    // Moves a shown window and waits until it stands there.
    static void moveShown(EditorBaseWindow& editor, const QPoint& to)
    {
        editor.window()->move(to);
        // The window system may carry out a move later, so the helper waits for the frame to
        // arrive and then lets the remaining events run. Without that, a test could read the
        // settings before the move was remembered.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.window()->frameGeometry().topLeft() == to; }, 2000));
        QCoreApplication::processEvents();
    }
    // A widget's frame in its window, counted the bottom-left way.
    static TavRect bottomLeftFrameInWindow(const QWidget& widget)
    {
        // The frame is mapped to the window first, because a button's own geometry is relative to
        // the strip. Flipping then turns a strip at Qt's y 301, 36 high in a 337-point window,
        // into y 337 - 301 - 36 = 0.
        const QRect inWindow(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
        return flipped::rectInHeight(TavRect::fromQRectF(QRectF(inWindow)), widget.window()->height());
    }
    // Runs the editor modally while the step acts on it, and answers the run's code.
    static int runWhile(EditorBaseWindow& editor, const std::function<void()>& step)
    {
        // runModal blocks, so the step is queued beforehand and runs inside the modal event loop.
        // The step has to end the run, or runModal does not return.
        QTimer::singleShot(0, editor.window(), [&] {
            editor.window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor.window()));
            step();
        });
        return editor.runModal();
    }

    TemporarySettings settings;
};

TEST_F(PresetEditorWindowTest, AnAttachedEditorStandsBesideItsButtonAndRemembersNoFrame)
{
    EditorBaseWindow editor(false, kButtonFrame);
    // Centred on the middle of the button's right edge, (160 - 200, 515 - 150), but inside the
    // screen: its left edge at the screen's.
    EXPECT_EQ(editor.window()->frameGeometry().topLeft(), QPoint(0, 365));
    show(editor);
    // The editor is moved and later closed, the two events at which a standalone editor stores its
    // frame, so the check covers both.
    moveShown(editor, QPoint(220, 240));
    editor.window()->close();
    EXPECT_FALSE(frameStored());
}

TEST_F(PresetEditorWindowTest, AStandaloneEditorReopensWhereItWasLastMovedOrClosed)
{
    struct Case {
        const char* what;
        bool standalone;
        TavRect source;
    };
    // An attached editor with an empty source frame has no button to stand beside, so it follows
    // the same rule as a standalone one.
    const Case cases[] = {
        {"standalone", true, kButtonFrame},
        {"attached without a source frame", false, TavRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before has stored, so that each case starts without a remembered
        // frame.
        TLSettings::removeObjectForKey(QStringLiteral("EditorBaseWindow"));
        {
            EditorBaseWindow editor(c.standalone, c.source);
            show(editor);
            moveShown(editor, QPoint(210, 220));
            // Already stored by the move, while the window is still open.
            EXPECT_EQ(TLWindowController::rectFromString(TLSettings::objectForKey(QStringLiteral("EditorBaseWindow")).toString())->origin,
                      TavPoint(210, 220));
            // Moved while hidden: only the closing remembers it.
            editor.window()->hide();
            // The position differs from the stored (210, 220), so the reopened window shows that
            // closing wrote the frame again.
            editor.window()->move(230, 250);
            editor.window()->close();
        }
        EditorBaseWindow reopened(c.standalone, c.source);
        EXPECT_EQ(reopened.window()->frameGeometry().topLeft(), QPoint(230, 250));
    }
}

TEST_F(PresetEditorWindowTest, AnAttachedWindowGrowsForItsStripAndHasNoTitleBarButtons)
{
    EditorBaseWindow editor(false, kButtonFrame);
    QWidget* window = editor.window();
    const double width = kEditorWidth;
    // 300 points of content and 37 for the strip give 337.
    EXPECT_EQ(window->size(), QSize(kEditorWidth, kEditorHeight + 37));
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(0, 365)) << "the window grows at the bottom";
    show(editor);
    EXPECT_EQ(editor.content->geometry(), QRect(0, 0, kEditorWidth, kEditorHeight)) << "the layout keeps out of the strip";

    const QWidget* strip = editor.doneButton()->parentWidget();
    EXPECT_EQ(bottomLeftFrameInWindow(*strip), TavRect(0, 0, width, 36));
    // From the left, 400 - 182 = 218 and 400 - 92 = 308, which leaves 10 points between the
    // buttons and 12 at the right. From the top, 337 - 10 - 16 = 311.
    EXPECT_EQ(bottomLeftFrameInWindow(*editor.cancelButton()), TavRect(width - 182, 10, 80, 16));
    EXPECT_EQ(bottomLeftFrameInWindow(*editor.doneButton()), TavRect(width - 92, 10, 80, 16));
    // The same frames as Qt counts them, from the top of the 337-point window.
    EXPECT_EQ(strip->geometry(), QRect(0, 301, 400, 36));
    EXPECT_EQ(QRect(editor.cancelButton()->mapTo(window, QPoint(0, 0)), editor.cancelButton()->size()), QRect(218, 311, 80, 16));
    EXPECT_EQ(QRect(editor.doneButton()->mapTo(window, QPoint(0, 0)), editor.doneButton()->size()), QRect(308, 311, 80, 16));
    EXPECT_EQ(editor.cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(editor.doneButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(editor.doneButton()->isImportant());
    EXPECT_FALSE(editor.cancelButton()->isImportant());
    EXPECT_EQ(editor.doneButton()->controlSize(), TLControlSize::Small);

    const Qt::WindowFlags flags = window->windowFlags();
    // With this flag Qt takes each title-bar button from its own hint, so the hints tested below
    // have to be absent as well.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    for (const Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flags.testFlag(button)) << button;

    // The strip stays along the bottom of a resized window.
    window->resize(500, 400);
    QCoreApplication::processEvents();
    // The height went from 337 to 400, so a strip that kept its old distance from the top would
    // now be 63 points too high.
    EXPECT_EQ(bottomLeftFrameInWindow(*strip).origin, TavPoint(0, 0));

    window->close();
    EXPECT_EQ(editor.content->hides, 1) << "closing hides the dragging hint";
}

TEST_F(PresetEditorWindowTest, ThePlusButtonStandsAtTheRightEndOfTheHeader)
{
    struct Case {
        bool standalone;
        TavRect frame;
        QRect qtFrame;
    };
    // The accessory is 16 points high and the button 12: a bottom edge at 4 gives Qt's y 16 - 4 -
    // 12 = 0, and one at 2 gives y 2.
    for (const Case& c : {Case{true, TavRect(0, 4, 25, 12), QRect(0, 0, 25, 12)}, Case{false, TavRect(0, 2, 25, 12), QRect(0, 2, 25, 12)}}) {
        SCOPED_TRACE(c.standalone);
        EditorBaseWindow editor(c.standalone, kButtonFrame);
        show(editor);
        const TLButton* plus = editor.addButton();
        ASSERT_NE(plus, nullptr);
        EXPECT_EQ(plus->text(), QStringLiteral("+"));
        EXPECT_EQ(plus->isDark(), c.standalone);
        EXPECT_EQ(plus->bezelStyle(), TLButton::BezelStyle::TexturedSquare);
        const QWidget* accessory = plus->parentWidget();
        // The accessory ends at the window's right edge: 400 - 35 = 365.
        EXPECT_EQ(accessory->geometry(), QRect(kEditorWidth - 35, 0, 35, 16));
        // Bottom-left in the 35 x 12 view; the room above it changes nothing counted from the bottom.
        EXPECT_EQ(flipped::rectInHeight(TavRect::fromQRectF(QRectF(plus->geometry())), accessory->height()), c.frame);
        EXPECT_EQ(plus->geometry(), c.qtFrame) << "as Qt counts it, from the top of the room above the view";
    }
}

TEST_F(PresetEditorWindowTest, ReturnAndEscapeEndTheModalRunOnceAndClose)
{
    struct Case {
        Qt::Key key;
        int code;
    };
    // Return stands for OK and ends the run with 1; Escape stands for Cancel and ends it with 0.
    for (const Case& c : {Case{Qt::Key_Return, 1}, Case{Qt::Key_Escape, 0}}) {
        SCOPED_TRACE(c.code);
        EditorBaseWindow editor(false, kButtonFrame);
        EXPECT_EQ(runWhile(editor, [&] { QTest::keyClick(editor.window(), c.key); }), c.code);
        EXPECT_FALSE(editor.window()->isVisible());
        EXPECT_TRUE(editor.modalClosed());
        EXPECT_EQ(editor.cleanups, 1);
        // A second OK after the run has ended only closes.
        editor.window()->show();
        // The window is shown again by hand, outside a run. OK must close it without a second
        // cleanup, so the count stays at 1.
        editor.okAction();
        EXPECT_FALSE(editor.window()->isVisible());
        EXPECT_EQ(editor.cleanups, 1);
        // It served its one run.
        EXPECT_EQ(editor.runModal(), 0);
        // The second runModal has to come back at once with 0. No step is queued to end it, so a
        // run that really started would block the test here.
        EXPECT_FALSE(editor.window()->isVisible());
    }
}

TEST_F(PresetEditorWindowTest, AModalWindowClosedOtherwiseEndsItsRunAsCancelled)
{
    EditorBaseWindow editor(false, kButtonFrame);
    // Neither OK nor Cancel is pressed. Closing the window has to end the loop by itself, with the
    // same code as Cancel.
    EXPECT_EQ(runWhile(editor, [&] { editor.window()->close(); }), 0);
    EXPECT_TRUE(editor.modalClosed());
}

TEST_F(PresetEditorWindowTest, AStandaloneEditorIsAToolWindowOfTheMainWindowWhichStaysActive)
{
    QWidget mainWindow;
    mainWindow.resize(300, 200);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    EditorBaseWindow editor(true, TavRect());
    // The main window is shown and exposed first, so that it has a window handle for the editor to
    // be attached to.
    editor.showAsChildWindowOf(&mainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.window()));
    EXPECT_TRUE(editor.window()->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(editor.window()->windowHandle()->transientParent(), mainWindow.windowHandle());
    // The editor was shown last, yet the main window has to be the active one.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    // Not modal: OK and Cancel end no run.
    editor.cancelAction();
    // No run was started, so there is none to mark as closed and nothing to clean up.
    EXPECT_FALSE(editor.modalClosed());
    EXPECT_EQ(editor.cleanups, 0);
}

}  // namespace
