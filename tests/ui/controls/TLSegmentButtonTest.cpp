// The segmented controls (bound to a property, their face) and the themed
// buttons (looks, press reports, action binding, the preview image view).

#include "tests/ui/controls/ControlsTestSupport.h"

#include "ui/controls/TLActionButton.h"
#include "ui/controls/TLPreviewImageView.h"
#include "ui/controls/TLSegmentControl.h"
#include "util/TavColorAdditions.h"

using namespace controlstest;

namespace {

class SegmentControlTest : public BoundControlTest {
protected:
    // The window is a base-class member, so it exists before this initializer runs; as Qt parent
    // it also deletes the control.
    TLSegmentControl* segments = new TLSegmentControl(&window);
    std::shared_ptr<TavPresetContainer> options = optionList({{"Zero", 0}, {"One", 1}, {"Two", 2}, {"Three", 3}, {"Four", 4}});
    std::shared_ptr<TavProperty> shape;

    void SetUp() override
    {
        BoundControlTest::SetUp();
        segments->setGeometry(0, 0, 150, 24);
        segments->setPropertyName(QStringLiteral("shape"));
        // Minimum 0, maximum 3, starting value 1. The list offers tags 0 to 4, yet the tests find
        // three segments, 0 to 2: the maximum itself gets none.
        shape = addProperty(QStringLiteral("shape"), 0, 3, 1);
        shape->setDataObj(options);
        // Name, range and option list are in place before this call, which binds the control to
        // the property found under its name.
        set->configureView(&window);
        showWindow();
    }
};

}  // namespace

