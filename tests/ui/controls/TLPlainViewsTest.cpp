/*
 * Checks small views by sending them real input: covers that let clicks through, the test for who
 * takes a key, and the popover's background and closing. ShownWindow supplies the window; views
 * are added first and show is called afterwards, because clicks need an exposed window. Clicks
 * meant to be routed go to the window's handle, and the effect is read from signal spies or a
 * counting delegate.
 */
#include "ui/controls/TLBorderView.h"
#include "ui/controls/TLDisabledView.h"
#include "ui/controls/TLKeyDownHandler.h"
#include "ui/controls/TLPlatformPopover.h"
#include "util/TavColorAdditions.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A window to click in, shown once its views are in it.
struct ShownWindow {
    ShownWindow() { window.resize(400, 300); }
    void show()
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
};

TEST(PlainViewsTest, ClicksPassThroughDisabledAndBorderViews)
{
    ShownWindow shown;
    // A disabled cover inside a button, with a view placed in the cover after it was made.
    auto* button = new QPushButton(&shown.window);
    button->setGeometry(10, 10, 120, 60);
    auto* cover = new TLDisabledView(button);
    cover->setGeometry(button->rect());
    // Made after the cover, so the cover has to pass its mouse transparency on to children that
    // arrive later. Otherwise this view would swallow the click.
    auto* later = new QWidget(cover);
    later->setGeometry(20, 10, 40, 30);
    // A border over a second button, as a sibling laid on top of it.
    auto* below = new QPushButton(&shown.window);
    below->setGeometry(200, 10, 120, 60);
    auto* border = new TLBorderView(&shown.window);
    border->setGeometry(below->geometry());
    border->setBackgroundColor(color::qColor(color::tavloraOrangeColor()));
    border->raise();
    shown.show();

    QSignalSpy coverClicks(button, &QPushButton::clicked);
    QSignalSpy borderClicks(below, &QPushButton::clicked);
    // Sent to the window handle, so Qt itself picks the widget under the point; a click sent
    // straight to the button would skip the views on top. Window point (40, 30) is (30, 20) in the
    // cover, inside the view at 20, 10 of size 40 x 30.
    QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));  // inside the later view
    QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 60));  // on the cover itself
    QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(260, 40));
    EXPECT_EQ(coverClicks.count(), 2);
    EXPECT_EQ(borderClicks.count(), 1);
    EXPECT_TRUE(later->testAttribute(Qt::WA_TransparentForMouseEvents));
}

class KeyTaker : public QWidget, public TLKeyDownHandler {
public:
    // The return value tells whether the key was taken; only A is.
    bool keyDownWithEvent(QKeyEvent* event) override { return event->key() == Qt::Key_A; }
};

TEST(PlainViewsTest, OnlyKeyHandlersTakeKeys)
{
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QWidget plain;
    KeyTaker taker;
    EXPECT_FALSE(view::keyDownWithEvent(&plain, &a));
    EXPECT_TRUE(view::keyDownWithEvent(&taker, &a));
    EXPECT_FALSE(view::keyDownWithEvent(&taker, &b));
    // A null view takes no key and must not be dereferenced, so a caller needn't check for one.
    EXPECT_FALSE(view::keyDownWithEvent(nullptr, &a));
}

struct CloseCounter : TLPlatformPopoverDelegate {
    void popoverDidClose(TLPlatformPopover*) override { ++closed; }
    int closed = 0;
};

TEST(PlatformPopoverTest, BackgroundViewIsMadeOnceAndLaidUnderTheContentOnce)
{
    ShownWindow shown;
    shown.show();
    TLPlatformPopover popover(&shown.window);
    auto* content = new QWidget;
    content->resize(200, 120);
    popover.setContentView(content);
    QWidget* background = popover.backgroundView();
    EXPECT_EQ(popover.backgroundView(), background);
    // No colour is held until one is set, which differs from holding a default colour.
    EXPECT_FALSE(popover.backgroundColor());
    popover.setBackgroundColor(color::qColor(color::tavloraDarkestGrayColor()));
    EXPECT_EQ(popover.backgroundColor(), color::qColor(color::tavloraDarkestGrayColor()));

    // Opened twice, since a background added or restacked at every opening would only show the
    // second time.
    for (int opening = 0; opening < 2; ++opening) {
        popover.showRelativeToRectOfViewPreferredEdge(QRect(50, 50, 20, 20), &shown.window, TLPlatformPopover::Edge::Right);
        EXPECT_TRUE(popover.isVisible());
        // The background is inset by 1 on every side of the 200 x 120 content, giving 198 x 118.
        EXPECT_EQ(background->geometry(), QRect(1, 1, 198, 118));
        // Below the content: earlier among the popover's children.
        const QObjectList children = popover.children();
        EXPECT_LT(children.indexOf(background), children.indexOf(content));
        // Just the background and the content; a second background would make three.
        EXPECT_EQ(popover.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 2);
        popover.performClose();
    }
    // To the right of the rectangle, centred on it.
    popover.showRelativeToRectOfViewPreferredEdge(QRect(50, 50, 20, 20), &shown.window, TLPlatformPopover::Edge::Right);
    // The rectangle ends at x 50 + 20 = 70. Its middle is y 60, and half of the popover's height
    // of 120 above that is 0.
    EXPECT_EQ(popover.pos(), shown.window.mapToGlobal(QPoint(70, 0)));
    // The background follows the popover's size.
    popover.resize(300, 200);
    EXPECT_EQ(background->geometry(), QRect(1, 1, 298, 198));
}

TEST(PlatformPopoverTest, TransientPopoverClosesOnAClickOutsideAndTellsItsDelegateOnce)
{
    ShownWindow shown;
    shown.show();
    CloseCounter delegate;
    TLPlatformPopover popover(&shown.window);
    auto* content = new QWidget;
    content->resize(80, 60);
    popover.setContentView(content);
    popover.setDelegate(&delegate);
    popover.setBehavior(TLPlatformPopover::Behavior::Transient);
    popover.showRelativeToRectOfViewPreferredEdge(QRect(10, 10, 20, 20), &shown.window, TLPlatformPopover::Edge::Bottom);
    ASSERT_TRUE(popover.isShown());

    // A click inside keeps it open.
    QTest::mouseClick(content, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(popover.isShown());
    EXPECT_EQ(delegate.closed, 0);
    // This point is inside the 400 x 300 window but well away from the popover at its top left.
    QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(350, 250));
    EXPECT_FALSE(popover.isShown());
    EXPECT_FALSE(popover.isVisible());
    // The popover is already closed, so a second outside click must not be reported: the count
    // stays 1.
    QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(350, 250));
    EXPECT_EQ(delegate.closed, 1);
}

}  // namespace
