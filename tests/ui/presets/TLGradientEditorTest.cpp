// The gradient editor on the preset manager's own gradients library: midpoint handles and the
// boxes of the selected stop, adding, dragging and deleting stops, the options and view modes,
// closing a modal run; the gradient strip and the gradient button that opens the editor.

#include "tests/support/TemporarySettings.h"

#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavPropertiesDelegate.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "engine/values/TavGradientsPresetContainer.h"
#include "platform/TLSettings.h"
#include "platform/TavVirtualTimerService.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLColorButtonBox.h"
#include "ui/controls/TLGradientButton.h"
#include "ui/controls/TLEditorOpeners.h"
#include "ui/controls/TLTextFieldBox.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerItem.h"
#include "ui/presets/TLGradientEditorController.h"
#include "ui/presets/TLGradientPreviewImageView.h"
#include "ui/presets/TLMultiSliderHandle.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace gradienteditortest {

// Tests count on each call giving a separate object: they compare colours by pointer, and edit a
// throwaway one to show that nothing else reacts.
std::shared_ptr<TavColorPresetItem> rgb(double r, double g, double b) { return TavColorPresetItem::createWithRedGreenBlue(r, g, b); }

// Colour stops at 0 and 1 (red to blue), opacity stops at 0 and 1, midpoints 0.5.
std::shared_ptr<TavGradientPresetItem> twoStopGradient()
{
    return TavGradientPresetItem::createWithColor1AndColor2(rgb(1, 0, 0), rgb(0, 0, 1));
}

// A slot "gradient" holding a gradient, as a tool's property set does.
struct GradientSlotOwner : TavPropertiesDelegate, std::enable_shared_from_this<GradientSlotOwner> {
    void propertyWillChange(const QString&) override {}
    void propertyChanged(const QString&) override {}
    std::shared_ptr<TavPropertyObject> gradient;
    // The owner must already be held by a shared_ptr, because weak_from_this() is empty otherwise
    // and the set would have no delegate. The accessors capture a plain this, so they may only run
    // while the owner is alive.
    std::shared_ptr<TavProperties> makeSet()
    {
        auto set = TavProperties::properties();
        set->setDelegate(weak_from_this());
        registerObjectAccessors("gradient", [this] { return gradient; }, [this](const std::shared_ptr<TavPropertyObject>& o) { gradient = o; });
        // The slot has to accept null, since a button is also bound to an empty one.
        set->addObjectNamedNilAllowed("gradient", true);
        return set;
    }
};

// Counts what the editor tells its delegate.
struct DelegateRecorder : TLGradientEditorDelegate {
    int propertyChanges = 0;
    // Holding shared pointers keeps every reported gradient alive, so a later comparison by
    // address cannot match a reused one.
    std::vector<std::shared_ptr<TavGradientPresetItem>> objects;
    void gradientObjectChanged(const std::shared_ptr<TavGradientPresetItem>& gradient) override { objects.push_back(gradient); }
    void gradientPropertyChanged(const std::shared_ptr<TavGradientPresetItem>&) override { ++propertyChanges; }
};

// Samples the middle row at a fraction of the width, counted in bitmap pixels rather than points.
// For a bitmap 60 wide, 0 gives column 0, 0.5 gives int(29.5) = 29 and 1 gives 59. The image must
// not be empty, as the clamp needs an upper bound of at least 0.
QColor pixelOf(const TavBitmapImage& image, double fraction)
{
    const QImage bitmap = image.bitmap();
    return bitmap.pixelColor(std::clamp(int(fraction * (bitmap.width() - 1)), 0, bitmap.width() - 1), bitmap.height() / 2);
}

