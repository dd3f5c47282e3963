// The slider: binding, writes through the property set inside a control gesture, the end-of-drag
// notification, following outside changes, and its drawing.

#include "tests/engine/properties/TavPropertiesTestSupport.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/properties/TavCurvature.h"
#include "platform/TavNotificationQObject.h"
#include "platform/TavUndoManager.h"
#include "ui/controls/TLSlider.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace proptest;

namespace {

// Records "TLSliderDidEndDragging" and its object.
struct EndDraggingRecorder {
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::vector<QObject*> objects;
    EndDraggingRecorder()
    {
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(token), [this](const TavNotification& n) { objects.push_back(notification::qObject(n)); }, TLSliderDidEndDragging);
    }
    // The registered lambda holds this recorder's address, so it has to leave the centre before
    // the recorder is gone.
    ~EndDraggingRecorder() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token)); }
};

// A slider 220 wide bound to a 0..100 "size" of a set whose owner records undo in an image. The
// knob's centre travels from x 8 to x 212, so x 110 is 50.
class SliderTest : public ::testing::Test {
protected:
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({64, 64});
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<TavProperties> set;
    std::shared_ptr<TavProperty> size = level(QStringLiteral("Size"));
    QWidget window;
    TLSlider* slider = new TLSlider(&window);
    // One manager serves the whole process, so a gesture left set by an earlier test would show
    // here; SetUp and TearDown both end it.
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();

    void SetUp() override
    {
        owner->addUndo = true;
        set = owner->makeSet();
        set->setImage(image);
        set->addPropertyWithKey(size, QStringLiteral("size"));
        slider->setPropertyName(QStringLiteral("size"));
        slider->setGeometry(0, 0, 220, 20);
        window.resize(240, 40);
        set->configureView(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        manager.controlGestureEnded();
    }
    void TearDown() override { manager.controlGestureEnded(); }
    // Turns a value into the pointer position for it: 50 gives 8 + 102 = 110, and 61.3 gives
    // 133.05, rounded to 133.
    static QPoint at(double value) { return {int(std::lround(8 + value / 100 * 204)), 10}; }
    int undoSteps()
    {
        QCoreApplication::processEvents();
        return image->undoManager()->undoStepCount();
    }
};

}  // namespace

TEST_F(SliderTest, AClickWritesAtThePressAndEndsTheGestureOnRelease)
{
    EndDraggingRecorder ended;
    QTest::mousePress(slider, Qt::LeftButton, {}, at(50));
    EXPECT_FLOAT_EQ(size->value(), 50);
    EXPECT_TRUE(manager.hasControlGestureStarted());
    EXPECT_TRUE(ended.objects.empty());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at(50));
    EXPECT_FLOAT_EQ(size->value(), 50);
    EXPECT_FALSE(manager.hasControlGestureStarted());
    // Comparing the whole list checks two things: one notification came, and its object is the
    // slider.
    EXPECT_EQ(ended.objects, std::vector<QObject*>{slider});
}

