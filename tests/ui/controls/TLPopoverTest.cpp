/*
 * Checks where a popover's window, body and mask lie for each side and distance, and when it
 * closes. RedPopover builds a popover around plain content, and a test shows it at a point,
 * changes it and compares rectangles in Qt's global coordinates. The window includes the distance
 * band next to the attachment point, while the body is the content alone. The closing tests press
 * in another window, inside the content or in a menu, and read the flag that a press elsewhere
 * sets for a short time.
 */
#include "platform/TavVirtualTimerService.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLPopover.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QPoint kPoint(400, 300);

// A popover of 200 x 100 content in red.
QWidget* contentOfSize(int width, int height)
{
    auto* content = new QWidget;
    content->resize(width, height);
    return content;
}

struct RedPopover {
    RedPopover() { popover->setBackgroundColor(QColor(Qt::red)); }
    // Has to stay above the popover, because members are initialised in order of declaration and
    // the popover is created from this pointer.
    QWidget* content = contentOfSize(200, 100);
    std::shared_ptr<TLPopover> popover = TLPopover::createWithContentView(content);
    TLPopoverWindow& window() const { return *popover->popoverWindow(); }
    // The body's global rectangle.
    QRect body() const { return QRect(window().mapToGlobal(content->geometry().topLeft()), content->size()); }
};

// The window of the other application area a press lands in.
struct OtherWindow {
    OtherWindow()
    {
        widget.setGeometry(0, 0, 100, 100);
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }
    // Goes through the window's handle, so the press takes the route of real input and can be
    // noticed outside the widget it hits.
    void press() { QTest::mouseClick(widget.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50)); }
    QWidget widget;
};

TEST(PopoverTest, WindowAndBodyLieOnTheirSideOfThePoint)
{
    // The attachment point is the middle of the window's named edge and lands on (400, 300); the
    // distance adds a band at that edge. For the right side at 20 the window is 200 + 20 = 220
    // wide, so x is 400 - 220 = 180 and y is 300 - 50 = 250, with the body at 0. For top and left
    // the band comes first, so the body starts at 20.
    const struct {
        unsigned side;
        double distance;
        QRect window;
        QRect content;
    } cases[] = {
        // The initial values: exactly the content, its top-middle on the point.
        {TLPopoverPositionTop, 0, {300, 300, 200, 100}, {0, 0, 200, 100}},
        {TLPopoverPositionTop, 20, {300, 300, 200, 120}, {0, 20, 200, 100}},
        // Left-middle (0, 50) on the point, the band on the left.
        {TLPopoverPositionLeft, 20, {400, 250, 220, 100}, {20, 0, 200, 100}},
        {TLPopoverPositionRight, 20, {180, 250, 220, 100}, {0, 0, 200, 100}},
        {TLPopoverPositionBottom, 20, {300, 180, 200, 120}, {0, 0, 200, 100}},
    };
    for (const auto& expected : cases) {
        RedPopover red;
        red.popover->setPosition(expected.side);
        red.popover->setDistance(expected.distance);
        red.popover->displayPopoverInWindowAtPoint(nullptr, kPoint);
        ASSERT_TRUE(red.popover->isVisible());
        EXPECT_EQ(red.window().geometry(), expected.window) << expected.side;
        EXPECT_EQ(red.content->geometry(), expected.content) << expected.side;
        // The window shows the body only, painted in the background colour.
        EXPECT_EQ(red.window().mask().boundingRect(), expected.content) << expected.side;
        const QImage painted = red.window().popoverWindowFrame()->grab().toImage();
        EXPECT_EQ(painted.pixelColor(expected.content.center()), QColor(Qt::red)) << expected.side;
        red.popover->closePopover();
    }
}

