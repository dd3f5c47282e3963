// A tool bar button on its own: its look, its press machine, the tool shortcut keys its key
// monitors handle, and the tool menu item.

#include "tests/ui/toolbar/ToolBarFixture.h"

#include "ui/dock/TLToolIconView.h"
#include "ui/dock/TLToolMacButton2.h"
#include "ui/dock/TLToolMacButtonDelegate.h"
#include "ui/dock/TLToolMenuItem.h"
#include "ui/dock/TLToolTileView.h"
#include "util/TavColorAdditions.h"

#include <QLineEdit>

namespace {

// Drives a tool bar button with simulated mouse and key events and a clock the tests advance by
// hand, then checks its look, the messages it sends and the active tool. The recorder keeps the
// delegate messages in order, so comparing its list with an expected one also proves that nothing
// else was sent. The fixture installs three tools with paint active, and the buttons made from
// them follow the shared container's active tool. The shortcut tests add two buttons, since the
// keys are handled by the buttons' key monitors. Time-dependent steps must advance the clock
// between press, release and check.
class RecordingDelegate : public TLToolMacButtonDelegate {
public:
    // The flags are written in decimal, so a click without modifiers reads "clicked 0".
    void buttonClickedModifierFlags(TLToolMacButton2&, uint64_t flags) override { calls << QStringLiteral("clicked %1").arg(flags); }
    void buttonDoubleClicked(TLToolMacButton2&) override { calls << "doubleClicked"; }
    void buttonLongPressedBegan(TLToolMacButton2&) override { calls << "began"; }
    void buttonLongPressedEnded(TLToolMacButton2&) override { calls << "ended"; }
    void buttonLongPressedEndedWithoutClick(TLToolMacButton2&) override { calls << "endedWithoutClick"; }
    QStringList calls;
};

// Paint is alone in pack 2, while the eraser and burn share pack 5. One button can therefore stand
// for either of the latter two.
class ToolButtonTest : public ToolBarTest {
protected:
    ToolButtonTest()
    {
        paint = tool("Paint", 2, "ToolPaint", "B");
        eraser = tool<BarEraserTool>("Eraser", 5, "ToolEraser", "E");
        burn = tool("Burn", 5, "ToolBurn", "O");
        install({paint, eraser, burn});
        // With paint active, a button made for the eraser starts unselected and one made for paint
        // starts selected.
        container()->setActiveTool(paint);
    }

    // The vector holds pointers, so a returned reference stays valid when later calls make it
    // grow. The frames expected in the tests follow from the 40 by 28 size given here.
    TLToolMacButton2& makeButton(const std::shared_ptr<BarTool>& shown, bool subtools)
    {
        buttons.push_back(std::make_unique<TLToolMacButton2>(QRect(0, 0, 40, 28), shown, subtools));
        buttons.back()->setDelegate(&delegate);
        return *buttons.back();
    }
    static QColor tile(const TLToolMacButton2& button) { return button.bgView()->color(); }