TEST_F(SliderTest, ADragWritesEveryMoveAsOneUndoStepAndNothingAtTheRelease)
{
    // Drops steps recorded before the drag, so the count below covers the drag alone.
    image->undoManager()->removeAllActions();
    QTest::mousePress(slider, Qt::LeftButton, {}, at(0));
    // Counting starts after the press, so whatever the press itself wrote is left out: three
    // moves, three changes.
    ValueChangeCounter changes;
    for (const double value : {20.0, 40.0, 61.3}) {
        QTest::mouseMove(slider, at(value));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(changes.count(), 3);
    const float stored = size->value();
    // The knob shows the value as the set rounded it, not the pointer's position.
    EXPECT_DOUBLE_EQ(slider->doubleValue(), size->getValueForCurvatureValue(stored));
    // The pointer is let go at 90, far from the last move at 61.3. The value stays where that move
    // put it.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at(90));
    EXPECT_EQ(changes.count(), 3);
    EXPECT_FLOAT_EQ(size->value(), stored);
    EXPECT_EQ(undoSteps(), 1);
    image->undoManager()->undo();
    EXPECT_FLOAT_EQ(size->value(), 0);
}

TEST_F(SliderTest, AKeyboardStepWritesAndLeavesTheGestureSet)
{
    set->setFloatForKey(50, QStringLiteral("size"));
    // Straight to the slider: an active tool made earlier in the process (the preset manager's)
    // takes the page keys at the application before any widget sees them.
    const auto press = [this](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // QObject::event is public while QWidget overrides it as protected, so the call goes
        // through a QObject pointer; being virtual, it still runs the slider's handling.
        static_cast<QObject*>(slider)->event(&event);
    };
    press(Qt::Key_Right);
    EXPECT_FLOAT_EQ(size->value(), 51);
    // No release follows that would close the gesture, so it stays set until TearDown ends it.
    EXPECT_TRUE(manager.hasControlGestureStarted());
    press(Qt::Key_PageDown);
    EXPECT_FLOAT_EQ(size->value(), 41);
}

TEST_F(SliderTest, FollowsChangesMadeElsewhereWithoutActingAndOnceWhenBoundTwice)
{
    EndDraggingRecorder ended;
    const int registrations = TavNotificationCenter::defaultCenter()->observerCount();
    // Binding the same window a second time must add no observer, or the slider would react twice
    // to one change.
    set->configureView(&window);
    EXPECT_EQ(TavNotificationCenter::defaultCenter()->observerCount(), registrations);

    set->setFloatForKey(75, QStringLiteral("size"));
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 75);
    EXPECT_FALSE(manager.hasControlGestureStarted());
    EXPECT_TRUE(ended.objects.empty());

    // Another property of the same name elsewhere does not move it.
    auto other = TavProperties::properties();
    // Same key and same title but another set: the slider has to tell by the property it is bound
    // to, not by name.
    other->addPropertyWithKey(level(QStringLiteral("Size")), QStringLiteral("size"));
    other->setFloatForKey(10, QStringLiteral("size"));
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 75);

    // The maximum drops below the current 75, so the slider has to follow with its own limit and
    // bring the knob within it.
    size->setMaximumValue(50);
    EXPECT_DOUBLE_EQ(slider->maxValue(), 50);
    EXPECT_LE(slider->doubleValue(), 50);
}

TEST_F(SliderTest, FollowsTheCurvatureBetweenPositionAndValue)
{
    auto curved = TavProperty::property();
    curved->setMaximumValue(100);
    curved->setConversionFactor(1);
    curved->setCurvature(TavCurvature::createWithTypeWithMinWithMax(TavCurvature::BrushSize, 0, 100));
    set->addPropertyWithKey(curved, QStringLiteral("curved"));
    slider->setPropertyName(QStringLiteral("curved"));
    set->configureView(&window);
    // x 110 is position 50 on the straight track; what gets stored is the curve's value there, and
    // the tolerance leaves room for rounding.
    QTest::mouseClick(slider, Qt::LeftButton, {}, at(50));
    // The value is the curvature's for the position clicked; the knob stands at the stored value's position.
    EXPECT_NEAR(curved->value(), curved->getCurvatureValueForValue(50), 0.01);
    EXPECT_DOUBLE_EQ(slider->doubleValue(), curved->getValueForCurvatureValue(curved->value()));
}

