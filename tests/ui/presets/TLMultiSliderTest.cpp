// The multi-handle slider: which handle a press takes (the ±20-point band, ties, hidden
// handles), adding a handle on empty track, drags clamped to the handle's own range, quiet
// values, and the pin and diamond pictures.

#include "ui/presets/TLMultiSlider.h"
#include "ui/presets/TLMultiSliderHandle.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The lists hold bare pointers in the order of the calls and own no handle. A test that deletes a
// handle has to read it before the deletion and clear the lists before it uses them again.
class RecordingMultiSliderDelegate : public TavMultiSliderDelegate {
public:
    void multiSliderHandleTouchedDown(TLMultiSlider&, TLMultiSliderHandle& handle) override { touched.append(&handle); }
    void multiSliderHandleValueChanged(TLMultiSlider&, TLMultiSliderHandle& handle) override { changed.append(&handle); }
    void multiSliderHandleAdded(TLMultiSlider&, TLMultiSliderHandle& handle) override { added.append(&handle); }
    QList<TLMultiSliderHandle*> touched, changed, added;
};

// A 216-point slider: with the margin of 8 the track runs from x 8 to 208, so value 0.5 sits at x 108.
class MultiSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slider.resize(216, 40);
        slider.setBackgroundOriginY(20);
        slider.setBackgroundHeight(10);
        slider.setHandleOriginY(4);
        slider.setDelegate(&delegate);
        slider.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    }
    // Presses and releases at one point with no move between, which on empty track is what adds a
    // handle. The cast cuts x down to a whole point.
    void click(double x, int y = 10)
    {
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(int(x), y));
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(int(x), y));
    }
    // The move event is built by hand so that it names the left button as held, and it goes
    // straight to the slider. So toX may lie beyond the widget, as 400 does on the 216-point
    // slider.
    void drag(double fromX, double toX)
    {
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(int(fromX), 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(toX, 10), slider.mapToGlobal(QPointF(toX, 10)), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&slider, &move);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(int(toX), 10));
    }

    TLMultiSlider slider;
    RecordingMultiSliderDelegate delegate;
};

