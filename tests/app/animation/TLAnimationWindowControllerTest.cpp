/*
 * Runs the animation window through its whole life: choosing the frames, onion skin, playback,
 * following the document, and closing. Settings are mostly stored before the window opens, and
 * playback is stepped on the virtual clock, so the frame shown at a given time is exact. What a
 * frame shows is read from the animation opacity the window writes into its layer. While it plays,
 * the window also blocks new canvas gestures through the shared processing manager, so several
 * tests check that stopping or closing gives them back.
 */
#include "tests/app/animation/AnimationWindowFixture.h"

#include "app/animation/TLAnimationOptionsViewController.h"
#include "app/shell/TLAppController.h"
#include "engine/features/TavAnimationEditorOptions.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLCheckBoxBox.h"
#include "ui/controls/TLPopover.h"
#include "ui/controls/TLPopoverWindow.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLTextFieldStepperBox.h"

#include <QScrollBar>

namespace {

using Options = TavAnimationEditorOptions;

// Looks the stepper up by its bound property key. Null means the view has none, which the caller
// asserts before use.
TLTextFieldStepperBox* stepperBoxNamed(QWidget& view, const QString& key)
{
    for (auto* child : view.findChildren<QWidget*>())
        if (auto* box = dynamic_cast<TLTextFieldStepperBox*>(child); box && box->propertyName() == key) return box;
    return nullptr;
}

// The same lookup for check boxes; the tests use its result directly, so a missing key would crash
// them.
TLCheckBox* checkBoxNamed(QWidget& view, const QString& key)
{
    for (auto* child : view.findChildren<QWidget*>())
        if (auto* box = dynamic_cast<TLCheckBoxBox*>(child); box && box->propertyName() == key) return box->checkbox();
    return nullptr;
}

TEST_F(AnimationWindowTest, SettingsPopoverShowsTheStoredSettingsAsAFeatureAndWritesEveryChangeBack)
{
    frames({gray(0.2), gray(0.4)});
    openWindow();
    // Opening the settings starts a feature that switches the active tool. The tool is kept to
    // prove at the end that closing the popover brings it back.
    const auto toolBefore = TavPresetManager::sharedInstance().toolsContainer()->activeTool();
    animation->settingsButton()->click();
    tick(0.05);
    ASSERT_TRUE(animation->animationSettingsPopover());
    // The window system moves the activation to the popover later: the test types into it once it has.
    ASSERT_TRUE(QTest::qWaitForWindowActive(animation->animationSettingsPopover()->popoverWindow()));
    ASSERT_TRUE(image->isFeaturing());
    EXPECT_TRUE(std::dynamic_pointer_cast<Options>(image->sessions().featurable()));
    EXPECT_NE(TavPresetManager::sharedInstance().toolsContainer()->activeTool(), toolBefore);

    TLAnimationOptionsViewController& view = *animation->animationOptionsViewController();
    TLTextFieldStepperBox* fps = stepperBoxNamed(view, Options::kFramesPerSecondKey);
    ASSERT_TRUE(fps);
    // With nothing stored by the test, the view shows the defaults: 15 frames per second, no
    // autoreverse, and onion skin off with 30 for opacity and 3 frames.
    EXPECT_EQ(fps->textField()->text(), "15");
    EXPECT_FALSE(checkBoxNamed(view, Options::kAutoreverseKey)->isChecked());
    EXPECT_FALSE(checkBoxNamed(view, Options::kOnionSkinEnabledKey)->isChecked());
    EXPECT_TRUE(view.onionSkinOpacityStepperBox()->textField()->text().startsWith("30"));
    EXPECT_EQ(view.onionSkinFramesStepperBox()->textField()->text(), "3");
    EXPECT_FALSE(view.onionSkinOpacityStepperBox()->isEnabled());
    EXPECT_FALSE(view.onionSkinFramesStepperBox()->isEnabled());

    // Onion skin on and off again: both steppers follow at once, and the setting with them.
    for (const bool on : {true, false}) {
        checkBoxNamed(view, Options::kOnionSkinEnabledKey)->click();
        EXPECT_EQ(view.onionSkinOpacityStepperBox()->isEnabled(), on);
        EXPECT_EQ(view.onionSkinFramesStepperBox()->isEnabled(), on);
        EXPECT_EQ(TLSettings::boolForKey(TLSettingsOnionSkinEnabled), on);
        EXPECT_EQ(animation->onionSkinEnabled(), on);
    }
    checkBoxNamed(view, Options::kAutoreverseKey)->click();
    EXPECT_TRUE(TLSettings::boolForKey(TLSettingsAnimationEditorAutoreverse));

    ASSERT_TRUE(animation->animationSettingsPopover()) << "the popover stays open while its values change";
    // Typed beyond the range: the property keeps 60, and so do the window and the setting.
    fps->textField()->setFocus(Qt::OtherFocusReason);
    // Selecting the text first makes the typed digits replace the 15 instead of joining it. Return
    // then commits the value.
    fps->textField()->selectAll();
    QTest::keyClicks(fps->textField(), "75");
    QTest::keyClick(fps->textField(), Qt::Key_Return);
    EXPECT_EQ(animation->framesPerSecond(), 60u);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingsAnimationEditorFPS), 60);

    // Closing the popover is what ends the feature, so the image stops featuring and the earlier
    // tool is active again.
    animation->animationSettingsPopover()->closePopover();
    tick(0.05);
    EXPECT_FALSE(animation->animationSettingsPopover());
    EXPECT_FALSE(image->isFeaturing());
    EXPECT_EQ(TavPresetManager::sharedInstance().toolsContainer()->activeTool(), toolBefore);
}