// Every test gets a new fixture, but the settings, the timer service and the preset manager are
// shared by the whole process. SetUp therefore puts them in a known state and TearDown undoes what
// would reach the next test.
class GradientEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        // The view mode is read from the settings, and most tests need the sliders, so it is fixed
        // before any controller is built.
        TLSettings::setIntegerForKey(TLGradientEditorController::Editor, TLSettingGradientEditorViewKey);
        // The clock goes in before the preset containers and the editors are made, so that timers
        // they take from the service run on virtual time.
        TavTimerService::install(clock);
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        // The containers were just cleared, so this is a newly fetched group. It is emptied below
        // so that the library gradient ends up as its only item, at index path {0, 0}.
        group = gradients()->currentGroup();
        while (!group->items().isEmpty()) group->removeItemsWithNameQuiet(group->items().first()->name());
        group->setSupportsItemsSelection(true);
        libraryGradient->setNameQuiet(QStringLiteral("Library"));
        // The thumbnail test looks for this identifier on the edited copy.
        libraryGradient->setStoredIdentifier(QStringLiteral("library-id"));
        group->addItemQuiet(libraryGradient);
    }
    void TearDown() override
    {
        // The order matters: the containers go first, then events still queued are delivered while
        // the virtual clock is in place, and only then is the clock taken out.
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        QCoreApplication::processEvents();
        TavTimerService::install(nullptr);
    }
    static std::shared_ptr<TavGradientsPresetContainer> gradients()
    {
        return std::dynamic_pointer_cast<TavGradientsPresetContainer>(TavPresetManager::sharedInstance().gradientsContainer());
    }
    // Shows the editor and waits until it is exposed, because the click helpers work from the
    // sliders' laid-out sizes. A failed ASSERT here leaves only this helper, and the calling test
    // goes on.
    void open(TLGradientEditorController& editor, const std::shared_ptr<TavGradientPresetItem>& gradient)
    {
        editor.setStandalone(true);
        editor.setEditedGradient(gradient);
        editor.window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.window()));
    }
    // Where a value lies on a slider, in its widget points (the track spans the margins' inside).
    static QPoint pointOf(const TLMultiSlider& slider, double value)
    {
        // With a track from x = 8 and a width of 200, the value 0.3 lands on 8 + 0.3 * 200 = 68.
        // Rounding to whole points is why positions read back are compared with a tolerance of
        // 0.01. Values above 1 give points past the track, which the drag tests use.
        const TavRect track = slider.trackRect();
        return QPoint(int(std::lround(track.minX() + value * track.width())), slider.height() / 2);
    }
    static void click(TLMultiSlider& slider, double value)
    {
        QTest::mousePress(&slider, Qt::LeftButton, {}, pointOf(slider, value));
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, pointOf(slider, value));
    }
    // Presses at the first value, moves through each value of the list and releases at the last
    // one, so the list must not be empty.
    static void drag(TLMultiSlider& slider, double from, const QList<double>& to)
    {
        QTest::mousePress(&slider, Qt::LeftButton, {}, pointOf(slider, from));
        for (const double value : to) {
            const QPoint p = pointOf(slider, value);
            // A move event names no button of its own and reports the left one as held, which is
            // what marks it as a drag. It is sent synchronously, so the slider has dealt with one
            // value before the next is worked out.
            QMouseEvent move(QEvent::MouseMove, p, slider.mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&slider, &move);
        }
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, pointOf(slider, to.last()));
    }
    // Leaves out the aux handles, which are the midpoint handles, so the count can be set against
    // the gradient's stops.
    static QList<TLMultiSlider::HandlePtr> stopHandles(const TLMultiSlider& slider)
    {
        QList<TLMultiSlider::HandlePtr> found;
        for (const auto& handle : slider.handles())
            if (!handle->aux()) found.append(handle);
        return found;
    }
    // A missing handle counts as not shown, so a false result covers both a null handle and a
    // hidden one. isHidden() looks at the view's own flag and does not depend on the window being
    // visible.
    static bool shown(const TLMultiSlider::HandlePtr& handle) { return handle && !handle->view()->isHidden(); }
    static float scratch(const TavGradientPresetItem& gradient, const QString& key) { return gradient.properties()->floatForKey(key); }

    // Declared first, so it is in place before the other members are built and is destroyed after
    // them.
    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<TavPresetGroup> group;
    std::shared_ptr<TavGradientPresetItem> libraryGradient = TavGradientPresetItem::defaultGradient();
};

