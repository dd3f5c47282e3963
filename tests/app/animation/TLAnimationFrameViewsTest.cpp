/*
 * Checks the items of the frame strip and the options popover that a right click on one of them
 * opens. Tests prepare the layers through the shared fixture, open the window, then read an item's
 * badge, marker or frame, or press the controls in the popover. Popover tests depend on window
 * activation, so the right click helper waits for the old popover to lose it and the new one to
 * gain it. Results are read back from the layers' properties and the window's list of frames.
 */
#include "tests/app/animation/AnimationWindowFixture.h"

#include "app/animation/TLAnimationFrameCollectionViewItem.h"
#include "app/animation/TLFrameOptionsViewController.h"
#include "engine/canvasview/TLRoundMarker.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLCheckBoxBox.h"
#include "ui/controls/TLNumberBadgeView.h"
#include "ui/controls/TLPopover.h"
#include "ui/controls/TLTextFieldStepperBox.h"

namespace {

// Finds the box by the property it is bound to and not by its label. It returns null when the view
// has none, and the callers click the result without a check.
TLCheckBox* alwaysVisibleCheckBox(QWidget& view)
{
    for (auto* child : view.findChildren<QWidget*>())
        if (auto* box = dynamic_cast<TLCheckBoxBox*>(child); box && box->propertyName() == TavMerger::kAnimationAlwaysVisibleKey)
            return box->checkbox();
    return nullptr;
}

class FrameViewsTest : public AnimationWindowTest {
protected:
    // The cast gives null for an item of another type, which is how a test tells padding from a
    // real frame.
    TLAnimationFrameCollectionViewItem* frameItem(int frameIndex) const
    {
        return dynamic_cast<TLAnimationFrameCollectionViewItem*>(itemOfFrame(frameIndex));
    }
    // A right click in the strip at the point of the row, as the user makes it.
    void rightClickAt(QPoint rowPoint)
    {
        // The events go to the widget that holds the items, so the point is in the coordinates of
        // the whole row, as frameForItemAtIndexPath gives them.
        QWidget* row = strip().widget();
        QTest::mousePress(row, Qt::RightButton, Qt::NoModifier, rowPoint);
        QTest::mouseRelease(row, Qt::RightButton, Qt::NoModifier, rowPoint);
        tick(0.01);
    }
    void rightClickFrame(int frameIndex)
    {
        // A popover closed just before gives up the activation only when the window system has
        // answered: a new one opened earlier would lose it then and close.
        EXPECT_TRUE(QTest::qWaitFor([] { return !dynamic_cast<TLPopoverWindow*>(QApplication::activeWindow()); }));
        // With two padding items, for instance, frame 1 is item 3 of the strip.
        rightClickAt(strip().frameForItemAtIndexPath(frameIndex + int(animation->numberOfPaddingFrames())).center());
        // The window system moves the activation to a popover later: the test acts once it has.
        if (const auto& popover = animation->frameOptionsPopover()) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(popover->popoverWindow()));
        }
    }
};

// Durations 1 and 3 lie on both sides of the limit for the badge: the untouched first frame shows
// none, the second shows "3".
TEST_F(FrameViewsTest, ItemsShowDurationBadgeFromTwoTicksAndTheAlwaysVisibleMarker)
{
    const auto made = frames({gray(0.2), gray(0.4), gray(0.6)});
    setProperty(made[1], TavMerger::kAnimationFrameDurationKey, 3);
    setProperty(made[2], TavMerger::kAnimationAlwaysVisibleKey, 1);
    openWindow();
    EXPECT_TRUE(frameItem(0)->durationBadgeView()->isHidden());
    EXPECT_FALSE(frameItem(1)->durationBadgeView()->isHidden());
    EXPECT_EQ(frameItem(1)->durationBadgeView()->text(), "3");
    EXPECT_TRUE(frameItem(0)->alwaysVisibleMarker()->isHidden());
    EXPECT_FALSE(frameItem(2)->alwaysVisibleMarker()->isHidden());
    EXPECT_FALSE(frameItem(0)->image().isNull());
    // Item 0 is padding, so it must not be a frame item at all.
    EXPECT_FALSE(dynamic_cast<TLAnimationFrameCollectionViewItem*>(strip().itemAtIndexPath(0)));
}