// Of the four top level entries only the plain bottom layer and the group count. The disabled
// layer and the one with masking 3 are left out, and the two layers inside the group belong to the
// group's single frame.
TEST_F(AnimationWindowTest, FramesAreTheEnabledTopLevelLayersAndGroupsOutsideMasks)
{
    const auto bottom = addFrame(gray(0.1));
    const auto hidden = addFrame(gray(0.2));
    setProperty(hidden, "enabled", 0);
    const auto clipping = addFrame(gray(0.3));
    setProperty(clipping, "masking", 3);
    const auto folder = group();
    const auto inner1 = addFrame(gray(0.4), folder);
    const auto inner2 = addFrame(gray(0.5), folder);
    // A value left over from before: opening the window must set the layers inside the group back
    // to 1, or the group's frame would look faded.
    for (const auto& inner : {inner1, inner2}) setProperty(inner, TavMerger::kAnimationOpacityKey, 0.25f);
    image->layers().activateMerger(bottom);
    openWindow();

    EXPECT_EQ(animation->rootMergers(), (QList<std::shared_ptr<TavMerger>>{bottom, folder}));
    EXPECT_EQ(animation->frameViewModels().size(), 2u);
    EXPECT_EQ(animationOpacity(inner1), 1.0f);
    EXPECT_EQ(animationOpacity(inner2), 1.0f);
    EXPECT_TRUE(animation->playPauseButton()->isEnabled());

    // Only the bottom layer remains, and a single frame cannot be played, so the button goes off.
    image->layers().deleteLayer(folder);
    tick(0.05);
    EXPECT_EQ(animation->rootMergers().size(), 1);
    EXPECT_FALSE(animation->playPauseButton()->isEnabled());
}

// The expected fade falls in equal steps with the distance: opacity × (n + 1 − distance) / n for n
// onion frames. With 0.3 and n = 3 that gives 0.3, 0.2 and 0.1; with n = 1 the direct neighbours
// get 0.3 and a frame two away gets 0.
TEST_F(AnimationWindowTest, OnionSkinFadesTheNeighboursOnBothSidesAndHidesDuringPlayback)
{
    const struct {
        int onionFrames;
        int current;
        std::array<float, 4> expected;
    } cases[] = {
        {3, 0, {1.0f, 0.3f, 0.2f, 0.1f}},
        {3, 3, {0.1f, 0.2f, 0.3f, 1.0f}},
        {1, 1, {0.3f, 1.0f, 0.3f, 0.0f}},
    };
    TLSettings::setBoolForKey(true, TLSettingsOnionSkinEnabled);
    TLSettings::setFloatForKey(0.3f, TLSettingsAnimationSkinOnionFramesOpacity);
    const auto made = frames({gray(0.1), gray(0.3), gray(0.5), gray(0.7)});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onionFrames << " onion frames from frame " << c.current);
        // Stored before the window of this case opens, so that its first fade already uses the
        // count.
        TLSettings::setIntegerForKey(c.onionFrames, TLSettingsAnimationNumberOfOnionSkinFrames);
        image->layers().activateMerger(made[c.current]);
        openWindow();
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(animationOpacity(made[i]), c.expected[size_t(i)]) << "frame " << i;
        animation->playPauseButton()->click();
        // The clock has not moved since the click, so the current frame is still the starting one.
        // Onion skin is off while playing: the other frames are fully hidden instead of faded.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(animationOpacity(made[i]), i == c.current ? 1.0f : 0.0f) << "playing, frame " << i;
        // Ends playback and frees the window before the next case activates another layer.
        animation.reset();
    }
}

