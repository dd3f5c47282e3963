// The stepper (steps by the property's own rule, nothing at the end of the range) and the check
// boxes (switch and bit mask), with their faces.

#include "tests/ui/controls/ControlsTestSupport.h"

#include "tests/engine/canvas/CanvasTestDocument.h"
#include "engine/layers/TavCanvasRequests.h"
#include "ui/controls/TLBitmaskCheckBox.h"
#include "ui/controls/TLStepper.h"

using namespace controlstest;

namespace {

class StepperTest : public BoundControlTest {
protected:
    TLStepper* stepper = new TLStepper(&window);
    std::shared_ptr<TavProperty> count;

    void SetUp() override
    {
        BoundControlTest::SetUp();
        stepper->setGeometry(0, 0, 15, 22);
        stepper->setPropertyName(QStringLiteral("count"));
        count = addProperty(QStringLiteral("count"), 0, 10, 0);
        // Set before configureView, because binding copies the property's step into the stepper.
        count->setIncrementStep(1);
        set->configureView(&window);
        showWindow();
    }
    // The arrows' halves: up above the middle, down below it.
    void pressAndRelease(bool up)
    {
        // The stepper is 22 high with its middle at 11, so y 5 hits the up arrow and y 17 the down
        // arrow.
        const QPoint at(7, up ? 5 : 17);
        QTest::mousePress(stepper, Qt::LeftButton, {}, at);
        QTest::mouseRelease(stepper, Qt::LeftButton, {}, at);
    }
};

}  // namespace

TEST_F(StepperTest, TheUpArrowAtTheMaximumWritesNothing)
{
    set->setFloatForKey(10, QStringLiteral("count"));
    proptest::ValueChangeCounter changes;
    pressAndRelease(true);
    EXPECT_FLOAT_EQ(count->value(), 10);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(manager.hasControlGestureStarted());
    // The refused step leaves the stepper working: the next press down goes from 10 to 9.
    pressAndRelease(false);
    EXPECT_FLOAT_EQ(count->value(), 9);
}

TEST_F(StepperTest, AStepFollowsThePropertysRuleWhateverTheStepperIncrement)
{
    count->setIncrementStep(4);
    set->configureView(&window);
    EXPECT_DOUBLE_EQ(stepper->increment(), 4);
    // Makes the widget's own increment disagree with the property's. The press still ends at 4,
    // not 0.1, and the widget's shown value is brought in line with it.
    stepper->setIncrement(0.1);
    pressAndRelease(true);
    EXPECT_FLOAT_EQ(count->value(), 4);
    EXPECT_FLOAT_EQ(stepper->currentValue(), 4);
    EXPECT_DOUBLE_EQ(stepper->doubleValue(), 4);
}

TEST_F(StepperTest, AChangeMadeElsewhereShowsWithoutStepping)
{
    proptest::ValueChangeCounter changes;
    set->setFloatForKey(7, QStringLiteral("count"));
    // One change is the write itself; a second would mean the stepper had written the value back
    // on following it.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FLOAT_EQ(stepper->currentValue(), 7);
    EXPECT_DOUBLE_EQ(stepper->doubleValue(), 7);
    EXPECT_FLOAT_EQ(count->value(), 7);
}

TEST_F(StepperTest, TheHeldArrowsHalfIsLit)
{
    const QImage idle = render(*stepper);
    EXPECT_EQ(idle.pixel(4, 9), qRgb(89, 89, 89));
    QTest::mousePress(stepper, Qt::LeftButton, {}, {7, 5});
    const QImage held = render(*stepper);
    EXPECT_EQ(held.pixel(4, 9), qRgb(230, 230, 230));
    // y 9 is in the upper half and y 16 in the lower, so pressing one arrow must leave the other
    // at its idle grey.
    EXPECT_EQ(held.pixel(4, 16), qRgb(89, 89, 89));
    QTest::mouseRelease(stepper, Qt::LeftButton, {}, {7, 5});
    EXPECT_EQ(render(*stepper).pixel(4, 9), qRgb(89, 89, 89));
}

namespace {

class CheckBoxTest : public BoundControlTest {
protected:
    // Member initializers run before SetUp, so the document is installed before any control is
    // bound.
    std::shared_ptr<CanvasTestDocument> document = CanvasTestDocument::install(std::nullopt);
    std::shared_ptr<int> token = std::make_shared<int>(0);
    int canvasUpdates = 0;

    void SetUp() override
    {
        BoundControlTest::SetUp();
        document->center->addObserverSelectorNameObject(
            TavObjectRef(token), [this](const TavNotification&) { ++canvasUpdates; }, TavCanvasRequests::TavCanvasContentDidChange);
    }
    void TearDown() override
    {
        // The shared controller is process-wide, so it is cleared here lest a later test find this
        // test's document.
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        BoundControlTest::TearDown();
    }
    // The box belongs to the window and starts with a name but no binding: the caller has to run
    // configureView afterwards.
    template<class Box>
    Box* boxFor(const QString& key)
    {
        auto* box = new Box(&window);
        box->setGeometry(0, 0, 22, 22);
        box->setPropertyName(key);
        return box;
    }
};

}  // namespace

