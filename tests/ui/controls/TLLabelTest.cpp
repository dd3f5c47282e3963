// Captions and drag labels: the label's drawing rectangles and colour, the simple drag label's
// drag table and cursor, and dragging a bound drag label.

#include "tests/ui/controls/ControlsTestSupport.h"

#include "engine/properties/TavCurvature.h"
#include "ui/controls/TLDragLabel.h"
#include "ui/controls/TLSimpleDragLabel.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>

using namespace controlstest;

// A bold label ignores the height of its bounds: 18 for the regular size and 16 for the small one,
// with x and width left alone. In bounds 30 high a centred regular rectangle would start at y (30
// - 18) / 2 = 6 and a small one at 7; both start at 4, so the lift is 2 for regular and 3 for
// small. A label that isn't bold gets the bounds back unchanged.
TEST(TLLabelTest, ABoldLabelDrawsInAFixedHeightLiftedFromTheCentre)
{
    struct Case {
        TLControlSize size;
        bool bold;
        QRectF expected;
    };
    const QRectF bounds(5, 0, 100, 30);
    for (const Case& c : {Case{TLControlSize::Regular, true, {5, 4, 100, 18}}, Case{TLControlSize::Small, true, {5, 4, 100, 16}},
                          Case{TLControlSize::Regular, false, bounds}}) {
        TLLabel label(nullptr, c.size);
        label.setBold(c.bold);
        EXPECT_EQ(label.drawingRectForBounds(bounds), c.expected) << c.bold;
    }
}

// No mode is set before the first check, so clipping is what a new label starts with. It swaps the
// bounds' width for 9999, wide enough that the text lays out on one line, while the bold rule
// still gives y 4 and height 18.
TEST(TLLabelTest, AnAttributedStringWithClippingNeverWraps)
{
    TLLabel label;
    label.setBold(true);
    label.setAttrString(TavAttributedString(QStringLiteral("a caption longer than its label")));
    const QRectF bounds(0, 0, 40, 30);
    EXPECT_EQ(label.attributedStringRectForBounds(bounds), QRectF(0, 4, 9999, 18));
    // Word wrapping needs the real width to break lines at, so the 40 of the bounds comes back.
    // The vertical placement doesn't depend on the mode.
    label.setLineBreakMode(TLLabel::LineBreakMode::WordWrapping);
    EXPECT_EQ(label.attributedStringRectForBounds(bounds), QRectF(0, 4, 40, 18));
}

TEST(TLLabelTest, TextIsLightGreyAndFadesWhenDisabled)
{
    TLLabel label;
    label.resize(60, 20);
    // The brightest pixel shows the full text colour only where a stroke covers a whole pixel,
    // hence the broad letters.
    label.setStringValue(QStringLiteral("MMMM"));
    const TLTextAttributes attributes = label.attributedTitleWithColor(Qt::white);
    EXPECT_EQ(attributes.font.weight(), QFont::Normal);
    EXPECT_DOUBLE_EQ(attributes.baselineOffset, -1);
    // White at 0.8 is 255 * 0.8 = 204. Disabling multiplies that by 0.3, so the second rendering
    // peaks near 61.
    const int enabled = brightestIn(render(label), label.rect());
    EXPECT_NEAR(enabled, 204, 2);  // white 0.8
    label.setEnabled(false);
    EXPECT_NEAR(brightestIn(render(label), label.rect()), 204 * 0.3, 3);
}