TEST_F(FrameViewsTest, SelectedItemIsFramedInOrange)
{
    frames({gray(0.2), gray(0.4)});
    openWindow();
    // Just inside the white tile, which keeps a gap of 2 to the item's edge.
    const auto edge = [](QWidget* item) { return item->grab().toImage().pixel(3, item->height() / 2); };
    // The frames helper activates the first layer, so its item is the selected one once the window
    // opens.
    EXPECT_TRUE(frameItem(0)->isSelected());
    EXPECT_EQ(edge(frameItem(0)), qRgb(230, 115, 0));
    EXPECT_EQ(edge(frameItem(1)), qRgb(255, 255, 255));
}

// An always visible layer lasts one tick, so ticking the box turns the duration 4 into 1 and
// disables the stepper. Unticking only has to enable the stepper again; the old duration is not
// expected back.
TEST_F(FrameViewsTest, AlwaysVisibleInThePopoverResetsTheDurationAndLocksItsStepper)
{
    const auto made = frames({gray(0.2), gray(0.4)});
    setProperty(made[1], TavMerger::kAnimationFrameDurationKey, 4);
    openWindow();
    rightClickFrame(1);
    ASSERT_TRUE(animation->frameOptionsPopover());
    TLFrameOptionsViewController& options = *animation->frameOptionsViewController();
    EXPECT_EQ(options.merger(), made[1]);
    EXPECT_TRUE(options.frameDurationStepperBox()->isEnabled());
    alwaysVisibleCheckBox(options)->click();
    EXPECT_EQ(made[1]->properties()->floatForKey(TavMerger::kAnimationFrameDurationKey), 1.0f);
    EXPECT_TRUE(made[1]->properties()->boolForKey(TavMerger::kAnimationAlwaysVisibleKey));
    EXPECT_FALSE(options.frameDurationStepperBox()->isEnabled());
    alwaysVisibleCheckBox(options)->click();
    EXPECT_TRUE(options.frameDurationStepperBox()->isEnabled());
}

TEST_F(FrameViewsTest, RemoveAndDuplicateActOnTheRightClickedFrameAndClose)
{
    const auto made = frames({gray(0.2), gray(0.4), gray(0.6)});
    openWindow();
    // The active layer differs from the clicked one on purpose: a command acting on the active
    // layer would change frame 0 and fail below.
    ASSERT_EQ(image->activeLayer(), made[0]);
    rightClickFrame(1);
    ASSERT_TRUE(animation->frameOptionsPopover());
    animation->frameOptionsViewController()->duplicateButton()->click();
    tick(0.01);
    EXPECT_FALSE(animation->frameOptionsPopover());
    ASSERT_EQ(animation->rootMergers().size(), 4);
    EXPECT_EQ(animation->rootMergers()[0], made[0]);
    EXPECT_EQ(animation->rootMergers()[1], made[1]);
    // Frames 0, 1 and 3 are the three originals, which leaves index 2, directly above the source,
    // for the copy.
    EXPECT_EQ(animation->rootMergers()[3], made[2]);

    // The third original has moved from index 2 to 3 through the duplicate.
    rightClickFrame(3);
    ASSERT_TRUE(animation->frameOptionsPopover());
    animation->frameOptionsViewController()->removeButton()->click();
    tick(0.01);
    EXPECT_FALSE(animation->frameOptionsPopover());
    EXPECT_EQ(animation->rootMergers().size(), 3);
    EXPECT_FALSE(animation->rootMergers().contains(made[2]));
    EXPECT_TRUE(animation->rootMergers().contains(made[0]));
}

TEST_F(FrameViewsTest, RightClickOnPaddingOrBesideTheItemsOpensNothing)
{
    frames({gray(0.2), gray(0.4)});
    openWindow();
    // Without padding, item 0 would be a real frame and the right click on it would rightly open
    // the popover.
    ASSERT_GT(animation->numberOfPaddingFrames(), 0u);
    const QRect padding = strip().frameForItemAtIndexPath(0);
    const QRect last = strip().frameForItemAtIndexPath(strip().numberOfItems() - 1);
    for (const QPoint point : {padding.center(), QPoint(last.right() + 20, last.center().y())}) {
        rightClickAt(point);
        EXPECT_FALSE(animation->frameOptionsPopover()) << point.x();
    }
    // The add button makes a new frame on top.
    animation->addFrameButton()->click();
    tick(0.05);
    EXPECT_EQ(animation->rootMergers().size(), 3);
}

}  // namespace