TEST_F(GradientEditorTest, SelectingAStopShowsTheMidpointHandlesOfItsSegmentsAndTheBoxesOfItsKind)
{
    TLGradientEditorController editor;
    const auto gradient = twoStopGradient();
    open(editor, gradient);
    TLMultiSlider& colors = *editor.colorMultiSlider();
    EXPECT_FALSE(editor.positionBox()->isEnabled()) << "nothing selected yet";

    click(colors, 0);
    // The midpoint handles depend on the selection: a selected stop shows those of the segments
    // that touch it, so an end stop has just one.
    ASSERT_EQ(colors.selectedHandle()->value(), 0);
    EXPECT_FALSE(shown(editor.leftMidPointHandle())) << "a first stop has no midpoint";
    ASSERT_TRUE(shown(editor.rightMidPointHandle()));
    EXPECT_DOUBLE_EQ(editor.rightMidPointHandle()->value(), 0.5);
    // On the segment 0..1 the limits of the midpoint, 0.05 and 0.95, are also the limits on the
    // slider.
    EXPECT_DOUBLE_EQ(editor.rightMidPointHandle()->minimumValue(), 0.05);
    EXPECT_DOUBLE_EQ(editor.rightMidPointHandle()->maximumValue(), 0.95);
    EXPECT_TRUE(editor.colorBox()->isEnabled());
    EXPECT_FALSE(editor.opacityBox()->isEnabled());
    // The same object and not an equal one: editing the active colour edits the stop's colour
    // directly.
    EXPECT_EQ(gradient->activeHandleColorItem(), gradient->colorStops().first()->colorItem());

    click(colors, 1);
    EXPECT_TRUE(shown(editor.leftMidPointHandle()));
    EXPECT_FALSE(shown(editor.rightMidPointHandle())) << "a last stop has none after it";

    // The left midpoint handle of the second stop: the position box edits the midpoint.
    click(colors, 0.5);
    // The press at 0.5 hits a handle only because the last stop was selected just before, which
    // put its left midpoint handle there.
    ASSERT_TRUE(colors.selectedHandle()->aux());
    EXPECT_EQ(stopHandles(colors).size(), 2) << "a press on a midpoint handle adds nothing";
    // The position property serves stops and midpoints alike. Its range and default are reset to
    // suit the selected handle.
    const std::shared_ptr<TavProperty> position = gradient->properties()->propertyForKey(TavGradientPresetItem::kActiveHandlePositionKey);
    EXPECT_FLOAT_EQ(position->minimumValue(), 0.05f);
    EXPECT_FLOAT_EQ(position->maximumValue(), 0.95f);
    EXPECT_FLOAT_EQ(position->defaultValue(), 0.5f);
    EXPECT_TRUE(editor.positionBox()->isEnabled());
    EXPECT_FALSE(editor.opacityBox()->isEnabled());
    EXPECT_FALSE(editor.colorBox()->isEnabled());
    gradient->properties()->setFloatForKey(0.25f, TavGradientPresetItem::kActiveHandlePositionKey);
    // A segment's midpoint is kept in the stop at its right end, which is why the left handle of
    // the last stop writes to the last stop, and why a first stop has no midpoint.
    EXPECT_FLOAT_EQ(gradient->colorStops().last()->midPoint(), 0.25f);
    EXPECT_DOUBLE_EQ(colors.selectedHandle()->value(), 0.25) << "a quarter of the segment 0..1";

    // Selecting on one slider clears the selection on the other, so the position, opacity and
    // colour boxes refer to a single handle.
    click(*editor.opacityMultiSlider(), 1);
    EXPECT_TRUE(editor.opacityBox()->isEnabled());
    EXPECT_FALSE(editor.colorBox()->isEnabled());
    EXPECT_EQ(colors.selectedHandle(), nullptr) << "one handle of the two sliders is selected";
    gradient->properties()->setFloatForKey(0.4f, TavGradientPresetItem::kActiveHandleOpacityKey);
    EXPECT_NEAR(gradient->opacityStops().last()->opacity(), 0.4, 1e-6);
}