TEST_F(SliderTest, AControlImageIsShownAtEveryPosition)
{
    // One plain colour, so that stretching the 8 by 1 picture across the bar can't change what a
    // sampled pixel shows.
    QImage red(8, 1, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    auto hue = level(QStringLiteral("Hue"));
    hue->setControlImage(red);
    set->addPropertyWithKey(hue, QStringLiteral("hue"));
    slider->setPropertyName(QStringLiteral("hue"));
    set->configureView(&window);
    for (const float value : {0.f, 50.f, 100.f}) {
        set->setFloatForKey(value, QStringLiteral("hue"));
        const QImage shown = slider->grab().toImage();
        // Far from the knob on either side, the bar is the image.
        const int x = value < 50 ? 180 : 40;
        // The knob's centre is at 8, 110 and 212 for the three values; sampling at 180 for the
        // first and at 40 for the others keeps clear of it.
        EXPECT_EQ(shown.pixelColor(x, 10), QColor(Qt::red)) << value;
    }
}

TEST(SliderDrawingTest, KnobDiameterAndRimFollowTheControlSize)
{
    for (const auto& [size, diameter] : {std::pair{TLControlSize::Regular, 14}, std::pair{TLControlSize::Small, 10}}) {
        TLSliderCell cell(size);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            // The rectangle is 2 larger than the knob, leaving a rim of 1 on each side: across the
            // middle, 14 light pixels within 16 covered ones, or 10 within 12.
            cell.drawKnob(painter, QRectF(10, 10, diameter + 2, diameter + 2));
        }
        const int row = 10 + (diameter + 2) / 2;
        int light = 0;
        int covered = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, row);
            covered += c.alpha() > 127;
            light += c.alpha() > 127 && c.red() > 128;
        }
        EXPECT_EQ(light, diameter);
        EXPECT_EQ(covered, diameter + 2);
    }
}

TEST(SliderDrawingTest, BarThicknessAndTopRoundedUpAtScaleOne)
{
    for (const auto& [size, thickness] : {std::pair{TLControlSize::Regular, 3}, std::pair{TLControlSize::Small, 2}}) {
        TLSliderCell cell(size);
        // The bar runs from 8 to 192, so 0.3 puts the knob near x 63: x 30 is before it and x 150
        // after it.
        cell.setDoubleValue(0.3);
        QImage image(200, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            cell.drawBarInside(painter, QRectF(8, 0, 184, 20), false, 20, 1);
        }
        // Thickness 3 leaves 17 of 20, halved 8.5, rounded up to 9: rows 9 to 11. Thickness 2
        // gives exactly 9: rows 9 and 10.
        const int top = int(std::ceil((20 - thickness) / 2.0));
        for (const int x : {30, 150}) {
            for (int y = 0; y < 20; ++y) {
                const bool inBar = y >= top && y < top + thickness;
                EXPECT_EQ(image.pixelColor(x, y).alpha() > 127, inBar) << x << "," << y;
            }
        }
        // Light before the knob, dark after it.
        EXPECT_GT(image.pixelColor(30, top).red(), 128);
        EXPECT_LT(image.pixelColor(150, top).red(), 128);
    }
}

TEST(SliderDrawingTest, ABiDirectionalBarIsLightOnlyBetweenTheCentreAndTheKnob)
{
    TLSliderCell cell;
    cell.setBiDirectional(true);
    // Draws the bar afresh for a knob position and reads row 9, which is the bar's top row for
    // both control sizes as measured above.
    const auto lightAt = [&cell](double position, int x) {
        cell.setDoubleValue(position);
        QImage image(200, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            cell.drawBarInside(painter, QRectF(0, 0, 200, 20), false, 20, 1);
        }
        return image.pixelColor(x, 9).red() > 128;
    };
    // The centre is x 100. With the knob on it, the lit stretch has no length, so even 99 and 101
    // stay dark.
    for (const int x : {5, 50, 99, 101, 150, 195}) EXPECT_FALSE(lightAt(0.5, x)) << x;
    // Position 0 lights the left half and leaves 150 dark; position 1 is the mirror image.
    EXPECT_TRUE(lightAt(0, 5));
    EXPECT_TRUE(lightAt(0, 95));
    EXPECT_FALSE(lightAt(0, 150));
    EXPECT_FALSE(lightAt(1, 50));
    EXPECT_TRUE(lightAt(1, 105));
    EXPECT_TRUE(lightAt(1, 195));
}