    std::shared_ptr<BarTool> paint, eraser, burn;
    RecordingDelegate delegate;
    // Declared after the delegate and the tools, so the buttons are destroyed before the objects
    // they were given.
    std::vector<std::unique_ptr<TLToolMacButton2>> buttons;
};

TEST_F(ToolButtonTest, IconsSitCentredOnTheTileAndTheArrowAtTheCorner)
{
    TLToolMacButton2& button = makeButton(eraser, true);
    // Centred in 40 by 28: (40 - 32) / 2 = 4 and (28 - 26) / 2 = 1.
    EXPECT_EQ(button.bgView()->geometry(), QRect(4, 1, 32, 26));
    EXPECT_EQ(button.arrowOffImageView()->geometry(), QRect(28, 20, 5, 5));

    // An odd side is rounded up to even so that the icon centres on whole pixels: 25 becomes 26,
    // giving x = (40 - 26) / 2 = 7 and y = (28 - 26) / 2 = 1.
    const struct {
        int side;
        QRect frame;
    } cases[] = {{24, QRect(8, 2, 24, 24)}, {25, QRect(7, 1, 26, 26)}, {16, QRect(12, 6, 16, 16)}};
    for (const auto& c : cases) {
        QImage image(c.side, c.side, QImage::Format_RGBA8888);
        // The source is plain black, so the grey levels read back below can come only from the
        // tinting.
        image.fill(Qt::black);
        button.setImage(TavBitmapImage(image));
        EXPECT_EQ(button.offImageView()->geometry(), c.frame) << c.side;
        EXPECT_EQ(button.onImageView()->geometry(), c.frame) << c.side;
        // Tinted light for the dark bar and dark for the light tile.
        EXPECT_NEAR(button.offImageView()->image().pixelColor(3, 3).red(), 179, 1);
        EXPECT_NEAR(button.onImageView()->image().pixelColor(3, 3).red(), 51, 1);
    }

    button.setSelected(true);
    EXPECT_EQ(tile(button), color::qColor(color::tavloraToolIconColor()));
    EXPECT_EQ(button.offImageView()->alphaValue(), 0);
    EXPECT_EQ(button.arrowOnImageView()->alphaValue(), 1);
    button.setSelected(false);
    EXPECT_EQ(tile(button), color::qColor(color::tavloraDarkerGrayColor()));
    EXPECT_EQ(button.onImageView()->alphaValue(), 0);
    EXPECT_EQ(button.arrowOffImageView()->alphaValue(), 1);
}

TEST_F(ToolButtonTest, ClicksOnUnselectedAndOneToolButtonsAreSent)
{
    TLToolMacButton2& unselected = makeButton(eraser, true);
    click(&unselected);
    EXPECT_EQ(delegate.calls, QStringList({"ended", "clicked 0"}));

    delegate.calls.clear();
    TLToolMacButton2& single = makeButton(paint, false);
    ASSERT_TRUE(single.selected());
    // Qt's control modifier reaches the delegate as the command flag. Without sub-tools there is
    // no "ended" before the click.
    click(&single, Qt::ControlModifier);
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("clicked %1").arg(TavModifierFlags::kCommand)});
    // Runs well past the double-click delay to show that no delayed message follows.
    clock->advance(1);
    EXPECT_EQ(delegate.calls.size(), 1);
}

TEST_F(ToolButtonTest, ClickOnSelectedPackButtonOpensLaterUnlessDoubleClicked)
{
    container()->setActiveTool(eraser);
    TLToolMacButton2& button = makeButton(eraser, true);
    click(&button);
    EXPECT_EQ(delegate.calls, QStringList{"ended"});
    // The delay is 0.2 s: at 0.19 nothing has been offered yet, and at 0.21 the pack has.
    clock->advance(0.19);
    EXPECT_EQ(delegate.calls, QStringList{"ended"});
    clock->advance(0.02);
    EXPECT_EQ(delegate.calls, QStringList({"ended", "began"}));
    EXPECT_FALSE(button.isDoubleClickTimerRunning());

    // A second click within the delay runs the double-tap action once and offers nothing.
    delegate.calls.clear();
    click(&button);
    clock->advance(0.1);
    // This press comes 0.1 s after the first click, while the delay is still running, so the
    // pending "began" is dropped. The two "ended" entries come from the two releases.
    press(&button);
    release(&button);
    clock->advance(1);
    EXPECT_EQ(eraser->doubleTaps, 1);
    EXPECT_EQ(delegate.calls, QStringList({"ended", "ended"}));
    EXPECT_EQ(button.onImageView()->alphaValue(), 1);
}