TEST_F(GradientEditorTest, AClickAddsAStopWithAFreshCopyOfTheLastColourAndDeletingKeepsTheLastStop)
{
    TLGradientEditorController editor;
    const auto gradient = twoStopGradient();
    open(editor, gradient);
    TLMultiSlider& colors = *editor.colorMultiSlider();
    const auto blue = gradient->colorStops().last()->colorItem();

    // Selecting the blue end stop first makes blue the colour that the new stop copies. The next
    // click, at 0.3, keeps away from the midpoint handle that this selection shows at 0.5.
    click(colors, 1);
    click(colors, 0.3);
    ASSERT_EQ(gradient->colorStops().size(), 3);
    const auto added = gradient->colorStops().at(1);
    EXPECT_NEAR(added->position(), 0.3, 0.01);
    EXPECT_NE(added->colorItem(), blue) << "a copy, not the selected stop's own colour";
    EXPECT_TRUE(added->colorItem()->isEqual(*blue));
    ASSERT_NE(colors.selectedHandle(), nullptr);
    EXPECT_EQ(TLGradientEditorController::stopOfHandle(*colors.selectedHandle()), added) << "the new stop is selected";
    EXPECT_TRUE(shown(editor.leftMidPointHandle()));
    EXPECT_TRUE(shown(editor.rightMidPointHandle()));

    // Clear of the midpoint handles around the new stop.
    click(colors, 0.85);
    ASSERT_EQ(gradient->colorStops().size(), 4);
    // Stops are kept in order of position, here about 0, 0.3, 0.85 and 1, so the newest one is at
    // index 2.
    const auto second = gradient->colorStops().at(2);
    EXPECT_NE(second->colorItem(), added->colorItem()) << "each added stop has a colour object of its own";

    // Dragging past the end stops there and deletes nothing.
    drag(colors, 0.85, {0.9, 1.3});
    EXPECT_EQ(gradient->colorStops().size(), 4);
    EXPECT_FLOAT_EQ(second->position(), 1.0f);

    TLMultiSlider& opacities = *editor.opacityMultiSlider();
    // The loop ends with the stop at 1 selected. The delete below removes that one and leaves the
    // stop at 0, which is clicked afterwards.
    for (const double end : {0.0, 1.0}) {
        click(opacities, end);
        EXPECT_TRUE(editor.deleteHandleButton()->isVisibleTo(editor.window())) << end;
    }
    editor.deleteHandleButton()->click();
    EXPECT_EQ(gradient->opacityStops().size(), 1);
    EXPECT_EQ(stopHandles(opacities).size(), 1);
    // Deleting leaves nothing selected, so the button disappears and all three boxes are disabled.
    EXPECT_FALSE(editor.deleteHandleButton()->isVisibleTo(editor.window()));
    EXPECT_FALSE(editor.positionBox()->isEnabled());
    EXPECT_FALSE(editor.opacityBox()->isEnabled());
    EXPECT_FALSE(editor.colorBox()->isEnabled());
    click(opacities, 0);
    EXPECT_FALSE(editor.deleteHandleButton()->isVisibleTo(editor.window())) << "the last stop of a kind cannot go";
    // Calls the action directly although the button is hidden: the action itself must refuse to
    // remove the last stop.
    editor.deleteHandleClicked();
    EXPECT_EQ(gradient->opacityStops().size(), 1);
    EXPECT_EQ(stopHandles(opacities).size(), 1);
}

TEST_F(GradientEditorTest, AClickInTheTracksMarginAddsAStopAtTheGradientsEndNotBeyondIt)
{
    TLGradientEditorController editor;
    // One stop of each kind in the middle leaves both ends free, so a stop added at 0 shows up as
    // a second one and comes first.
    const auto gradient = TavGradientPresetItem::createWithOpacityStopsAndColorStops(
        {TavGradientOpacityStop::createWithPositionMidPointOpacity(0.5f, 0.5f, 1)},
        {TavGradientColorStop::createWithPositionMidPointColorItem(0.5f, 0.5f, rgb(0, 1, 0))});
    open(editor, gradient);
    for (TLMultiSlider* slider : {editor.opacityMultiSlider(), editor.colorMultiSlider()}) {
        // Two points from the widget's edge lies left of the track. Converted without a limit, it
        // would give a negative position.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(2, slider->height() / 2));
        ASSERT_NE(slider->selectedHandle(), nullptr);
        EXPECT_EQ(slider->selectedHandle()->value(), 0);
    }
    ASSERT_EQ(gradient->opacityStops().size(), 2);
    ASSERT_EQ(gradient->colorStops().size(), 2);
    EXPECT_EQ(gradient->opacityStops().first()->position(), 0);
    EXPECT_EQ(gradient->colorStops().first()->position(), 0);
}