// A caption of a fixed width shows a long text whole in a smaller font, down to a legible size.
TEST(TLLabelTest, AShrinkingCaptionFitsItsTextToItsWidth)
{
    TLLabel caption(nullptr, TLControlSize::Small);
    caption.setAlignment(Qt::AlignRight);
    caption.setShrinksToFit(true);
    // Taken before any text is set, so this is the unshrunk font that the later checks compare
    // with.
    const QFont regular = caption.attributedTitleWithColor({}).font;
    const QString longCaption = QStringLiteral("Offset Preview");
    // A caption four fifths as wide as the text needs in the regular font.
    const int width = int(QFontMetricsF(regular).horizontalAdvance(longCaption) * 0.8);
    // At 0.8 of the needed width a font of about 0.8 of the regular size fits, which is above the
    // 0.6 floor, so here shrinking can succeed completely.
    caption.resize(width, 16);
    // Asks for the font and the text at each call, because both change with every new string.
    const auto advance = [&caption] { return QFontMetricsF(caption.textFont()).horizontalAdvance(caption.stringValue()); };

    // A text that already fits must leave the font equal to the regular one; shrinking never
    // starts from a changed size.
    caption.setStringValue(QStringLiteral("Size"));
    EXPECT_EQ(caption.textFont(), regular);
    caption.setStringValue(longCaption);
    EXPECT_LE(advance(), width);
    EXPECT_LT(caption.textFont().pointSizeF(), regular.pointSizeF());
    // A text that would need an illegible size keeps the smallest one and is cut.
    caption.setStringValue(longCaption.repeated(3));
    // Three copies would need about 0.8 / 3 = 0.27 of the regular size. The floor of 0.6 wins, and
    // the text stays wider than the label.
    EXPECT_DOUBLE_EQ(caption.textFont().pointSizeF(), regular.pointSizeF() * 0.6);

    // With shrinking off the long text gets the regular font again, though it doesn't fit: nothing
    // of the reduced size is carried over.
    caption.setShrinksToFit(false);
    caption.setStringValue(longCaption);
    EXPECT_EQ(caption.textFont(), regular);
}

// A label in a row of a layout takes the width of the text it is given later.
TEST(TLLabelTest, ALaidOutLabelGrowsToItsNewText)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* label = new TLLabel(&row, TLControlSize::Small);
    layout->addWidget(label);
    // The stretch takes the spare width of the row. Without it the label would fill all 400 points
    // whatever its text, and the width checks below would prove nothing.
    layout->addStretch(1);
    row.resize(400, 20);
    row.show();
    layout->activate();
    label->setStringValue(QStringLiteral("4000 x 3000px @ 72 ppi"));
    // Activating again applies the new size hint at once. The label has to report its changed hint
    // when the text is set, or the layout would keep the width it gave the empty label.
    layout->activate();
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GT(label->width(), 100);
}

TEST(TLSimpleDragLabelTest, TheDragTableMapsThreeSegmentsBothWays)
{
    TLSimpleDragLabel label;
    struct Case {
        double position;
        double value;
    };
    for (const Case& c : {Case{0, 0}, Case{0.25, 0.48}, Case{0.5, 0.96}, Case{0.75, 3.84}, Case{1, 192}}) {
        EXPECT_NEAR(label.getCurvatureValueForValue(c.position), c.value, 1e-5) << c.position;
        EXPECT_NEAR(label.getValueForCurvatureValue(c.value), c.position, 1e-5) << c.value;
    }
    // Beyond the table a value is its own position, for the owner to clamp.
    EXPECT_DOUBLE_EQ(label.getValueForCurvatureValue(200), 200);
    // The same rule holds the other way: position 1.5 is past the table's end at 1 and comes back
    // as it is, not as 192.
    EXPECT_DOUBLE_EQ(label.getCurvatureValueForValue(1.5), 1.5);
    // A shared bound belongs to the earlier segment: 0.5 maps through the first one.
    const TLSimpleDragLabel::Segment first{{0, 0.5}, {0, 0.96}};
    // The first pair of the segment holds positions and the second holds values, so its upper
    // bound 0.5 gives its upper value 0.96.
    EXPECT_DOUBLE_EQ(TLSimpleDragLabel::getValueWithCurvatureRangeWithValue(first, 0.5), 0.96);
}

