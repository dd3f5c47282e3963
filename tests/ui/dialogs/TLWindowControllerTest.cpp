// The dialog window base: remembered frames by class name, and the grey backgrounds of the dialog
// windows.

#include "tests/support/TemporarySettings.h"
#include "tests/support/WindowManagerOnDisplay.h"

#include "platform/TLSettings.h"
#include "ui/dialogs/TLAdjustmentMainView.h"
#include "ui/dialogs/TLFeatureMainView.h"
#include "ui/dialogs/TLFilterMainView.h"
#include "ui/dialogs/TLWindowController.h"
#include "util/TavColorAdditions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A 420 x 240 window with one field, under the class name it is given.
class SampleWindowController : public TLWindowController {
public:
    // The class name goes to the base, where it serves as the settings key of the stored frame, so
    // two controllers given the same name share one stored frame.
    explicit SampleWindowController(const QString& className) : TLWindowController(className) {}
    QLineEdit* field = nullptr;

protected:
    // The field is a child of the window and is deleted with it, while `field` is a plain pointer
    // that owns nothing. The call to setFocus is deliberate: it gives the window a focused
    // control, which the focus test below expects to find cleared after loading.
    std::unique_ptr<QWidget> loadInterface() override
    {
        auto window = std::make_unique<QWidget>();
        window->resize(420, 240);
        field = new QLineEdit(window.get());
        field->setFocus();
        return window;
    }
};

TEST(WindowControllerTest, FramesAreWrittenWithSixDecimalsAndOnlyFourNumbersReadBack)
{
    // The numbers stand in the order x, y, width, height, separated by single spaces, and whole
    // values get their six decimals too. Reading is looser than writing: "-12.5 7 1 2" is accepted
    // below without the padding.
    EXPECT_EQ(TLWindowController::stringFromRect(TavRect(120, 300, 420, 240)), "120.000000 300.000000 420.000000 240.000000");
    const auto read = TLWindowController::rectFromString(QStringLiteral("120.000000 300.000000 420.000000 240.000000"));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, TavRect(120, 300, 420, 240));
    EXPECT_EQ(TLWindowController::rectFromString(QStringLiteral("-12.5 7 1 2")), TavRect(-12.5, 7, 1, 2));
    // Each string breaks the format in one way: too few numbers, no text, a word after three
    // numbers, a doubled space, one number too many. "1  2 3 4" does hold four numbers, so a
    // reader that skipped empty parts between spaces would wrongly pass it.
    for (const char* bad : {"12 13", "", "1 2 3 x", "1  2 3 4", "1 2 3 4 5"})
        EXPECT_FALSE(TLWindowController::rectFromString(QString::fromLatin1(bad))) << bad;
}

TEST(WindowControllerTest, AStoredFrameGivesTheOriginAndTheWindowKeepsItsSize)
{
    TemporarySettings settings;
    // The stored size, 900 x 700, differs on purpose from the 420 x 240 that loadInterface gives.
    // The expected frame takes 120, 300 from the settings and its size from the window, so
    // restoring the size as well would fail here.
    TLSettings::setObjectForKey(QStringLiteral("120.000000 300.000000 900.000000 700.000000"), QStringLiteral("TLSampleController"));
    SampleWindowController controller(QStringLiteral("TLSampleController"));
    controller.restoreSavedWindowPosition();
    EXPECT_EQ(controller.window()->frameGeometry(), QRect(120, 300, 420, 240));
}

TEST(WindowControllerTest, AClassNeverClosedOrWithAnUnreadableFrameOpensCentredOnItsScreen)
{
    TemporarySettings settings;
    // Centring is reckoned on the full geometry of the screen and not on its available area. On a
    // 1920 x 1080 screen the expected origin is ((1920 - 420) / 2, (1080 - 240) / 2) = (750, 420).
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QPoint centred((screen.width() - 420) / 2, (screen.height() - 240) / 2);
    for (const char* stored : {"", "12 13"}) {
        // The empty string stands for a class with nothing stored, so the first round writes no
        // value. The second stores "12 13", which rectFromString rejects. Both rounds share one
        // settings object, so the round without a value has to come first.
        if (*stored) TLSettings::setObjectForKey(QString::fromLatin1(stored), QStringLiteral("TLSampleController"));
        SampleWindowController controller(QStringLiteral("TLSampleController"));
        controller.restoreSavedWindowPosition();
        EXPECT_EQ(controller.window()->frameGeometry().topLeft(), centred) << stored;
        EXPECT_EQ(controller.window()->size(), QSize(420, 240));
    }
}