TEST_F(GradientEditorTest, DraggingAStopMovesItRebuildsItsBarAndTellsTheDelegate)
{
    TLGradientEditorController editor;
    DelegateRecorder recorder;
    const auto gradient = twoStopGradient();
    open(editor, gradient);
    // Set after open(), so that only the drag's own notifications are counted.
    editor.setDelegate(&recorder);
    TLMultiSlider& colors = *editor.colorMultiSlider();
    const QImage before = colors.backgroundPixmap().toImage();

    drag(colors, 0, {0.2, 0.4});
    EXPECT_NEAR(gradient->colorStops().first()->position(), 0.4, 0.01);
    EXPECT_NEAR(scratch(*gradient, TavGradientPresetItem::kActiveHandlePositionKey), 0.4, 0.01);
    // The stops are now at 0.4 and 1 with an unchanged midpoint of 0.5, so the handle belongs at
    // 0.4 + 0.5 * (1 - 0.4) = 0.7.
    EXPECT_NEAR(editor.rightMidPointHandle()->value(), 0.7, 0.01) << "the midpoint follows its segment";
    // The drag has two moves and each must report. It is a lower bound, as the press or the
    // release may report too.
    EXPECT_GE(recorder.propertyChanges, 2);
    EXPECT_NE(colors.backgroundPixmap().toImage(), before);
    // Left of the moved stop the bar now holds its colour (red).
    const QImage after = colors.backgroundPixmap().toImage();
    // A fifth of the width is position 0.2, left of the stop at 0.4, so it is plain red. In a
    // straight blend from red at 0 to blue at 1 the red there would be about 204, which the limit
    // of 240 tells apart.
    EXPECT_GT(after.pixelColor(after.width() / 5, after.height() / 2).red(), 240);
}

TEST_F(GradientEditorTest, OptionsModesAndSliderGeometry)
{
    TLGradientEditorController editor;
    DelegateRecorder recorder;
    const auto gradient = twoStopGradient();
    open(editor, gradient);
    editor.setDelegate(&recorder);

    // Turning midpoints off while one is selected leaves them until another stop is selected.
    TLMultiSlider& colors = *editor.colorMultiSlider();
    // The last stop has to be selected first, as its midpoint handle is the target of the next
    // click.
    click(colors, 1);
    click(colors, 0.5);
    ASSERT_TRUE(colors.selectedHandle()->aux());
    editor.optionsShowMidpointsAction();
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingShowMidPointsInGradientEditor));
    EXPECT_TRUE(shown(editor.leftMidPointHandle()));
    click(colors, 0);
    // With midpoints off the handles are gone altogether, not merely hidden, so the pointers are
    // null.
    EXPECT_EQ(editor.leftMidPointHandle(), nullptr);
    EXPECT_EQ(editor.rightMidPointHandle(), nullptr);
    for (const auto& handle : colors.handles()) EXPECT_FALSE(handle->aux());

    // Finds the action by its text and gives null if there is none. The action belongs to the
    // menu, so the menu must outlive its use. The cast on the last return gives both returns the
    // same type, which the lambda's deduced return type requires.
    const auto menuItem = [&](const QMenu& menu) {
        for (QAction* action : menu.actions())
            if (action->text() == QStringLiteral("Show Midpoints")) return action;
        return static_cast<QAction*>(nullptr);
    };
    {
        const std::unique_ptr<QMenu> menu = editor.optionsMenu();
        ASSERT_NE(menuItem(*menu), nullptr);
        EXPECT_TRUE(menuItem(*menu)->isEnabled());
        EXPECT_FALSE(menuItem(*menu)->isChecked());
    }
    // Segment 0 shows thumbnails only: the editing controls are hidden, the preview shows its name
    // label, the mode is saved and the midpoint option is disabled. Segment 1 brings the controls
    // back.
    editor.segmentClicked(0);
    EXPECT_EQ(editor.viewMode(), TLGradientEditorController::ThumbnailsOnly);
    EXPECT_EQ(editor.thumbnailsView()->height(), 479);
    EXPECT_TRUE(editor.containerView()->isHidden());
    EXPECT_FALSE(editor.gradientPreviewImageView()->nameLabel()->isHidden());
    EXPECT_EQ(TLSettings::integerForKey(TLSettingGradientEditorViewKey), 0);
    // The temporary menu lives until the end of this statement, long enough for its action to be
    // read.
    EXPECT_FALSE(menuItem(*editor.optionsMenu())->isEnabled());
    editor.segmentClicked(1);
    EXPECT_TRUE(editor.gradientPreviewImageView()->nameLabel()->isHidden());
    EXPECT_FALSE(editor.containerView()->isHidden());

    for (const QString& key : {TavGradientPresetItem::kSmoothKey, TavGradientPresetItem::kPigmentMixingKey}) {
        SCOPED_TRACE(key.toStdString());
        // Reset for each key, because the count below is exact.
        recorder.propertyChanges = 0;
        gradient->properties()->setBoolForKey(!gradient->properties()->boolForKey(key), key);
        // Either option changes the look of both bars, and the delegate is told after each one is
        // rebuilt, hence two calls for one change.
        EXPECT_EQ(recorder.propertyChanges, 2) << "once after each bar";
    }

    const TLMultiSlider& opacities = *editor.opacityMultiSlider();
    // The two sliders are laid out as mirror images. At a height of 40 the opacity bar takes y 0
    // to 24 with its handles from 25, while the colour bar takes y 16 to 40 with its handles from
    // 0.
    const double height = opacities.height();
    EXPECT_EQ(opacities.backgroundHeight(), height - 16);
    EXPECT_EQ(opacities.backgroundOriginY(), 0);
    EXPECT_EQ(opacities.handleOriginY(), height - 15);
    EXPECT_TRUE(opacities.mirrorHandles());
    EXPECT_EQ(colors.backgroundHeight(), colors.height() - 16);
    EXPECT_EQ(colors.backgroundOriginY(), 16);
    EXPECT_EQ(colors.handleOriginY(), 0);
    EXPECT_EQ(colors.auxHandleOriginY(), 7);
    EXPECT_FALSE(colors.mirrorHandles());
}

