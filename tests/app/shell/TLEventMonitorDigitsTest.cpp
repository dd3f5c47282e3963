// The application's key monitor on a shown document: the digit keys set the brush's opacity (with
// Shift its flow), or the last selected layer's opacity for a tool without a brush, a quick second
// digit adding a decimal; keys with other modifiers and keys typed into a field pass unchanged;
// every key and modifier change reaches the processing manager first.

#include "tests/app/shell/MainWindowFixture.h"

#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavMerger.h"
#include "platform/TavModifierFlags.h"
#include "ui/controls/TLEventMonitor.h"

#include <QLineEdit>

namespace {

class EventMonitorDigitsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        settle();
        monitor().finishPressTimer();
    }
    void TearDown() override
    {
        monitor().removeTextFieldEventMonitor();
        monitor().finishPressTimer();
        MainWindowTest::TearDown();
    }
    static TLEventMonitor& monitor() { return TLEventMonitor::sharedInstance(); }
    static std::shared_ptr<TavToolsPresetContainer> tools() { return TavPresetManager::sharedInstance().toolsContainer(); }
    std::shared_ptr<TavProperties> brush() const
    {
        const auto tool = std::dynamic_pointer_cast<TavTool>(tools()->activeTool());
        return tool && tool->needsBrush() && tool->brushItem() ? tool->brushItem()->properties() : nullptr;
    }
    std::shared_ptr<TavProperties> layer() const { return controller->activeImage()->layers().lastSelectedLayer()->properties(); }
    // A key as the application receives it: a digit's key, or with Shift its character.
    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}, quint32 scanCode = 0)
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
        const bool consumed = monitor().monitorApplicationEvent(&down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
        monitor().monitorApplicationEvent(&up);
        return consumed;
    }
    bool digit(int value) { return press(Qt::Key_0 + value, Qt::NoModifier, QString::number(value)); }
    bool shiftedDigit(int value) { return press(Qt::Key_unknown, Qt::ShiftModifier, TLEventMonitor::kShiftedDigits.mid(value, 1)); }
};

TEST_F(EventMonitorDigitsTest, DigitsSetTheBrushOpacityAndShiftedDigitsItsFlow)
{
    ASSERT_TRUE(brush());
    EXPECT_TRUE(digit(5));
    EXPECT_FLOAT_EQ(brush()->floatForKey("opacity"), 0.5f);
    tick(0.5);
    EXPECT_TRUE(shiftedDigit(5));
    EXPECT_FLOAT_EQ(brush()->floatForKey("flow"), 0.5f);
    tick(0.5);
    // The key's place on the digit row counts whatever character the layout gives it.
    EXPECT_TRUE(press(Qt::Key_unknown, Qt::ShiftModifier, QStringLiteral("\u00a7"), 16));
    EXPECT_FLOAT_EQ(brush()->floatForKey("flow"), 0.7f);
    tick(0.5);
    EXPECT_TRUE(digit(0));
    EXPECT_FLOAT_EQ(brush()->floatForKey("opacity"), 1.0f);
}

TEST_F(EventMonitorDigitsTest, AQuickSecondDigitAddsADecimal)
{
    ASSERT_TRUE(brush());
    struct Step {
        int digit;
        double pauseBefore;
        float opacity;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"2 then 5 quickly", {{2, 0, 0.2f}, {5, 0.1, 0.25f}}},
        {"2 then 5 slowly", {{2, 0, 0.2f}, {5, 0.5, 0.5f}}},
        {"3, 5, 7 quickly", {{3, 0, 0.3f}, {5, 0.1, 0.35f}, {7, 0.1, 0.57f}}},
        // Down to nothing, which the brush's opacity holds at its least.
        {"0 then 5 quickly", {{0, 0, 1.0f}, {5, 0.1, 0.01f}}},
        {"1 then 0 quickly", {{1, 0, 0.1f}, {0, 0.1, 0.1f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tick(0.5);
        for (const Step& step : c.steps) {
            if (step.pauseBefore > 0) tick(step.pauseBefore);
            EXPECT_TRUE(digit(step.digit));
            EXPECT_NEAR(brush()->floatForKey("opacity"), step.opacity, 1e-6);
        }
    }
    tick(0.5);
    shiftedDigit(2);
    tick(0.1);
    shiftedDigit(5);
    EXPECT_NEAR(brush()->floatForKey("flow"), 0.25, 1e-6);
}

TEST_F(EventMonitorDigitsTest, WithoutABrushShiftedDigitsSetTheLayerOpacity)
{
    tools()->setActiveToolWithClass(QStringLiteral("TavMoveTool"));
    ASSERT_FALSE(brush());
    EXPECT_TRUE(shiftedDigit(5));
    EXPECT_FLOAT_EQ(layer()->floatForKey("opacity"), 0.5f);
}

TEST_F(EventMonitorDigitsTest, OtherModifiersAndTextReachTheirReceiversUnchanged)
{
    ASSERT_TRUE(brush());
    brush()->setFloatForKey(0.8f, "opacity");
    EXPECT_FALSE(press(Qt::Key_1, Qt::ControlModifier, QStringLiteral("1")));
    EXPECT_FALSE(press(Qt::Key_5, Qt::AltModifier, QStringLiteral("5")));

    // A field that edits, the monitor's or any text input with the focus, takes the digits.
    QLineEdit field(window);
    field.show();
    monitor().addTextFieldEventMonitor(&field);
    EXPECT_TRUE(std::dynamic_pointer_cast<TavTool>(tools()->activeTool())->isTextFieldActive());
    EXPECT_FALSE(digit(3));
    monitor().removeTextFieldEventMonitor();
    EXPECT_FALSE(std::dynamic_pointer_cast<TavTool>(tools()->activeTool())->isTextFieldActive());
    field.setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(digit(3));
    EXPECT_FLOAT_EQ(brush()->floatForKey("opacity"), 0.8f);
}

TEST_F(EventMonitorDigitsTest, EveryKeyAndModifierChangeReachesTheProcessingManager)
{
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    monitor().monitorApplicationEvent(&down);
    EXPECT_TRUE(manager.isKeyDown(Qt::Key_Space));
    EXPECT_FALSE(manager.hasTimeIntervalPassedSinceLastInputEvent(1));
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    monitor().monitorApplicationEvent(&up);
    EXPECT_FALSE(manager.isKeyDown(Qt::Key_Space));

    // A modifier key's own event carries the state before it, as the window system sends it; the
    // event answers the state after.
    QKeyEvent option(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    monitor().monitorApplicationEvent(&option);
    EXPECT_EQ(manager.modifierFlags(), TavModifierFlags::kOption);
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    monitor().monitorApplicationEvent(&released);
    EXPECT_EQ(manager.modifierFlags(), 0u);
}

TEST(EventMonitorFraction, TheOpeningDigitsOfTheFraction)
{
    const std::pair<const char*, unsigned> cases[] = {{"0.350000", 35}, {"0.050000", 5}, {"1.000000", 0}, {"0.305000", 3}, {"0.570000", 57}};
    for (const auto& [text, digits] : cases) EXPECT_EQ(TLEventMonitor::getFractionDigitsFromString(QString::fromLatin1(text)), digits) << text;
}

}  // namespace
