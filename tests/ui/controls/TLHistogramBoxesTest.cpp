// The vertical line control and the two histogram boxes of the levels and curves windows.

#include "tests/ui/controls/ControlsTestSupport.h"
#include "tests/ui/controls/CurveControlsTestSupport.h"

#include "ui/controls/TLCurveEditorView.h"
#include "ui/controls/TLCurveWithHistogramBox.h"
#include "ui/controls/TLHistogramBox.h"
#include "ui/controls/TLStretchedImageView.h"
#include "ui/controls/TLTransparentBackgroundColorView.h"
#include "ui/controls/TLVerticalLineControl.h"

#include <gtest/gtest.h>

namespace {

// Fixture for a bare line control beside a second property of the same range, so tests can show
// that the control follows its own property and not its neighbour.
class VerticalLineTest : public controlstest::BoundControlTest {
protected:
    TLVerticalLineControl* line = new TLVerticalLineControl(&window);
    std::shared_ptr<TavProperty> level = addProperty(QStringLiteral("level"), 0, 255, 0);
    std::shared_ptr<TavProperty> other = addProperty(QStringLiteral("other"), 0, 255, 0);

    void SetUp() override
    {
        BoundControlTest::SetUp();
        line->setGeometry(0, 0, 201, 40);
        line->setPropertyName(QStringLiteral("level"));
        set->configureView(&window);
    }
    int lineX() const { return line->lineView()->x(); }
};

TEST_F(VerticalLineTest, TheLineFollowsItsPropertyFromZeroToTheLastPoint)
{
    ASSERT_NE(line->lineView(), nullptr);
    EXPECT_EQ(line->lineView()->geometry(), QRect(0, 0, 1, 40));
    const std::pair<float, int> cases[] = {{255, 200}, {127.5f, 100}, {0, 0}};
    for (const auto& [value, x] : cases) {
        set->setFloatForKey(value, QStringLiteral("level"));
        EXPECT_EQ(lineX(), x) << value;
    }
    set->setFloatForKey(255, QStringLiteral("level"));
    // The line stands at 200 for its own 255; had the control followed the other property, 51
    // would have moved it to 40.
    set->setFloatForKey(51, QStringLiteral("other"));
    EXPECT_EQ(lineX(), 200);
}

TEST_F(VerticalLineTest, BindingAgainLeavesOneDashedLine)
{
    set->setFloatForKey(127.5f, QStringLiteral("level"));
    // SetUp() has already bound the window once, so this second pass must reuse the existing line
    // view instead of adding another child.
    set->configureView(&window);
    EXPECT_EQ(line->findChildren<TLTransparentBackgroundColorView*>().size(), 1);
    EXPECT_EQ(lineX(), 100);

    // White and nothing in 2-point runs, over black.
    const QImage image = controlstest::render(*line);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(image.pixelColor(100, y), y % 4 < 2 ? QColor(Qt::white) : QColor(Qt::black)) << y;
    // These two areas are the columns 0 to 99 and 101 to 200, so together they show that column
    // 100 alone is painted.
    EXPECT_EQ(controlstest::brightestIn(image, {0, 0, 100, 40}), 0);
    EXPECT_EQ(controlstest::brightestIn(image, {101, 0, 100, 40}), 0);
}

// A picture of two columns, black then white.
TavBitmapImage twoColumns()
{
    QImage bitmap(2, 1, QImage::Format_RGBA8888);
    bitmap.setPixelColor(0, 0, Qt::black);
    bitmap.setPixelColor(1, 0, Qt::white);
    return TavBitmapImage(bitmap);
}

TEST_F(VerticalLineTest, AHistogramBoxStretchesItsPictureUnderTwoMarkerLines)
{
    // The box is a child of the window, which deletes it and through which both of its lines are
    // bound below.
    auto* box = new TLHistogramBox(QRect(0, 100, 300, 130), &window);
    box->setPropertyName(QStringLiteral("level"));
    box->setProperty2Name(QStringLiteral("other"));
    set->setFloatForKey(255, QStringLiteral("other"));
    set->configureView(&window);
    box->setHistogramImage(twoColumns());

    EXPECT_EQ(box->histogramImageView()->geometry(), QRect(20, 0, 260, 130));
    EXPECT_EQ(box->verticalLine1Control()->property(), level);
    EXPECT_EQ(box->verticalLine2Control()->property(), other);
    EXPECT_EQ(box->verticalLine2Control()->lineView()->x(), 259);

    // Each column of the picture fills half the view, sharp-edged; the lines lie on top.
    const QImage image = curvetest::renderOverGrey(*box);
    EXPECT_EQ(image.pixelColor(10, 60), curvetest::kGround);
    EXPECT_EQ(image.pixelColor(20 + 129, 60), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(20 + 130, 60), QColor(Qt::white));
    // The first property is 0, so its line covers the view's first column, box x = 20. Row 0 falls
    // in a white dash and row 2 in a gap, where the black column shows through; x = 21 is already
    // beside the line.
    EXPECT_EQ(image.pixelColor(20, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(21, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(20, 2), QColor(Qt::black));

    // A wider box keeps its side margins, and the lines keep their places in the width.
    window.resize(400, 300);
    // Qt holds back the resize event of a hidden widget until it is shown, so the window is shown
    // first and the new layout can be checked straight after the resize.
    showWindow();
    box->resize(400, 130);
    EXPECT_EQ(box->histogramImageView()->geometry(), QRect(20, 0, 360, 130));
    EXPECT_EQ(box->verticalLine2Control()->lineView()->x(), 359);
}

class CurveBoxTest : public ::testing::Test {
protected:
    std::shared_ptr<curvetest::CurvesOwner> owner = curvetest::makeCurvesOwner();
    QWidget window;
    TLCurveWithHistogramBox* box = new TLCurveWithHistogramBox(QRect(0, 0, 300, 130), &window);

    void SetUp() override
    {
        box->setPropertyName(curvetest::kCurvesSlot);
        owner->set->configureObjectView(&window);
    }
};

TEST_F(CurveBoxTest, TheMarginPutsTheHistogramExactlyUnderThePlot)
{
    // The margin insets the picture view but not the editor, which still fills the box and insets
    // only its plot. As the editor starts at (0, 0), both rectangles share the box's coordinates
    // and can be compared: 300 - 2 * 10 = 280 by 130 - 2 * 10 = 110.
    box->setMargin(10);
    EXPECT_EQ(box->histogramImageView()->geometry(), QRect(10, 10, 280, 110));
    EXPECT_EQ(box->curveEditorView()->geometry(), QRect(0, 0, 300, 130));
    EXPECT_EQ(box->curveEditorView()->plotRect(), TavRect(10, 10, 280, 110));
}

TEST_F(CurveBoxTest, AChannelShowsItsPictureAndEditsItsCurve)
{
    QList<TavBitmapImage> images;
    for (int channel = 0; channel < 5; ++channel) {
        QImage bitmap(4, 4, QImage::Format_RGBA8888);
        bitmap.fill(QColor(channel * 50, 0, 0));
        images.append(TavBitmapImage(bitmap));
    }
    box->setHistogramImages(images);
    // Channel numbers run one ahead of list positions here: channel 2 picks images[1] and
    // curves()[1].
    box->setActiveChannel(2);
    EXPECT_TRUE(box->histogramImageView()->image().isSameImage(images[1]));
    EXPECT_EQ(owner->curves->activeCurveIndex(), 1);
    EXPECT_EQ(box->curveEditorView()->activeCurve(), owner->curves->curves()[1]);
    // The value -1 stands for no indicator, while an editor used by itself starts at 0 and draws a
    // bar.
    EXPECT_EQ(box->curveEditorView()->indicatorValue(), -1);
}

}  // namespace