TEST_F(GradientEditorTest, AThumbnailClickEditsACopyWithTheLibraryIdentifierAndTellsTheDelegate)
{
    TLGradientEditorController editor;
    DelegateRecorder recorder;
    open(editor, twoStopGradient());
    editor.setDelegate(&recorder);
    editor.presetViewerCollectionView()->reloadData();
    // Virtual time moves only when told to, so delayed work from the reload gets its chance to run
    // here, before the cell is looked up.
    clock->advance(1);
    TLGenericPresetViewerItem* cell = editor.presetViewerCollectionView()->itemAtIndexPath({0, 0});
    ASSERT_NE(cell, nullptr);
    QTest::mouseClick(cell->view(), Qt::LeftButton, {}, QPoint(5, 5));
    // An ASSERT, because front() below needs an element.
    ASSERT_EQ(recorder.objects.size(), 1u);
    EXPECT_EQ(editor.editedGradient(), recorder.objects.front());
    // The library's own gradient must not be the one edited, or changes in the editor would alter
    // the preset. The stored identifier still links the copy to it.
    EXPECT_NE(editor.editedGradient(), libraryGradient);
    EXPECT_EQ(editor.editedGradient()->storedIdentifier(), QStringLiteral("library-id"));
    EXPECT_EQ(editor.gradientPreviewImageView()->gradient(), editor.editedGradient());
    EXPECT_EQ(stopHandles(*editor.colorMultiSlider()).size(), 2);
    EXPECT_EQ(editor.colorMultiSlider()->selectedHandle(), nullptr) << "a new gradient rebuilds the handles";
}

TEST_F(GradientEditorTest, TheEditorsCloseActionEndsAModalRunWithOneAndTheCloseBoxWithZero)
{
    for (const bool closeAction : {true, false}) {
        SCOPED_TRACE(closeAction);
        TLGradientEditorController editor;
        editor.setEditedGradient(twoStopGradient());
        // Queued before runModal(), which does not return until the run ends. The callback then
        // fires inside the modal event loop. With the window as its context it cannot run once the
        // window is destroyed.
        QTimer::singleShot(0, editor.window(), [&] {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.window()));
            if (closeAction)
                editor.closeAction();
            else
                editor.window()->close();
        });
        EXPECT_EQ(editor.runModal(), closeAction ? 1 : 0);
        EXPECT_FALSE(editor.window()->isVisible());
    }
}

// ---- The strip and the button ----------------------------------------------------------------------