TEST_F(MultiSliderTest, APressWithinTwentyPointsTakesTheHandleAndFartherAddsOne)
{
    const auto handle = slider.addHandleWithValue(0.5, TavColor(0, 0, 1, 1));
    // The handle is 10 x 15 points: 108 - 5 gives x 103, and 40 - 4 - 15 gives y 21 counted from
    // the top.
    EXPECT_EQ(handle->viewFrame(), QRect(103, 21, 10, 15)) << "centred on 108, its bottom 4 points up";
    struct Case {
        double x;
        int y;
        bool takes;
    };
    // The band is half open, from 88 up to but not including 128, so 88 takes the handle while 128
    // adds one. The y values vary to show that height does not decide.
    const Case cases[] = {
        {108 - 19, 10, true}, {108 + 19, 38, true}, {108 - 20, 2, true} /* the band's left edge */,
        {108 + 20, 10, false} /* its right edge */, {108 + 21, 10, false}, {108 - 21, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        delegate.touched.clear();
        delegate.added.clear();
        const qsizetype before = slider.handles().size();
        click(c.x, c.y);
        EXPECT_EQ(delegate.touched.size(), c.takes ? 1 : 0);
        EXPECT_EQ(slider.handles().size(), before + (c.takes ? 0 : 1));
        EXPECT_EQ(delegate.added.size(), c.takes ? 0 : 1);
        if (!c.takes) {
            // A press at 128 gives (128 - 8) / 200 = 0.6, and one at 87 gives 0.395.
            EXPECT_NEAR(delegate.added.first()->value(), (c.x - 8) / 200, 1e-9);
            // This relies on the new handle being last in the list. Left in place, it would take
            // presses meant for the original handle or for empty track in the next case.
            slider.deleteHandle(slider.handles().last());
        }
    }
    // A press on empty track followed by a drag adds nothing.
    drag(20, 30);
    // The press at 20 is far left of the band that starts at 88, so it takes no handle, and the
    // move to 30 means that the release is no longer a plain click.
    EXPECT_EQ(slider.handles().size(), 1);
}

TEST_F(MultiSliderTest, TiesGoToTheEarlierHandleSoAnUnselectedOneWinsOverTheSelected)
{
    const auto first = slider.addHandleWithValue(0.5, TavColor(1, 0, 0, 1));
    const auto second = slider.addHandleWithValue(0.5, TavColor(0, 1, 0, 1));
    // Both handles are at distance 0 from the point, so the order of the list decides and the
    // first one wins.
    EXPECT_EQ(slider.nearestHandleAtPoint({108, 10}), first);
    slider.selectHandle(first);
    // Selecting moves the handle to the end of the list, which puts the other one first in the
    // search and turns the tie round.
    EXPECT_EQ(slider.handles().last(), first);
    EXPECT_EQ(slider.selectedHandle(), first);
    EXPECT_EQ(slider.nearestHandleAtPoint({108, 10}), second);
}

TEST_F(MultiSliderTest, AHandleAddedInTheMarginIsClampedByItsFirstDragAndDragsStopAtItsMaximum)
{
    click(4);
    ASSERT_EQ(slider.handles().size(), 1);
    const auto added = slider.handles().first();
    // (4 - 8) / 200 = -0.02: adding a handle does not clamp its value.
    EXPECT_NEAR(added->value(), -0.02, 1e-9) << "slightly below the minimum";
    // The target 5 still stands for (5 - 8) / 200 = -0.015, so an exact 0 can only come from
    // clamping.
    drag(4, 5);
    EXPECT_EQ(added->value(), 0) << "clamped into its range";

    const auto midpoint = slider.addAuxHandleWithValue(0.5);
    midpoint->setMinimumValue(0.4);
    midpoint->setMaximumValue(0.6);
    delegate.changed.clear();
    // Unclamped, 400 would be (400 - 8) / 200 = 1.96. The single move must give a single notice,
    // and the release must not add a second.
    drag(108, 400);
    EXPECT_EQ(midpoint->value(), 0.6);
    EXPECT_EQ(delegate.changed, QList<TLMultiSliderHandle*>({midpoint.get()}));
}

TEST_F(MultiSliderTest, AHiddenHandleIsNotHitAndQuietOrGrabbedValuesTellNobody)
{
    const auto handle = slider.addHandleWithValue(0.5, TavColor(1, 0, 0, 1));
    slider.hideHandle(*handle);
    EXPECT_EQ(slider.nearestHandleAtPoint({108, 10}), nullptr);
    // Setting a value also shows a hidden handle again; 0.25 puts it at 8 + 0.25 * 200 = 58.
    slider.setValueInHandle(0.25, *handle, true);
    EXPECT_FALSE(handle->view()->isHidden());
    EXPECT_EQ(slider.nearestHandleAtPoint({58, 10}), handle);
    EXPECT_TRUE(delegate.changed.isEmpty()) << "quiet";

    click(58);  // grabs it, and it stays grabbed after the release
    slider.setValueInHandle(0.75, *handle, false);
    EXPECT_TRUE(delegate.changed.isEmpty()) << "a handle is grabbed";
    // 20 is 38 points from 58, and farther still from 158, where 0.75 would stand, so the press
    // misses the handle at either value.
    click(20);  // empty track lets go (and adds a handle)
    slider.setValueInHandle(0.5, *handle, false);
    EXPECT_EQ(delegate.changed, QList<TLMultiSliderHandle*>({handle.get()}));
}

TEST_F(MultiSliderTest, HandlePicturesShowTheColourOverABlendedCheckerboardAndPointDownWhenMirrored)
{
    // Takes points counted from the top left and multiplies them by the picture's scale, so the
    // checks hold at any pixel density.
    const auto pixelAt = [](const TavBitmapImage& image, double x, double y) {
        return QColor(image.bitmap().pixel(int(x * image.scale()), int(y * image.scale())));
    };
    const TavColor red(1, 0, 0, 1);
    const TavBitmapImage opaque = slider.colorHandleWithColor(red, TavColor::grey(0.65, 1));
    EXPECT_EQ(opaque.sizeInPoints(), QSizeF(10, 15));
    EXPECT_EQ(pixelAt(opaque, 5, 10), QColor(255, 0, 0)) << "the plain colour";
    EXPECT_EQ(pixelAt(opaque, 5, 7), QColor(255, 0, 0));
    // 0.65 * 255 = 165.75, rounded to 166.
    EXPECT_EQ(pixelAt(opaque, 5, 3), QColor(166, 166, 166)) << "the pin's point at the top";

    // Cells of 4 points from (1, 6): (2, 7) lies on a white cell, (6, 7) on a 0.85 one; each is
    // blended half-way towards red.
    const TavBitmapImage half = slider.colorHandleWithColor(TavColor(1, 0, 0, 0.5), TavColor::grey(0.65, 1));
    const QColor light = pixelAt(half, 2.5, 7.5), dark = pixelAt(half, 6.5, 7.5);
    // White blended half-way towards red leaves green and blue at 127.5, rounded to 128.
    EXPECT_EQ(light, QColor(255, 128, 128));
    // The 0.85 cell is 216.75: halfway to red gives (216.75 + 255) / 2 = 235.9 for red and 108.4
    // for green. The tolerance of 1 allows for rounding at either step.
    EXPECT_NEAR(dark.red(), 236, 1);
    EXPECT_NEAR(dark.green(), 108, 1);

    slider.setMirrorHandles(true);
    const TavBitmapImage mirrored = slider.colorHandleWithColor(red, TavColor::grey(0.65, 1));
    EXPECT_EQ(pixelAt(mirrored, 5, 15 - 3), QColor(166, 166, 166)) << "the point at the bottom";

    const TavBitmapImage diamond = slider.auxColorHandleWithShapeColor(TavColor::white());
    EXPECT_EQ(diamond.sizeInPoints(), QSizeF(8, 8));
    EXPECT_EQ(pixelAt(diamond, 4, 4), QColor(255, 255, 255));
    // The corner of the square lies outside the diamond and has to stay fully transparent.
    EXPECT_EQ(qAlpha(diamond.bitmap().pixel(0, 0)), 0);
}

}  // namespace