TEST_F(ToolButtonTest, LongPressOffersThePackOnlyWithMoreTools)
{
    TLToolMacButton2& pack = makeButton(eraser, true);
    nextPressIsLate();
    press(&pack);
    EXPECT_EQ(pack.offImageView()->alphaValue(), TLToolMacButton2::kPressedAlpha);
    // Brackets the long press: still silent at 0.24 s, fired by 0.26 s.
    clock->advance(0.24);
    EXPECT_TRUE(delegate.calls.isEmpty());
    clock->advance(0.02);
    EXPECT_EQ(delegate.calls, QStringList{"began"});
    EXPECT_FALSE(pack.isLongPressTimerRunning());
    release(&pack);
    // After a long press the release reports that no click took place, so the eraser is not
    // activated.
    EXPECT_EQ(delegate.calls, QStringList({"began", "ended", "endedWithoutClick"}));
    EXPECT_EQ(container()->activeTool(), paint);

    // One tool: nothing is sent; the release only restores the look.
    delegate.calls.clear();
    // Burn shares its pack with the eraser, yet the button acts as a one-tool button because the
    // flag passed here is false.
    TLToolMacButton2& single = makeButton(burn, false);
    nextPressIsLate();
    press(&single);
    clock->advance(1);
    release(&single);
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_FALSE(single.selected());
    EXPECT_EQ(single.offImageView()->alphaValue(), 1);
    EXPECT_EQ(single.onImageView()->alphaValue(), 0);
    EXPECT_EQ(tile(single), color::qColor(color::tavloraDarkerGrayColor()));

    // The timer handler does nothing once its timer has gone.
    single.mouseLongPressAction();
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST_F(ToolButtonTest, ButtonFollowsTheActiveToolOfItsPack)
{
    TLToolMacButton2& button = makeButton(eraser, true);
    EXPECT_FALSE(button.selected());
    container()->setActiveTool(burn);
    // Burn is in the eraser's pack, so the button takes it over. Paint is in another pack, so
    // activating it below deselects the button but leaves burn on it.
    EXPECT_EQ(button.tool(), burn);
    EXPECT_TRUE(button.selected());
    EXPECT_EQ(button.toolTip(), "Burn");
    container()->setActiveTool(paint);
    EXPECT_EQ(button.tool(), burn);
    EXPECT_FALSE(button.selected());
}

// --- Shortcut keys -----------------------------------------------------------------------------

class ShortcutKeysTest : public ToolButtonTest {
protected:
    ShortcutKeysTest()
    {
        makeButton(paint, false);
        makeButton(eraser, true);
    }
    // The processing manager is shared by the whole process, so a gesture left running by one test
    // would block tool switches in the next.
    ~ShortcutKeysTest() override
    {
        TavProcessingManager::sharedInstance().controlGestureEnded();
        paint->setTextFieldActive(false);
    }
};

TEST_F(ShortcutKeysTest, TapSwitchesAndHoldingSwitchesBack)
{
    // A tap: the eraser stays.
    EXPECT_FALSE(keyDown(Qt::Key_E));
    keyUp(Qt::Key_E);
    EXPECT_EQ(container()->activeTool(), eraser);

    // Held until it repeats (the window system sends a repeat as a release and a press).
    tap(Qt::Key_B);
    EXPECT_FALSE(keyDown(Qt::Key_E));
    // The release that belongs to a repeat must not count as letting go, or the hold would end
    // here as a tap.
    key(QEvent::KeyRelease, Qt::Key_E, Qt::NoModifier, true);
    EXPECT_FALSE(keyDown(Qt::Key_E, Qt::NoModifier, true));
    EXPECT_EQ(container()->activeTool(), eraser);
    keyUp(Qt::Key_E);
    EXPECT_EQ(container()->activeTool(), paint);

    // Used while held.
    keyDown(Qt::Key_E);
    QWidget canvas;
    TavInputEvent press;
    press.type = TavInputEvent::kLeftMouseDown;
    press.clickCount = 1;
    eraser->mouseDownInCanvasTime(press, &canvas, 1);
    // No repeat was sent, so the event the eraser has just handled is the sole reason for the
    // release to switch back.
    ASSERT_TRUE(eraser->eventsSinceActivate());
    keyUp(Qt::Key_E);
    EXPECT_EQ(container()->activeTool(), paint);

    // A repeat while the key's tool was already active does not turn a later tap into a hold.
    tap(Qt::Key_E);
    // The eraser is already active, so this press switches nothing and leaves no earlier tool to
    // return to.
    keyDown(Qt::Key_E);
    keyDown(Qt::Key_E, Qt::NoModifier, true);
    keyUp(Qt::Key_E);
    EXPECT_EQ(container()->activeTool(), eraser);
    // If the repeat above had left its mark, releasing B would bring the eraser back.
    tap(Qt::Key_B);
    EXPECT_EQ(container()->activeTool(), paint);
}

TEST_F(ShortcutKeysTest, ModifiersAndTextEditingSwitchNothing)
{
    EXPECT_TRUE(keyDown(Qt::Key_E, Qt::ShiftModifier));
    keyUp(Qt::Key_E, Qt::ShiftModifier);
    EXPECT_EQ(container()->activeTool(), paint);

    paint->setTextFieldActive(true);
    EXPECT_TRUE(keyDown(Qt::Key_E));
    keyUp(Qt::Key_E);
    EXPECT_EQ(container()->activeTool(), paint);
    // The space bar reaches the field being edited, and no other widget otherwise.
    EXPECT_TRUE(keyDown(Qt::Key_Space));
    keyUp(Qt::Key_Space);
    paint->setTextFieldActive(false);
    EXPECT_FALSE(keyDown(Qt::Key_Space));
    keyUp(Qt::Key_Space);
    // A key without a tool passes on.
    EXPECT_TRUE(keyDown(Qt::Key_Q));
    keyUp(Qt::Key_Q);

    // Letters typed into a field are text.
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    // The focus needs an active window; without it the key would go to the tools and the next
    // check would test something else.
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(keyDown(Qt::Key_E));
    keyUp(Qt::Key_E);
    EXPECT_EQ(container()->activeTool(), paint);

    // Nor does any key reach the tools while a modal window is up, whatever has the focus.
    field->clearFocus();
    QWidget panel;
    panel.setWindowModality(Qt::ApplicationModal);
    panel.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &panel);
    EXPECT_TRUE(keyDown(Qt::Key_E));
    keyUp(Qt::Key_E);
    EXPECT_EQ(container()->activeTool(), paint);
}