TEST_F(GradientEditorTest, TheStripPaintsOverCheckersFollowsItsColoursAndDragsTheGradientItself)
{
    TLGradientPreviewImageView strip;
    strip.resize(200, 40);
    const auto gradient = twoStopGradient();
    gradient->setNameQuiet(QStringLiteral("Sunset & Sea"));
    // Opacity now runs from 1 at the left to 0 at the right, so one picture holds both the plain
    // colour and the bare checkers.
    gradient->setOpacityInOpacityStop(0, gradient->opacityStops().last());
    strip.setGradient(gradient);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));

    // The transparent end shows the checkerboard's two greys, the opaque end the colour.
    const QImage shot = strip.grab().toImage();
    QSet<int> greys;
    // The block of 8 by 8 pixels at the right edge has to touch a light and a dark square of the
    // checkerboard. Opacity there is at most about 4 percent, so the greys come through.
    for (int x = 192; x < 200; ++x)
        for (int y = 10; y < 18; ++y) greys.insert(shot.pixelColor(x, y).red());
    EXPECT_TRUE(greys.contains(255) && greys.contains(217)) << "checkers at the transparent end";
    EXPECT_GT(shot.pixelColor(1, 20).red(), 240);
    EXPECT_LT(shot.pixelColor(1, 20).blue(), 15);

    EXPECT_TRUE(strip.nameLabel()->isHidden());
    strip.setShowLabel(true);
    EXPECT_FALSE(strip.nameLabel()->isHidden());
    // The ampersand must come back as it was, neither dropped nor doubled as a mnemonic mark.
    EXPECT_EQ(strip.nameLabel()->text(), QStringLiteral("Sunset & Sea"));

    const TavBitmapImage painted = strip.gradientImage();
    // Changes a colour that no stop holds. The strip must react to its own gradient's colours
    // only, so its image stays the same one.
    rgb(0, 1, 0)->properties()->setFloatForKey(0.5f, QStringLiteral("red"));
    EXPECT_TRUE(strip.gradientImage().isSameImage(painted)) << "an unrelated colour repaints nothing";
    // The first stop goes from (1, 0, 0) to black, so the red at the left edge falls from full to
    // none.
    gradient->colorStops().first()->colorItem()->properties()->setFloatForKey(0, QStringLiteral("red"));
    EXPECT_FALSE(strip.gradientImage().isSameImage(painted));
    EXPECT_LT(pixelOf(strip.gradientImage(), 0).red(), 15) << "the stop's new colour";

    // The strip is 200 by 40, so (199, 39) is its last point inside and x = 201 is outside.
    EXPECT_TRUE(strip.canDragAtPoint(QPointF(199, 39)));
    EXPECT_FALSE(strip.canDragAtPoint(QPointF(201, 10)));
    EXPECT_EQ(strip.dataItemAtPoint(QPointF(50, 20)), gradient);
    const std::unique_ptr<QWidget> dragged = strip.representationViewAtPoint(QPointF(50, 20));
    // A square of 60 centred on the grabbed point: 50 - 30 = 20 and 20 - 30 = -10. The negative y
    // is expected, as the picture may stick out of the strip.
    EXPECT_EQ(dragged->geometry(), QRect(20, -10, 60, 60));
    const QImage picture = dragged->grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, 30), QColor(Qt::white)) << "the border";
    EXPECT_EQ(picture.pixelColor(59, 59), QColor(Qt::white));
    // Column 0 is the white border and column 1 the start of the gradient, black since the first
    // stop lost its red above.
    EXPECT_LT(picture.pixelColor(1, 30).red(), 15) << "the thumbnail's first colour";
}

class GradientButtonTest : public GradientEditorTest {
protected:
    void SetUp() override
    {
        GradientEditorTest::SetUp();
        button->resize(60, 30);
        // Must match the name of the slot registered in makeSet(), as that is how the set finds
        // the button's value.
        button->setPropertyName(QStringLiteral("gradient"));
    }
    // Stores the gradient first and then configures the views under the host, so the button picks
    // up the new value. It can be called again with another gradient.
    void bind(const std::shared_ptr<TavGradientPresetItem>& gradient)
    {
        owner->gradient = gradient;
        set->configureObjectView(&host);
    }
    // Null when the slot is empty or holds an object of another type.
    std::shared_ptr<TavGradientPresetItem> slot() const { return std::dynamic_pointer_cast<TavGradientPresetItem>(owner->gradient); }

    // The order of these members matters: the set is made from the owner, and the button needs the
    // host as its parent, which also deletes it. They are destroyed in reverse, so the button goes
    // before the set and the owner.
    std::shared_ptr<GradientSlotOwner> owner = std::make_shared<GradientSlotOwner>();
    std::shared_ptr<TavProperties> set = owner->makeSet();
    QWidget host;
    TLGradientButton* button = new TLGradientButton(&host);
};