TEST(PopoverTest, FrameAndContentRectanglesAreInverse)
{
    TLPopoverWindowFrame frame;
    frame.setViewMargin(3);
    frame.setBorderWidth(2);
    frame.setArrowHeight(5);
    frame.setDistance(7);
    // Margin 3 and border 2 add 5 on every edge; arrow 5 and distance 7 add 12 more on the
    // attached side. For the right side that is 200 + 10 + 12 = 222 wide and 110 high. These
    // rectangles have y pointing up: the top side leaves y at 15 and grows in height, while the
    // bottom side moves y down to 3.
    const TavRect content(10, 20, 200, 100);
    const struct {
        unsigned side;
        TavRect frame;
    } cases[] = {
        {TLPopoverPositionRight, {5, 15, 222, 110}},
        {TLPopoverPositionTop, {5, 15, 210, 122}},
        {TLPopoverPositionLeft, {-7, 15, 222, 110}},
        {TLPopoverPositionBottom, {5, 3, 210, 122}},
    };
    for (const auto& expected : cases) {
        frame.setPopoverPosition(expected.side);
        EXPECT_EQ(frame.frameRectForContentRect(content), expected.frame) << expected.side;
        EXPECT_EQ(frame.contentRectForFrameRect(expected.frame), content) << expected.side;
    }
    // A value apart from the four sides: the two conversions must still undo each other, and the
    // attachment point falls back to the origin.
    frame.setPopoverPosition(7);
    EXPECT_EQ(frame.contentRectForFrameRect(frame.frameRectForContentRect(content)), content);
    EXPECT_EQ(frame.attachmentPointForRect(content), TavPoint(0, 0));
}

TEST(PopoverTest, ChangingTheSideKeepsTheAttachmentPointAndTheFocus)
{
    RedPopover red;
    red.popover->setDistance(20);
    red.popover->displayPopoverInWindowAtPoint(nullptr, kPoint);
    // Activation arrives asynchronously, so the focus check at the end means something only after
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&red.window()));
    red.popover->setPosition(TLPopoverPositionLeft);
    // The same rectangle as when shown on the left from the start: the point (400, 300) stays put
    // and the window is laid out around it again.
    EXPECT_EQ(red.window().geometry(), QRect(400, 250, 220, 100));
    EXPECT_EQ(red.content->geometry(), QRect(20, 0, 200, 100));
    red.popover->setPosition(TLPopoverPositionBottom);
    EXPECT_EQ(red.window().geometry(), QRect(300, 180, 200, 120));
    EXPECT_EQ(red.window().mask().boundingRect(), QRect(0, 0, 200, 100));
    // The window has to be changed in place; hiding and showing it again could lose the
    // activation.
    EXPECT_TRUE(red.window().isActiveWindow());
    // The same side again changes nothing.
    red.popover->setPosition(TLPopoverPositionBottom);
    EXPECT_EQ(red.window().geometry(), QRect(300, 180, 200, 120));
}

TEST(PopoverTest, DistanceMovesTheBodyAndSameValuesChangeNothing)
{
    RedPopover red;
    red.popover->setPosition(TLPopoverPositionRight);
    red.popover->displayPopoverInWindowAtPoint(nullptr, kPoint);
    EXPECT_EQ(red.body(), QRect(200, 250, 200, 100));
    red.popover->setDistance(30);
    // The attachment point stays at the window's right middle; the body moved 30 away from it.
    EXPECT_EQ(red.window().geometry(), QRect(170, 250, 230, 100));
    EXPECT_EQ(red.body(), QRect(170, 250, 200, 100));
    EXPECT_EQ(red.window().mask().boundingRect(), QRect(0, 0, 200, 100));
    // Distance and size both equal the current ones, so neither the window nor the body may move.
    red.popover->setDistance(30);
    red.popover->updateContentWithSize(TavSize(200, 100));
    EXPECT_EQ(red.window().geometry(), QRect(170, 250, 230, 100));
    EXPECT_EQ(red.body(), QRect(170, 250, 200, 100));

    // A new content size keeps the window's bottom-left corner, and the mask follows.
    red.popover->updateContentWithSize(TavSize(150, 60));
    // The bottom edge stays at 250 + 100 = 350, so the new y is 350 - 60 = 290, and the width is
    // 150 + 30 = 180. Unlike a change of side or distance, this doesn't hold the attachment point:
    // the right edge moves from 400 to 350.
    EXPECT_EQ(red.window().geometry(), QRect(170, 290, 180, 60));
    EXPECT_EQ(red.content->geometry(), QRect(0, 0, 150, 60));
    EXPECT_EQ(red.window().mask().boundingRect(), QRect(0, 0, 150, 60));
    // frame() gives the rectangle in flipped screen coordinates and has to agree with Qt's
    // geometry after every change.
    EXPECT_EQ(flipped::screenRectFromGlobal(red.window().geometry()), red.window().frame());
}