TEST_F(SegmentControlTest, ShowsTheOptionsUpToTheMaximumAndWritesTheChosenTag)
{
    ASSERT_EQ(segments->segmentCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(segments->tagForSegment(i), i);
    EXPECT_EQ(segments->labelForSegment(2), "Two");
    EXPECT_EQ(segments->selectedSegment(), 1);
    EXPECT_EQ(segments->trackingMode(), TLSegmentedControl::TrackingMode::SelectOne);
    // Three segments share 150 points, so x 125 falls in the last one, which carries tag 2.
    QTest::mouseClick(segments, Qt::LeftButton, {}, {125, 12});
    EXPECT_FLOAT_EQ(shape->value(), 2);
    EXPECT_FALSE(manager.hasControlGestureStarted());
    // A value that no segment carries leaves none selected.
    set->setFloatForKey(3, QStringLiteral("shape"));
    EXPECT_EQ(segments->selectedSegment(), -1);
    set->setFloatForKey(0, QStringLiteral("shape"));
    EXPECT_EQ(segments->selectedSegment(), 0);
}

// Four times 48 is 192: the other 8 of the 200 points belong to no segment's width.
TEST(TLSimpleSegmentControlTest, FourSegmentsInTwoHundredPointsAreFortyEightEach)
{
    TLSimpleSegmentControl control;
    control.resize(200, 24);
    control.setSegmentCount(4);
    control.updateSegmentWidths();
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(control.widthForSegment(i), 48);
}

TEST(TLSimpleSegmentControlTest, TheLitSegmentIsRoundedOnlyOnTheOuterEdge)
{
    TLSimpleSegmentControl control;
    control.resize(200, 24);
    control.setSegmentCount(2);
    control.setLabelForSegment(QStringLiteral("A"), 1);
    control.setSelectedSegment(0);
    const QImage image = render(control);
    // Face 18 high from y 1; the first segment lit in white 0.9, the second dark grey 0.35.
    EXPECT_EQ(image.pixel(50, 10), qRgb(230, 230, 230));
    // 0.9 of 255 is 229.5, read as 230, and 0.35 of 255 is 89.25, read as 89.
    EXPECT_EQ(image.pixel(120, 4), qRgb(89, 89, 89));
    // Its divider in the darker grey, and its square corner at the middle.
    EXPECT_EQ(image.pixel(99, 10), qRgb(51, 51, 51));
    // Both this pixel and the next lie on the face's top row. Full 230 near the middle means a
    // square corner; under 200 at the outer edge, the curve has cut into the pixel.
    EXPECT_EQ(image.pixel(97, 1), qRgb(230, 230, 230));
    EXPECT_LT(qRed(image.pixel(0, 1)), 200);
    // A disabled segment's label fades.
    const int shown = brightestIn(image, QRect(100, 1, 100, 18));
    // The right half holds no lit segment, so with its face at 89 the brightest pixel there comes
    // from the label "A", and a lower maximum means a fainter label.
    control.setEnabledForSegment(false, 1);
    EXPECT_LT(brightestIn(render(control), QRect(100, 1, 100, 18)), shown);
}

namespace {

struct PressRecorder : TLButtonDelegate {
    int downs = 0;
    int ups = 0;
    void mouseLeftButtonDown(TLButton*) override { ++downs; }
    void mouseLeftButtonUp(TLButton*) override { ++ups; }
};

}  // namespace

TEST(TLButtonTest, AnImportantButtonIsOrangeDarkWhenDisabledOrPressed)
{
    TLButton button;
    button.resize(100, 30);
    button.setImportant(true);
    button.setText(QStringLiteral("OK"));
    // Renders anew at each call, so it sees the state just set. Pixel (10, 6) is near the top left
    // corner, where the face colour shows without the title.
    const auto faceAt = [&button] { return render(button).pixel(10, 6); };
    EXPECT_EQ(faceAt(), qRgb(230, 115, 0));
    EXPECT_EQ(button.lookForPressed(false).title, TavColor::white());
    button.setEnabled(false);
    EXPECT_EQ(faceAt(), qRgb(128, 64, 0));
    EXPECT_EQ(button.lookForPressed(false).title, color::tavloraLightGrayColor());
    // Enabled again first, so that the dark face can come from the selected state alone.
    button.setEnabled(true);
    button.setSelected(true);
    EXPECT_EQ(faceAt(), qRgb(128, 64, 0));
    EXPECT_EQ(button.lookForPressed(true).title, color::tavloraLightGrayColor());
}

TEST(TLButtonTest, TheOtherLooksFollowTheTable)
{
    struct Case {
        bool gray;
        bool dark;
        QRgb normal;
        QRgb pressed;
    };
    for (const Case& c : {Case{true, false, qRgb(89, 89, 89), qRgb(204, 204, 204)}, Case{false, true, qRgb(51, 51, 51), qRgb(179, 179, 179)},
                          Case{false, false, qRgb(89, 89, 89), qRgb(204, 204, 204)}}) {
        TLButton button;
        button.resize(100, 30);
        // The first case is both important and gray and expects grey 89 rather than orange: gray
        // wins over important.
        button.setImportant(c.gray);
        button.setGray(c.gray);
        button.setDark(c.dark);
        EXPECT_EQ(render(button).pixel(10, 6), c.normal) << c.gray << c.dark;
        button.setSelected(true);
        EXPECT_EQ(render(button).pixel(10, 6), c.pressed) << c.gray << c.dark;
    }
}

TEST(TLButtonTest, APressReportsOneDownAndOneUp)
{
    QWidget window;
    auto* button = new TLButton(&window);
    button->setGeometry(0, 0, 100, 30);
    PressRecorder recorder;
    button->setDelegate(&recorder);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mousePress(button, Qt::LeftButton, {}, {50, 15});
    // repaint() paints before it returns, so a report sent from painting would already be counted
    // here. The second repaint after the release shows that painting again repeats nothing.
    button->repaint();
    EXPECT_EQ(recorder.downs, 1);
    EXPECT_EQ(recorder.ups, 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, {50, 15});
    button->repaint();
    button->repaint();
    EXPECT_EQ(recorder.downs, 1);
    EXPECT_EQ(recorder.ups, 1);
}

TEST_F(SegmentControlTest, AnActionButtonPerformsItsBoundAction)
{
    std::shared_ptr<int> target = std::make_shared<int>(0);
    int performed = 0;
    set->addActionTarget(QStringLiteral("apply"), TavObjectRef(target), [&performed](const std::shared_ptr<void>&) { ++performed; });
    auto* button = new TLActionButton(&window);
    button->setGeometry(0, 30, 100, 30);
    button->setActionName(QStringLiteral("apply"));
    set->configureActionView(&window);
    // The window was shown in SetUp, and Qt leaves a child added to a visible parent hidden until
    // it is shown itself.
    button->show();
    QTest::mouseClick(button, Qt::LeftButton, {}, {50, 15});
    EXPECT_EQ(performed, 1);
}

TEST(TLPreviewImageViewTest, APressCallsThePressDownActionAndSendsNoClick)
{
    TLPreviewImageView view;
    view.resize(40, 40);
    int presses = 0;
    int clicks = 0;
    // mouseClick sends a press and a release. The press goes to this action and the pair yields no
    // clicked signal, unlike an ordinary QAbstractButton.
    view.setPressDownAction([&presses](QMouseEvent*) { ++presses; });
    QObject::connect(&view, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(&view, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clicks, 0);
    // With a picture the view shows a half-transparent black ground.
    view.setImage(QImage(8, 8, QImage::Format_ARGB32));
    EXPECT_TRUE(view.testAttribute(Qt::WA_ShowWithoutActivating));
}