TEST_F(GradientButtonTest, TheButtonShowsItsGradientAndFollowsOnlyTheColoursItsStopsHold)
{
    EXPECT_EQ(button->toolTip(), QStringLiteral("Click to open Gradients Editor"));
    bind(nullptr);
    EXPECT_TRUE(button->shownImage().isNull());
    EXPECT_EQ(owner->gradient, nullptr) << "an empty slot stays empty";

    bind(twoStopGradient());
    // The image is drawn at the button's own size in points, set in SetUp.
    EXPECT_EQ(button->shownImage().sizeInPoints(), QSizeF(60, 30));
    EXPECT_GT(pixelOf(button->shownImage(), 0).red(), 240);
    const TavBitmapImage before = button->shownImage();
    rgb(0, 1, 0)->properties()->setFloatForKey(0.5f, QStringLiteral("red"));
    EXPECT_TRUE(button->shownImage().isSameImage(before));

    // A gradient made after the button was bound hears of its colours after the button does: the
    // picture still takes the new colour.
    const auto later = twoStopGradient();
    // Writing the field directly tells no one, so the button has to be updated by hand.
    owner->gradient = later;
    button->updateGradient();
    later->colorStops().first()->colorItem()->properties()->setFloatForKey(0, QStringLiteral("red"));
    EXPECT_LT(pixelOf(button->shownImage(), 0).red(), 15);
}

TEST_F(GradientButtonTest, AModalEditorKeepsItsEditsOnOKAndCancelRestoresTheGradient)
{
    button->setModalEditor(true);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Each pass binds a fresh gradient, so the edits of one do not carry over to the other.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        const auto original = twoStopGradient();
        bind(original);
        // Queued first because click() blocks while the modal editor runs. The callback edits the
        // gradient and then presses the button that ends the run.
        QTimer::singleShot(0, &host, [&] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            // A live edit of the stops: the first colour stop moves.
            original->setPositionInStop(0.3f, original->colorStops().first());
            // Adds a third opacity stop, so the test also sees whether Cancel restores the number
            // of stops and not just a position.
            original->addOpacityStopAtPositionWithOpacity(0.5f, 0.2f);
            for (TLButton* strip : window->findChildren<TLButton*>())
                if (strip->text() == (ok ? QStringLiteral("OK") : QStringLiteral("Cancel"))) strip->click();
        });
        button->click();
        ASSERT_NE(slot(), nullptr);
        // Reads the slot and not the original pointer: what counts is the gradient the owner ends
        // up with, whichever object that is.
        EXPECT_FLOAT_EQ(slot()->colorStops().first()->position(), ok ? 0.3f : 0.0f);
        EXPECT_EQ(slot()->opacityStops().size(), ok ? 3 : 2);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(GradientButtonTest, InTheStandaloneEditorDraggingAStopRepaintsTheButton)
{
    std::vector<TLGradientEditorDelegate*> asked;
    // The opener only records who asked, so no window appears. It holds a reference to the local
    // vector and must be replaced before the test ends, which the empty opener below does.
    TLGradientEditors::installSharedEditor([&](TLGradientEditorDelegate* delegate, const std::shared_ptr<TavGradientPresetItem>&) { asked.push_back(delegate); });
    bind(twoStopGradient());
    button->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front(), button);
    TLGradientEditors::installSharedEditor({});

    TLGradientEditorController editor;
    open(editor, slot());
    // The button acts as the editor's delegate, so each change made in the editor reaches it and
    // it draws its image again.
    editor.setDelegate(button);
    const TavBitmapImage before = button->shownImage();
    drag(*editor.colorMultiSlider(), 1, {0.6, 0.2});
    // The stop that was not dragged must stay at 0 while the other comes down from 1 to 0.2.
    EXPECT_NEAR(slot()->colorStops().first()->position(), 0, 1e-6);
    EXPECT_NEAR(slot()->colorStops().last()->position(), 0.2, 0.01);
    EXPECT_FALSE(button->shownImage().isSameImage(before));
    // Halfway lies past the last stop at 0.2, so it is plain blue. With that stop still at 1 it
    // would be a mix with a good deal of red.
    EXPECT_LT(pixelOf(button->shownImage(), 0.5).red(), 15) << "blue from 0.2 on";
}

}  // namespace gradienteditortest