TEST(PopoverTest, DisplayingAShownPopoverChangesNothing)
{
    RedPopover red;
    red.popover->displayPopoverInWindowAtPoint(nullptr, kPoint);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&red.window()));
    // The second point is ignored: the popover neither moves nor loses its activation.
    red.popover->displayPopoverInWindowAtPoint(nullptr, QPoint(10, 10));
    EXPECT_EQ(red.window().geometry(), QRect(300, 300, 200, 100));
    EXPECT_TRUE(red.window().isActiveWindow());
}

// Hiding the active window deactivates it on the way; a popover closed by hand did not lose the
// user's attention.
TEST(PopoverTest, ClosingAnActivePopoverByHandLeavesTheFlagAlone)
{
    QWidget parent;
    parent.setGeometry(600, 600, 300, 200);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    RedPopover red;
    // With a parent window the point is in that window's coordinates, not global ones.
    red.popover->displayPopoverInWindowAtPoint(&parent, QPoint(150, 0));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&red.window()));
    red.popover->closePopover();
    EXPECT_FALSE(red.popover->isVisible());
    EXPECT_FALSE(red.popover->popoverWasClosed());
}

TEST(PopoverTest, APressElsewhereClosesAndTheFlagHoldsForFourTicks)
{
    const auto clock = TavVirtualTimerService::create();
    // Time passes only through advance, so the flag's life is measured exactly. The service is
    // shared, so it is installed before the popover starts a timer and taken out at the end of the
    // test.
    TavTimerService::install(clock);
    OtherWindow other;
    RedPopover red;
    QWidget parent;
    parent.setGeometry(600, 600, 300, 200);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // The second round shows that the flag and its countdown start afresh with each closing.
    for (int display = 0; display < 2; ++display) {
        red.popover->displayPopoverInWindowAtPoint(&parent, QPoint(150, 0));
        ASSERT_TRUE(red.popover->isVisible());
        // (150, 0) in the parent is (750, 600) globally, and half of the width of 200 to the left
        // gives x 650. The other window, at 0 to 100, lies clear of it.
        EXPECT_EQ(red.window().geometry(), QRect(650, 600, 200, 100));
        // A press inside keeps it.
        QTest::mouseClick(red.content, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_TRUE(red.popover->isVisible());
        other.press();
        EXPECT_FALSE(red.popover->isVisible());
        EXPECT_TRUE(red.popover->popoverWasClosed());
        // Four ticks of 0.1 end at 0.4: the flag still holds at 0.39 and is gone at 0.41.
        clock->advance(0.39);
        EXPECT_TRUE(red.popover->popoverWasClosed()) << display;
        clock->advance(0.02);
        EXPECT_FALSE(red.popover->popoverWasClosed()) << display;
        // A further second must bring no late tick that raises the flag again.
        clock->advance(1);
        EXPECT_FALSE(red.popover->popoverWasClosed()) << display;
    }
    // Closing by hand leaves the flag alone either way.
    red.popover->displayPopoverInWindowAtPoint(&parent, QPoint(150, 0));
    red.popover->closePopover();
    EXPECT_FALSE(red.popover->isVisible());
    EXPECT_FALSE(red.popover->popoverWasClosed());
    // Set by hand, the flag survives both showing and closing, so neither of the two resets it.
    red.popover->setPopoverWasClosed(true);
    red.popover->displayPopoverInWindowAtPoint(&parent, QPoint(150, 0));
    red.popover->closePopover();
    EXPECT_TRUE(red.popover->popoverWasClosed());
    TavTimerService::install(nullptr);
}

TEST(PopoverTest, APressInAMenuOfTheContentKeepsThePopover)
{
    RedPopover red;
    QWidget parent;
    parent.setGeometry(600, 600, 300, 200);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    red.popover->displayPopoverInWindowAtPoint(&parent, QPoint(150, 0));
    // The menu is a window of its own, but its parent is the content, so a press in it counts as
    // one inside the popover.
    QMenu menu(red.content);
    int chosen = 0;
    menu.addAction(QStringLiteral("Add"), [&chosen] { ++chosen; });
    // Opened far from the popover, so position can't be what keeps the popover open.
    menu.popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(menu.actions().first()).center());
    // Proves that the press really hit the menu item; a miss would make the next check
    // meaningless.
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(red.popover->isVisible());
}

}  // namespace