TEST(WindowControllerTest, AnOriginOnNoScreenIsBroughtOntoThePrimaryScreen)
{
    TemporarySettings settings;
    // Both coordinates lie far outside, x to the left and y below, so each has to be corrected.
    // The check then asks for the whole frame inside the available area, not just its origin.
    TLSettings::setObjectForKey(QStringLiteral("-5000.000000 40000.000000 420.000000 240.000000"), QStringLiteral("TLSampleController"));
    SampleWindowController controller(QStringLiteral("TLSampleController"));
    controller.restoreSavedWindowPosition();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(controller.window()->frameGeometry()));
}

TEST(WindowControllerTest, AFrameStoredPartlyOffTheScreenComesBackWhollyInside)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The first frame hangs over the right and bottom edges. QRect::right() is the last column
    // inside, so starting at right - 100 leaves 101 columns of the 420 visible, and likewise 51
    // rows of the 240. The second frame, with its negative origin, hangs over the left and top
    // edges.
    const QString edges[] = {
        QStringLiteral("%1 %2 420 240").arg(area.right() - 100).arg(area.bottom() - 50),
        QStringLiteral("-40 -31 420 240"),
    };
    for (const QString& stored : edges) {
        // Fresh settings for each round keep one stored frame from reaching the next.
        TemporarySettings settings;
        TLSettings::setObjectForKey(stored, QStringLiteral("TLSampleController"));
        SampleWindowController controller(QStringLiteral("TLSampleController"));
        controller.restoreSavedWindowPosition();
        // The frame is measured after the window is exposed, since showing it may still move it or
        // change its frame.
        controller.window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
        EXPECT_TRUE(area.contains(controller.window()->frameGeometry())) << stored.toStdString();
    }
}

TEST(WindowControllerTest, EachClassStoresUnderItsOwnNameAndItsWindowsShareTheValue)
{
    TemporarySettings settings;
    SampleWindowController first(QStringLiteral("TLFirstController"));
    SampleWindowController second(QStringLiteral("TLSecondController"));
    // Both windows are placed before either is saved, and at different points. If the two classes
    // wrote to one key, the later save would replace the earlier value and the first expectation
    // would read 200, 210.
    first.window()->move(100, 110);
    second.window()->move(200, 210);
    first.saveWindowPosition();
    second.saveWindowPosition();
    EXPECT_EQ(TLSettings::objectForKey(QStringLiteral("TLFirstController")).toString(), "100.000000 110.000000 420.000000 240.000000");
    EXPECT_EQ(TLSettings::objectForKey(QStringLiteral("TLSecondController")).toString(), "200.000000 210.000000 420.000000 240.000000");

    // A third controller under the first name, with a window of its own, takes up the position
    // that `first` saved.
    SampleWindowController another(QStringLiteral("TLFirstController"));
    another.restoreSavedWindowPosition();
    EXPECT_EQ(another.window()->pos(), QPoint(100, 110));
}

TEST(WindowControllerTest, NoControlIsFocusedWhenTheWindowHasLoaded)
{
    SampleWindowController controller(QStringLiteral("TLSampleController"));
    QWidget* window = controller.window();
    // QWidget::focusWidget() reports the last child that setFocus was called on, even in a window
    // that was never shown. As loadInterface focuses the field, a null result means that the focus
    // was taken away again after loading.
    EXPECT_EQ(window->focusWidget(), nullptr);
    EXPECT_EQ(controller.window(), window) << "the window is built once";
}