TEST(TLSimpleDragLabelTest, TheTableFollowsTheAreasAtTheNextPressAndTheDelegateHearsTheMouse)
{
    // Notes the calls in order, so that one comparison checks both that each arrived and when.
    struct Recorder : SimpleDragLabelDelegate {
        QStringList calls;
        void mouseDidDownLabelWithEvent(QMouseEvent*) override { calls << "down"; }
        void mouseDidDraggedLabel(QMouseEvent*) override { calls << "drag"; }
        void mouseDidUpLabelWithEvent(QMouseEvent*) override { calls << "up"; }
    } recorder;
    QWidget window;
    auto* label = new TLSimpleDragLabel(&window);
    label->setGeometry(0, 0, 100, 20);
    label->setLabelDelegate(&recorder);
    label->setMaxValueThirdArea(400);
    // The new maximum is only stored so far: position 1 still maps to the old end of 192. The
    // press below rebuilds the table, so a table can't change in the middle of a drag through this
    // setter.
    EXPECT_NEAR(label->getCurvatureValueForValue(1), 192, 1e-4);
    QTest::mousePress(label, Qt::LeftButton, {}, {10, 10});
    EXPECT_NEAR(label->getCurvatureValueForValue(1), 400, 1e-4);
    QTest::mouseMove(label, {30, 10});
    EXPECT_EQ(label->cursor().shape(), Qt::SizeHorCursor);
    // The label is 100 wide, so this release falls outside it. It must still end the drag, tell
    // the delegate and put the arrow back.
    QTest::mouseRelease(label, Qt::LeftButton, {}, {150, 10});
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(recorder.calls, QStringList({"down", "drag", "up"}));
}

namespace {

struct DragRecorder : TLDragLabelDelegate {
    QStringList calls;
    void dragLabelDidStartDragging(TLDragLabel*) override { calls << "start"; }
    void dragLabelValueChanged(TLDragLabel*) override { calls << "changed"; }
    void dragLabelDidEndDragging(TLDragLabel*) override { calls << "end"; }
};

// Drags a label through the real binding. A test calls bind, which makes the property and shows
// the window, then dragBy, and sends the release itself where it matters; until then the gesture
// is open and the value can be read in the middle of the drag.
class DragLabelTest : public BoundControlTest {
protected:
    TLDragLabel* label = new TLDragLabel(&window);

    void SetUp() override
    {
        BoundControlTest::SetUp();
        label->setGeometry(0, 0, 100, 20);
        // The name has to be set before bind runs, since configureView matches the label to its
        // property by it.
        label->setPropertyName(QStringLiteral("value"));
    }
    void bind(float minimum, float maximum, float value, bool curved = false, bool looping = false)
    {
        const auto property = addProperty(QStringLiteral("value"), minimum, maximum, value);
        property->setPxUnitDecimalPlaces(3);
        property->setOtherUnitsDecimalPlaces(3);
        if (curved) property->setCurvature(TavCurvature::createWithTypeWithMinWithMax(TavCurvature::BrushSize, minimum, maximum));
        property->setAllowLooping(looping);
        set->configureView(&window);
        showWindow();
    }
    // Reads the property behind the label, so it is for tests that have called bind.
    float value() const { return label->boundProperty()->value(); }
    // Presses at x 10 and drags by each offset in turn, without releasing.
    void dragBy(std::initializer_list<int> offsets)
    {
        QTest::mousePress(label, Qt::LeftButton, {}, {10, 10});
        // Offsets count from the press at x 10, not from the previous move: {25, 30} moves to x 35
        // and then x 40.
        for (int offset : offsets) QTest::mouseMove(label, {10 + offset, 10});
    }
};

}  // namespace

TEST_F(DragLabelTest, TheWholeRangeTakesTwoHundredPointsOrFiveHundredWithCurvature)
{
    bind(0, 100, 20);
    EXPECT_FLOAT_EQ(label->maxDragArea(), 200);
    dragBy({100});
    // The range of 100 spread over 200 points is 0.5 a point, so 100 points add 50 to the starting
    // 20.
    EXPECT_FLOAT_EQ(value(), 70);
    EXPECT_TRUE(manager.hasControlGestureStarted());
    QTest::mouseRelease(label, Qt::LeftButton, {}, {110, 10});
    EXPECT_FALSE(manager.hasControlGestureStarted());
    EXPECT_FLOAT_EQ(value(), 70);
}