// At 10 frames per second a tick is 0.1 s, and each entry of shown is the active frame after one
// more tick. Durations 1, 3, 1 give 0, 1, 1, 1, 2 and then start over with 0. Autoreverse turns
// round at the ends without showing an end frame twice. An always visible layer takes no tick, so
// playback goes from 0 to 2.
TEST_F(AnimationWindowTest, PlaybackShowsEachFrameForItsDurationAndRefusesGesturesMeanwhile)
{
    const struct {
        const char* name;
        bool autoreverse;
        QList<int> durations;
        QList<bool> alwaysVisible;
        QList<int> shown;
    } cases[] = {
        {"back and forth", true, {1, 1, 1}, {false, false, false}, {0, 1, 2, 1, 0, 1, 2}},
        {"long middle frame", false, {1, 3, 1}, {false, false, false}, {0, 1, 1, 1, 2, 0, 1}},
        {"always visible is no stop", false, {1, 1, 1}, {false, true, false}, {0, 2, 0, 2}},
    };
    TLSettings::setIntegerForKey(10, TLSettingsAnimationEditorFPS);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the layers of the case before, which would otherwise be extra frames here. The
        // copy keeps the loop valid while the root's array shrinks.
        for (const auto& merger : QList(image->rootLayers()->mergersArray())) image->rootLayers()->detachMerger(merger);
        const auto made = frames({gray(0.1), gray(0.5), gray(0.9)});
        for (int i = 0; i < 3; ++i) {
            setProperty(made[i], TavMerger::kAnimationFrameDurationKey, float(c.durations[i]));
            // The flag is stored as a float, 0 or 1, like the other properties.
            setProperty(made[i], TavMerger::kAnimationAlwaysVisibleKey, c.alwaysVisible[i]);
        }
        image->layers().activateMerger(made[0]);
        TLSettings::setBoolForKey(c.autoreverse, TLSettingsAnimationEditorAutoreverse);
        openWindow();
        animation->playPauseButton()->click();
        ASSERT_TRUE(animation->isPlaying());
        EXPECT_FALSE(TavProcessingManager::sharedInstance().canStartNewGesture());
        // Starts with the frame before any tick, which is why the loop below begins at step 1.
        QList<int> shown{activeFrame()};
        // Half a tick first, so that every later step lands between two ticks.
        clock->advance(0.05);
        for (int step = 1; step < c.shown.size(); ++step) {
            // Step n is read at 0.05 + 0.1 × n seconds, so step 1 at 0.15 has passed just the tick
            // at 0.1. Reading exactly on a tick would depend on rounding.
            clock->advance(0.1);
            shown.append(activeFrame());
            // The strip brings the shown frame under its middle.
            const QPoint middle = strip().convertPointFromView(animation->container()->rect().center(), animation->container());
            EXPECT_EQ(strip().indexPathForItemAtPoint(QPoint(middle.x(), 10)), activeFrame() + int(animation->numberOfPaddingFrames()));
            for (int i = 0; i < 3; ++i) {
                if (c.alwaysVisible[i]) {
                    // Stays fully visible on every step, although another frame is the current
                    // one.
                    EXPECT_EQ(animationOpacity(made[i]), 1.0f);
                }
            }
        }
        EXPECT_EQ(shown, c.shown);
        animation->playPauseButton()->click();
        EXPECT_FALSE(animation->isPlaying());
        // Gestures are checked only after pending work has run and settled, since the manager may
        // refuse one while it is busy.
        tick(0.05);
        settle();
        EXPECT_TRUE(TavProcessingManager::sharedInstance().canStartNewGesture());
        animation.reset();
    }
}

