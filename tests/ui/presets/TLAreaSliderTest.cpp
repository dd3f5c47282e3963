// The area slider: values under the pointer clamped into the unit square, the drag's start, steps
// and end told to the delegate, the marker placed the bottom-left way and its default picture.

#include "ui/controls/TLFirstMouseImageView.h"
#include "ui/presets/TLAreaSlider.h"
#include "util/TavBitmapImage.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Keeps all three kinds of event in one list, so the tests can check their order as well as their
// number.
class RecordingSliderDelegate : public TLAreaSliderDelegate {
public:
    void sliderDraggingStarted(TLAreaSlider&) override { events.append(QStringLiteral("started")); }
    void sliderDraggingEnded(TLAreaSlider&) override { events.append(QStringLiteral("ended")); }
    void sliderValueChanged(TLAreaSlider& slider) override
    {
        events.append(QStringLiteral("changed %1 %2").arg(slider.value().x).arg(slider.value().y));
    }
    QStringList events;
};

// A 120 x 120 slider with a 10-point margin: the active square runs from 10 to 110 on each axis.
class AreaSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slider.resize(120, 120);
        // Leaves a square of 100 points, so one point of pointer travel is a step of 0.01.
        slider.setBackgroundMargin(10);
        slider.setDelegate(&delegate);
        slider.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    }
    // The marker's centre in Qt's coordinates.
    QPointF markerCentre() const { return QRectF(slider.handle()->geometry()).center(); }

    TLAreaSlider slider;
    RecordingSliderDelegate delegate;
};

TEST_F(AreaSliderTest, APressOrDragAnywhereYieldsAValueInsideTheSquare)
{
    struct Case {
        QPoint press;
        TavPoint value;
    };
    // Qt's y runs down: widget y 10 is value 1.
    const Case cases[] = {
        {{60, 60}, {0.5, 0.5}},  {{10, 110}, {0, 0}},   {{110, 10}, {1, 1}}, {{3, 60}, {0, 0.5}},
        {{117, 117}, {1, 0}},    {{35, 85}, {0.25, 0.25}},
    };
    // x gives (x - 10) / 100 and y gives (110 - y) / 100, both held within 0 and 1. A press at
    // (35, 85) yields 0.25 and 0.25; one at (117, 117) yields 1.07 and -0.07, which become 1 and
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press.x() << "," << c.press.y());
        // No case expects 0.9, so a press that did nothing would be noticed.
        slider.setValue({0.9, 0.9});
        QTest::mousePress(&slider, Qt::LeftButton, {}, c.press);
        EXPECT_EQ(slider.value(), c.value);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, c.press);
    }
    // Dragged out of the widget, the value stays on the edge.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(60, 60));
    // Sent by hand because the point lies outside the widget. A move names no button of its own,
    // but the left one must be listed as held for this to be a drag.
    QMouseEvent far(QEvent::MouseMove, QPointF(-50, 400), slider.mapToGlobal(QPointF(-50, 400)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&slider, &far);
    EXPECT_EQ(slider.value(), TavPoint(0, 0));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(60, 60));
}

TEST_F(AreaSliderTest, ABackgroundWithoutExtentYieldsZeroOnThatAxis)
{
    slider.resize(20, 120);  // width 20 - 2 x 10 = 0
    // The x axis has no length to divide by and gives 0, while y still maps 60 to 0.5.
    EXPECT_EQ(slider.pointToValue(QPointF(15, 60)), TavPoint(0, 0.5));
    slider.resize(120, 20);
    EXPECT_EQ(slider.pointToValue(QPointF(60, 15)), TavPoint(0.5, 0));
}

TEST_F(AreaSliderTest, APressAtTheCurrentValueStartsAndEndsButChangesNothing)
{
    slider.setValue({0.5, 0.5});
    // The press maps to the value the slider already has, so the drag starts without a change
    // being told.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_TRUE(slider.isDragging());
    // (85, 35) maps to 0.75 on both axes. The release at the same point adds no second change.
    QTest::mouseMove(&slider, QPoint(85, 35));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(85, 35));
    EXPECT_FALSE(slider.isDragging());
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("started"), QStringLiteral("changed 0.75 0.75"), QStringLiteral("ended")}));

    delegate.events.clear();
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(85, 35));
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("started"), QStringLiteral("ended")}));
    slider.setValue({0.1, 0.1});
    EXPECT_EQ(delegate.events.size(), 2) << "setValue tells nobody";
}

TEST_F(AreaSliderTest, TheMarkerFollowsOnlyTheAxesOfItsDirectionsAndIsNotClamped)
{
    // The expected centre is 10 + 100 * x across and 110 - 100 * y down, so (0.25, 0.75) lies at
    // (35, 35). An axis that is not among the directions stays in the middle, at 60, whatever its
    // value.
    struct Case {
        int directions;
        TavPoint value;
        QPointF centre;
    };
    const Case cases[] = {
        {TLAreaSlider::BothAxes, {0.25, 0.75}, {35, 35}},
        {TLAreaSlider::VerticalOnly, {0.9, 0.75}, {60, 35}},
        {TLAreaSlider::VerticalOnly, {0.1, 0.75}, {60, 35}},
        {TLAreaSlider::HorizontalOnly, {0.25, 0.1}, {35, 60}},
        // Outside the background: (1.5, 0.5) lies 50 points right of the square's right edge.
        {TLAreaSlider::BothAxes, {1.5, 0.5}, {160, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.directions << " " << c.value.x << "," << c.value.y);
        slider.setDirections(c.directions);
        slider.setValue(c.value);
        EXPECT_EQ(markerCentre(), c.centre);
    }
    EXPECT_EQ(slider.handle()->size(), QSize(16, 16));
}

TEST_F(AreaSliderTest, TheDefaultMarkerIsAWhiteRingInsideABlackEdge)
{
    const TavBitmapImage marker = TLAreaSlider::defaultMarkerImage();
    EXPECT_EQ(marker.sizeInPoints(), QSizeF(16, 16));
    // In this format the alpha is stored apart from unmultiplied colours, so both can be read
    // directly.
    const QImage pixels = marker.bitmap().convertToFormat(QImage::Format_ARGB32);
    const double scale = marker.scale();
    // Radii are in points and are scaled to pixels here, so the probes hit the same spots at any
    // image scale.
    const auto probe = [&](double radius) {
        // Straight right of the centre, at 8 + radius points.
        return QColor(pixels.pixel(int(std::floor((8 + radius) * scale)), int(8 * scale)));
    };
    // The limits on lightness are wide, which leaves room for smoothed edges: the ring at 14.5
    // points across need not be pure white, nor the edge at 15.25 pure black.
    EXPECT_GT(probe(6.5).lightness(), 200) << "white ring";
    EXPECT_LT(probe(7.25).lightness(), 60) << "black edge";
    EXPECT_EQ(qAlpha(pixels.pixel(int(8 * scale), int(8 * scale))), 0) << "clear inside";
    EXPECT_EQ(qAlpha(pixels.pixel(0, 0)), 0) << "clear in the corners";
}

}  // namespace