TEST_F(DragLabelTest, WithCurvatureADragMovesTheCurvaturePosition)
{
    bind(0, 100, 20, true);
    const auto property = label->boundProperty();
    // Read before the drag, since the drag changes the value it is computed from.
    const double start = property->getValueForCurvatureValue(20);
    EXPECT_FLOAT_EQ(label->maxDragArea(), 500);
    dragBy({100});
    // The drag is linear in curvature position, not in value: 100 of 500 points is a fifth of the
    // range of 100, so the position moves by 20 while the value moves by whatever the curve gives.
    EXPECT_NEAR(property->getValueForCurvatureValue(value()), start + 20, 0.1);
}

TEST_F(DragLabelTest, ARangeAcrossZeroTakesHalfTheSpanAndTheLeftEndGivesTheMinimum)
{
    bind(-100, 100, 0);
    EXPECT_FLOAT_EQ(label->minDragArea(), -100);
    EXPECT_FLOAT_EQ(label->maxDragArea(), 100);
    dragBy({50});
    // Here 100 points cover the range of 200, which is 2 a point, so 50 points from 0 already
    // reach the maximum.
    EXPECT_FLOAT_EQ(value(), 100);
    // 70 points left of the press would give -140; the value stops at the minimum.
    QTest::mouseMove(label, {10 - 70, 10});
    EXPECT_FLOAT_EQ(value(), -100);
}

TEST_F(DragLabelTest, ALoopingAngleGoesOnFromTheOtherEnd)
{
    bind(-180, 180, 90, false, true);
    // From 90 (drag position 75 of 100): 25 points reach 180, and past it the drag re-anchors.
    dragBy({25, 30});
    // At offset 30 the value still shows the end it reached, but the drag now counts from this
    // pointer position and from the other end.
    EXPECT_FLOAT_EQ(value(), 180);
    QTest::mouseMove(label, {10 + 40, 10});
    // Offset 40 is 10 points past the new anchor at 30. Ten of 100 points is a tenth of the turn
    // of 360, so the value is -180 + 36 = -144.
    EXPECT_FLOAT_EQ(value(), -180 + 360 * 0.1);
}

TEST_F(DragLabelTest, AMaximumChangedWhileIdleChangesTheNextDragsSpeed)
{
    bind(0, 100, 0);
    label->boundProperty()->setMaximumValue(400);
    // The label follows the property's new maximum without being bound again. The range of 400
    // over 200 points is 2 a point, so 100 points give 200.
    EXPECT_DOUBLE_EQ(label->maxValue(), 400);
    dragBy({100});
    EXPECT_FLOAT_EQ(value(), 200);
}

TEST_F(DragLabelTest, TheCursorFollowsEnabledStateAndTheRelease)
{
    bind(0, 100, 0);
    QEnterEvent enter({5, 5}, {5, 5}, {5, 5});
    QCoreApplication::sendEvent(label, &enter);
    EXPECT_EQ(label->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(label->cursor().hotSpot(), QPoint(8, 2));
    dragBy({10});
    // Released at x 20, still over the label, so the drag cursor stays. The next release, at x
    // 210, is outside and brings the arrow.
    QTest::mouseRelease(label, Qt::LeftButton, {}, {20, 10});
    EXPECT_EQ(label->cursor().shape(), Qt::BitmapCursor);
    dragBy({200});
    QTest::mouseRelease(label, Qt::LeftButton, {}, {210, 10});
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);

    label->setEnabled(false);
    // The drags above moved the value, so it is noted here and not assumed to be 0.
    const float before = value();
    QCoreApplication::sendEvent(label, &enter);
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
    dragBy({50});
    EXPECT_FLOAT_EQ(value(), before);
    EXPECT_FALSE(manager.hasControlGestureStarted());
}

TEST_F(DragLabelTest, AnUnboundLabelStillBracketsTheDragAndInformsItsDelegate)
{
    // Shows the window without calling bind, so the label has a property name but no property.
    showWindow();
    DragRecorder recorder;
    label->setDragDelegate(&recorder);
    dragBy({30});
    EXPECT_TRUE(manager.hasControlGestureStarted());
    QTest::mouseRelease(label, Qt::LeftButton, {}, {40, 10});
    EXPECT_FALSE(manager.hasControlGestureStarted());
    // Both changes come between start and end, for one press, one move and one release.
    EXPECT_EQ(recorder.calls, QStringList({"start", "changed", "changed", "end"}));
}