TEST(DialogPanelsTest, TheDialogBackgroundsPaintTheDarkerGrey)
{
    TLFeatureMainView feature;
    TLFilterMainView filter;
    TLAdjustmentMainView adjustment;
    // The explicit list type brings three unrelated view classes to one pointer type, which
    // deduction from the braces could not do.
    for (QWidget* view : std::initializer_list<QWidget*>{&feature, &filter, &adjustment}) {
        view->resize(20, 10);
        // Grabbing renders the view without showing it. The two pixels compared are opposite
        // corners of the 20 x 10 view, so a background that stops short of the far edge is
        // noticed.
        const QImage grab = view->grab().toImage();
        EXPECT_EQ(grab.pixel(0, 0), color::qColor(TavColor::grey(0.2, 1)).rgb());
        EXPECT_EQ(grab.pixel(19, 9), color::qColor(TavColor::grey(0.2, 1)).rgb());
    }
}

// A window manager frames the windows: the frame, title bar included, is what comes back.
class FramedWindowTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so without a window manager the
    // tests fail here with this message and not later in their waits.
    void SetUp() override { ASSERT_TRUE(manager.isRunning()) << "the window manager frames the windows"; }
    // Shows the window and returns the top left of its frame. Exposure alone isn't enough: until
    // the window manager has framed the window, frameGeometry() may lack the title bar, hence the
    // second wait of up to five seconds. The checks are EXPECT because ASSERT can't be used in a
    // function that returns a value.
    static QPoint shownFrameOrigin(QWidget& window)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(QTest::qWaitFor([&window] { return WindowManagerOnDisplay::isFramed(window); }, 5000));
        return window.frameGeometry().topLeft();
    }

    TemporarySettings settings;
    WindowManagerOnDisplay manager;
};

TEST_F(FramedWindowTest, AWindowClosedAndOpenedAgainComesBackToItsFrame)
{
    QList<QPoint> origins;
    for (int opening = 0; opening < 4; ++opening) {
        // Controller and window are new in each round, so the stored frame is all that carries the
        // position over. Saving comes before closing, while the window still has its frame.
        SampleWindowController controller(QStringLiteral("TLSampleController"));
        // A native window made before the window is placed (an editor's transient parent needs
        // one) took a position given it for its client area's, one title bar lower each time.
        controller.window()->winId();
        controller.restoreSavedWindowPosition();
        origins.append(shownFrameOrigin(*controller.window()));
        controller.saveWindowPosition();
        controller.window()->close();
    }
    // All four origins must equal the first. A shift of one title bar per opening would add up
    // over the rounds and show here.
    EXPECT_EQ(origins, QList<QPoint>(4, origins.front()));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(QRect(origins.front(), QSize(420, 240))));
}

// A window taller than the screen opens shrunk to the screen's available area, top edge
// included, its content scrolling. In the application the main window is framed before any
// other opens, so the frame a new window will get is known when it is placed.
TEST_F(FramedWindowTest, AWindowTallerThanTheScreenFitsAndScrolls)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget mainWindow;
    mainWindow.resize(200, 100);
    shownFrameOrigin(mainWindow);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* scroller = new QScrollArea(&window);
    auto* content = new QWidget;
    // The content is taller than the available area by itself, so it can't fit once the window has
    // shrunk. With an area 1000 high, the content is 1400 and the window asks for 1450, which
    // makes the vertical scroll bar necessary.
    content->setMinimumSize(300, area.height() + 400);
    scroller->setWidget(content);
    layout->addWidget(scroller);
    window.resize(340, area.height() + 450);
    // Starting 30 below the top of the area means that a smaller height is not the whole answer:
    // the frame's position counts in the final check too.
    window.move(area.topLeft() + QPoint(50, 30));
    shownFrameOrigin(window);
    // Until the window manager has framed it the window can only guess its frame, so it refits
    // once the frame is known: wait for that answer, not for the first frame reported.
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(window.frameGeometry()); }, 5000))
        << "frame top " << window.frameGeometry().top() << ", height " << window.frameGeometry().height() << " in " << area.top() << ", "
        << area.height();
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
}

}  // namespace