TEST_F(AnimationWindowTest, PlaybackWithEveryFrameAlwaysVisibleStopsAtTheFirstTick)
{
    TLSettings::setIntegerForKey(10, TLSettingsAnimationEditorFPS);
    const auto made = frames({gray(0.1), gray(0.5)});
    openWindow();
    animation->playPauseButton()->click();
    ASSERT_TRUE(animation->isPlaying());
    // Set after playback has begun, so the window is left with no frame to stop at in the middle
    // of a run. Looking for the next one must end playback instead of circling for ever.
    for (const auto& merger : made) setProperty(merger, TavMerger::kAnimationAlwaysVisibleKey, 1);
    // One tick at 10 frames per second is 0.1 s, so 0.15 passes the first and not the second.
    clock->advance(0.15);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(TavProcessingManager::sharedInstance().isEnabled());
}

TEST_F(AnimationWindowTest, StripFollowsClicksAndScrollingAndTheDocument)
{
    const auto made = frames({gray(0.1), gray(0.3), gray(0.5), gray(0.7)});
    openWindow();
    const int padding = int(animation->numberOfPaddingFrames());
    ASSERT_GT(padding, 0);
    // The padding stands on both sides, so that even the first and last frames can be scrolled
    // under the middle. Frame i is therefore item padding + i.
    EXPECT_EQ(strip().numberOfItems(), 4 + 2 * padding);
    EXPECT_EQ(strip().selectionIndexPaths(), QList<int>{padding});

    // A click on frame 2 plays no more, activates its layer and brings it to the middle.
    animation->playPauseButton()->click();
    QTest::mouseClick(itemOfFrame(2), Qt::LeftButton);
    tick(0.05);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(image->activeLayer(), made[2]);
    EXPECT_EQ(strip().selectionIndexPaths(), QList<int>{padding + 2});
    const QPoint middle = strip().convertPointFromView(animation->container()->rect().center(), animation->container());
    EXPECT_EQ(strip().indexPathForItemAtPoint(QPoint(middle.x(), 10)), padding + 2);

    // Scrolled by hand one item back: frame 1 is under the marker and becomes the active layer.
    strip().horizontalScrollBar()->setValue(strip().scrollOffset() - strip().itemSize().width());
    tick(0.05);
    EXPECT_EQ(image->activeLayer(), made[1]);
    EXPECT_EQ(strip().selectionIndexPaths(), QList<int>{padding + 1});

    // The document's own selection moves the strip.
    image->layers().activateMerger(made[3]);
    tick(0.05);
    EXPECT_EQ(strip().selectionIndexPaths(), QList<int>{padding + 3});

    // Marking the current frame always visible makes it last one tick.
    setProperty(made[3], TavMerger::kAnimationFrameDurationKey, 5);
    setProperty(made[3], TavMerger::kAnimationAlwaysVisibleKey, 1);
    // Read without a tick in between: the duration is reset as the flag is set, not on a later
    // update.
    EXPECT_EQ(made[3]->properties()->floatForKey(TavMerger::kAnimationFrameDurationKey), 1.0f);
}

TEST_F(AnimationWindowTest, ScrollingDuringPlaybackOnlyClosesThePopovers)
{
    TLSettings::setIntegerForKey(10, TLSettingsAnimationEditorFPS);
    const auto made = frames({gray(0.1), gray(0.3), gray(0.5)});
    openWindow();
    animation->playPauseButton()->click();
    clock->advance(0.15);
    // The tick at 0.1 has moved playback from frame 0 to frame 1.
    ASSERT_EQ(image->activeLayer(), made[1]);
    // Calls the strip's handler directly with the selected item, so no mouse event or window
    // activation takes part.
    animation->collectionViewRightMouseDownItemAtIndexPath(strip(), strip().selectionIndexPaths().first());
    ASSERT_TRUE(animation->frameOptionsPopover());
    // Right-clicking stopped playback; play again, then scroll under it.
    animation->playPauseButton()->click();
    ASSERT_TRUE(animation->isPlaying());
    // At offset 0 another item lies under the middle. Without playback this would change the
    // active layer, as a scroll by hand does.
    strip().horizontalScrollBar()->setValue(0);
    // Much shorter than the tick of 0.1 s, so playback itself does not move on and the active
    // layer must still be frame 1.
    tick(0.01);
    EXPECT_FALSE(animation->frameOptionsPopover());
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(image->activeLayer(), made[1]);
}