TEST_F(ShortcutKeysTest, LowerPackWinsAmongToolsSharingALetter)
{
    // Blur's pack 7 beats the eraser's pack 5, although the eraser comes first in the library.
    const auto blur = tool("Blur", 7, "ToolBlur", "E");
    install({paint, eraser, burn, blur});
    tap(Qt::Key_E);
    EXPECT_EQ(container()->activeTool(), blur);
    // A letter no pack shows: the library's first tool with it.
    tap(Qt::Key_O);
    EXPECT_EQ(container()->activeTool(), burn);
}

TEST_F(ShortcutKeysTest, RefusedSwitchIsConsumedAndNotReturned)
{
    TavProcessingManager::sharedInstance().controlGestureStartedOrContinued();
    // The running gesture refuses the switch, but the key is still consumed, as is its repeat.
    EXPECT_FALSE(keyDown(Qt::Key_E));
    EXPECT_FALSE(keyDown(Qt::Key_E, Qt::NoModifier, true));
    keyUp(Qt::Key_E);
    EXPECT_EQ(container()->activeTool(), paint);

    // Switched, then refused on release: the tool stays.
    TavProcessingManager::sharedInstance().controlGestureEnded();
    keyDown(Qt::Key_E);
    // The repeat marks the press as a hold, so the release will try to go back to paint.
    keyDown(Qt::Key_E, Qt::NoModifier, true);
    // Started again before the release, so the switch back is refused and the eraser stays.
    TavProcessingManager::sharedInstance().controlGestureStartedOrContinued();
    keyUp(Qt::Key_E);
    EXPECT_EQ(container()->activeTool(), eraser);
}

// --- Menu items --------------------------------------------------------------------------------

TEST_F(ToolButtonTest, ToolMenuItemChecksAndActivatesItsClass)
{
    TLToolMenuItem item(QStringLiteral("Eraser"), QStringLiteral("BarEraserTool"), nullptr);
    // Disabled first to show that validation enables the item.
    item.setEnabled(false);
    EXPECT_TRUE(item.validateMenuItem());
    EXPECT_TRUE(item.isEnabled());
    EXPECT_FALSE(item.isChecked());
    item.performAction();
    EXPECT_EQ(container()->activeTool(), eraser);
    // The check mark is brought up to date by validation, hence the second call after the switch.
    EXPECT_TRUE(item.validateMenuItem());
    EXPECT_TRUE(item.isChecked());
    // Chosen while checked: the active tool stays.
    container()->setActiveTool(burn);
    // Checked by hand while burn is active: the action goes by the check mark, otherwise it would
    // activate the eraser.
    item.setChecked(true);
    item.performAction();
    EXPECT_EQ(container()->activeTool(), burn);
}

}  // namespace