TEST_F(CheckBoxTest, ATickWritesOneAClearWritesZeroAndTheCanvasUpdates)
{
    const auto flag = addProperty(QStringLiteral("flag"), 0, 1, 0);
    auto* box = boxFor<TLCheckBox>(QStringLiteral("flag"));
    set->configureView(&window);
    showWindow();
    QTest::mouseClick(box, Qt::LeftButton, {}, {10, 10});
    EXPECT_FLOAT_EQ(flag->value(), 1);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(canvasUpdates, 1);
    QTest::mouseClick(box, Qt::LeftButton, {}, {10, 10});
    EXPECT_FLOAT_EQ(flag->value(), 0);
    EXPECT_EQ(canvasUpdates, 2);
    set->setFloatForKey(1, QStringLiteral("flag"));
    EXPECT_TRUE(box->isChecked());
}

TEST_F(CheckBoxTest, ABitmaskBoxAddsOrRemovesItsBitWhereTheResultIsAllowed)
{
    const auto options = optionList({{"One", 1}, {"Two", 2}, {"Four", 4}, {"High", 128}});
    // The upper limit of 255 lets 128 and 129 fit the property's range, so the last case is
    // refused for another reason than the range.
    const auto mask = addProperty(QStringLiteral("mask"), 0, 255, 0);
    mask->setDataObj(options);
    auto* box = boxFor<TLBitmaskCheckBox>(QStringLiteral("mask"));
    struct Case {
        // A place in the option list, not the option's number: index 2 stands for 4.
        int index;
        float value;
        QList<double> allowed;
        bool shownOn;
        float afterClick;
    };
    const Case cases[] = {
        {2, 5, {1, 5}, true, 1},          // clearing option 4 of 5 leaves 1
        {1, 1, {1, 2, 3}, false, 3},      // ticking option 2 of 1 adds it
        {1, 1, {1, 2}, false, 2},         // 3 not allowed: the option alone
        {1, 1, {1}, false, 1},            // neither allowed: no change
        {1, 1, {}, false, 1},             // no list of allowed values: never changes
        {0, 0, {0, 1, 3, 127}, false, 1}, // the bit alone when the value had none
        {3, 1, {128, 129}, false, 1},     // beyond a signed byte: nothing is written
    };
    showWindow();
    for (const Case& c : cases) {
        set->setFloatForKey(c.value, QStringLiteral("mask"));
        mask->setAvailableValues({});
        box->setIndex(c.index);
        set->configureView(&window);
        EXPECT_EQ(box->isChecked(), c.shownOn) << c.index << " " << c.value;
        // The allowed list is filled after the box's shown state has been checked, so that check
        // rests on the value and the index alone, and the click then meets the list.
        mask->setAvailableValues(c.allowed);
        QTest::mouseClick(box, Qt::LeftButton, {}, {10, 10});
        EXPECT_FLOAT_EQ(mask->value(), c.afterClick) << c.index << " " << c.value;
        // A click that changed nothing shows the property's state again.
        EXPECT_EQ(box->isChecked(), box->stateFromProperty(*mask));
    }
}

TEST_F(CheckBoxTest, AnIndexBeyondTheListReadsNoOption)
{
    const auto options = optionList({{"One", 1}});
    const auto mask = addProperty(QStringLiteral("mask"), 0, 127, 1);
    mask->setDataObj(options);
    TLBitmaskCheckBox box;
    box.setIndex(3);
    // With one option in the list, index 3 finds no item. The calls take the property directly, so
    // the box needs no binding.
    EXPECT_EQ(box.itemFromProperty(*mask), nullptr);
    EXPECT_FALSE(box.stateFromProperty(*mask));
    // Ticking without an option adds no bit: the current value 1 comes back.
    EXPECT_EQ(box.valueFromStateProperty(true, *mask), 1);
}

TEST_F(CheckBoxTest, TheBoxIsAnOutlineOffAndAFilledSquareOnAtHalfOpacityWhenDisabled)
{
    addProperty(QStringLiteral("flag"), 0, 1, 0);
    auto* box = boxFor<TLCheckBox>(QStringLiteral("flag"));
    set->configureView(&window);
    const QImage off = render(*box);
    // 204 at x 3 is the outline and black at (10, 10) the empty inside; when on, the same 204
    // fills the square.
    EXPECT_EQ(off.pixel(3, 10), qRgb(204, 204, 204));
    EXPECT_EQ(off.pixel(10, 10), qRgb(0, 0, 0));
    set->setFloatForKey(1, QStringLiteral("flag"));
    const QImage on = render(*box);
    EXPECT_EQ(on.pixel(5, 15), qRgb(204, 204, 204));
    // The tick, tinted darker grey, right of and below the square's centre.
    int darkest = 255;
    // The tick's edges are blended, so the region's darkest pixel is taken rather than one fixed
    // spot; the square's 204 cannot bring it under 80.
    for (int y = 6; y < 15; ++y)
        for (int x = 6; x < 17; ++x) darkest = std::min(darkest, qRed(on.pixel(x, y)));
    EXPECT_LT(darkest, 80);
    box->setEnabled(false);
    // Half opacity over black: 204 becomes 102, with 1 allowed for rounding.
    EXPECT_NEAR(qRed(render(*box).pixel(5, 15)), 102, 1);
}