TEST_F(AnimationWindowTest, ClosingShowsEveryFrameAgainAndAcceptsGestures)
{
    TLSettings::setBoolForKey(true, TLSettingsOnionSkinEnabled);
    const auto made = frames({gray(0.1), gray(0.3), gray(0.5), gray(0.7), gray(0.9)});
    TLSettings::setIntegerForKey(1, TLSettingsAnimationNumberOfOnionSkinFrames);
    openWindow();
    animation->playPauseButton()->click();
    ASSERT_FALSE(TavProcessingManager::sharedInstance().isEnabled());
    // Confirms that the last frame really is hidden at this point; otherwise the check after
    // closing would prove nothing.
    ASSERT_EQ(animationOpacity(made[4]), 0.0f);
    animation->close();
    animation.reset();
    // The opacity lives in the document's layers and outlasts the window, so a value left at 0
    // would keep the layer invisible on the canvas.
    for (const auto& merger : made) EXPECT_EQ(animationOpacity(merger), 1.0f);
    EXPECT_TRUE(TavProcessingManager::sharedInstance().isEnabled());
    EXPECT_FALSE(TavMerger::isAnimationWindowOpen());
}

TEST_F(AnimationWindowTest, WindowMenuItemTogglesTheWindow)
{
    frames({gray(0.1), gray(0.3)});
    const auto app = TLAppController::sharedInstance();
    QAction* toggle = window->macMenu()->itemForAction(QStringLiteral("toggleAnimationPanelWithSender"));
    ASSERT_TRUE(toggle);
    toggle->trigger();
    tick(0.05);
    // A QPointer turns null when its object is destroyed, so the check below shows that the window
    // is deleted and not merely hidden.
    QPointer<TLAnimationWindowController> opened = app->animationWindowController();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_TRUE(TavMerger::isAnimationWindowOpen());
    toggle->trigger();
    tick(0.05);
    EXPECT_FALSE(app->animationWindowController());
    EXPECT_FALSE(opened);
    EXPECT_FALSE(TavMerger::isAnimationWindowOpen());

    // Closed by its own button, the window is forgotten too: the next toggle opens a new one.
    toggle->trigger();
    tick(0.05);
    QPointer<TLAnimationWindowController> reopened = app->animationWindowController();
    ASSERT_TRUE(reopened);
    reopened->close();
    tick(0.05);
    EXPECT_FALSE(app->animationWindowController());
    toggle->trigger();
    tick(0.05);
    ASSERT_TRUE(app->animationWindowController());
    EXPECT_TRUE(app->animationWindowController()->isVisible());
    // This window is held by the app controller and not by the fixture's member, which TearDown
    // resets, so the test closes it itself.
    toggle->trigger();
    tick(0.05);
}

TEST_F(AnimationWindowTest, PlaybackShowsRedGreenAndBlueOnTheCanvasInTurn)
{
    TLSettings::setIntegerForKey(10, TLSettingsAnimationEditorFPS);
    frames({TavColor(1, 0, 0, 1), TavColor(0, 1, 0, 1), TavColor(0, 0, 1, 1)});
    openWindow();
    settle();
    // The middle of the picture, turned into view coordinates. The layers fill the whole picture,
    // so the colour there is that of the visible frame.
    const TavPoint spot = viewPointOf(TavPoint(kPictureWidth / 2.0, kPictureHeight / 2.0));
    const auto shownAtSpot = [&] {
        // Lets the pending redraw happen without any time passing, so that the reading does not
        // move playback on.
        tick(0);
        return pixelAt(frame(), spot);
    };
    EXPECT_TRUE(near(shownAtSpot(), qRgb(255, 0, 0)));
    animation->playPauseButton()->click();
    // The same half tick offset: the three readings fall at 0.15, 0.25 and 0.35 s and show green,
    // blue and, after the wrap, red.
    clock->advance(0.05);
    for (const QRgb expected : {qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 0)}) {
        clock->advance(0.1);
        EXPECT_TRUE(near(shownAtSpot(), expected)) << std::hex << shownAtSpot();
    }
}

}  // namespace
