// The brush editor on the preset manager's own brushes library: loading, the tip memory across
// tip-kind switches, the default pattern and second tip on their switches, the curve buttons,
// the view modes and their settings, and a size typed on the general page widening the stroke.

#include "tests/support/TemporarySettings.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavStamp.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/values/TavCurvePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "platform/TLSettings.h"
#include "platform/TavVirtualTimerService.h"
#include "ui/controls/TLBitmaskCheckBox.h"
#include "ui/controls/TLBitmaskCheckBoxBox.h"
#include "ui/controls/TLCheckBoxBox.h"
#include "ui/controls/TLControlBox.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLSimpleSegmentControl.h"
#include "ui/controls/TLSliderTextFieldWideBox.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLTextFieldBox.h"
#include "ui/presets/TLBrushEditorController.h"
#include "ui/controls/TLPopover.h"
#include "ui/presets/TLPressureCurvePopoverController.h"
#include "ui/presets/TLBrushPreviewImageView.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerLayout.h"

#include "tests/ui/controls/ReadableBoxes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace brush_editor_test {

// Fixture that gives each test an empty brushes library holding one image-tip brush, and an editor
// that is not yet shown. Tests call open() to load the editor on the default brush, then mostly
// change properties through set() and check what the editor did to the brush and its views. The
// preset manager and the timer service are shared by the whole process, so SetUp and TearDown both
// reset them.
class BrushEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The members below are already constructed when this runs, so the brushes and the editor
        // object exist before the defaults, the clock and the emptied manager are in place.
        TLSettings::registerDefaults();
        TavTimerService::install(clock);
        // Preset containers would otherwise carry brushes from one test into the next. The
        // brushes() call after this fetches the container anew instead of keeping an older
        // pointer.
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        // Items are removed by name, so each pass takes the name of whatever is first now. The
        // loop relies on every removal taking away at least that one item.
        const auto group = brushes()->currentGroup();
        while (!group->items().isEmpty()) group->removeItemsWithNameQuiet(group->items().first()->name());
        group->setSupportsItemsSelection(true);
        imageTipBrush->setName(QStringLiteral("Image tip"));
        // The identifier lets a test recognise a copy of this brush, since the copy is a different
        // object and cannot be matched by pointer.
        imageTipBrush->setStoredIdentifier(QStringLiteral("image-id"));
        group->addItemQuiet(imageTipBrush);
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the editor is still alive here.
        // Pending events are delivered while the virtual clock is still installed, and only then
        // is the clock withdrawn.
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        QCoreApplication::processEvents();
        TavTimerService::install(nullptr);
    }
    static std::shared_ptr<TavPresetContainer> brushes() { return TavPresetManager::sharedInstance().brushesContainer(); }
    // The brush is handed over before window() is asked for, so loading finds a stored brush to
    // configure itself with. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void open()
    {
        editor.setStandalone(true);
        editor.setEditedBrush(brush);
        editor.window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.window()));
    }
    // The brush is looked up again on every call. After didTapPresetItem the editor works on
    // another brush object, and set() then addresses that one while the member brush still points
    // to the first.
    TavProperties& set() const { return *editor.editedBrush()->properties(); }
    // isHidden() looks at the view's own flag and not at its ancestors, so a settings view can be
    // checked even when its page is not the one on screen.
    static bool shown(const QWidget* view) { return !view->isHidden(); }

    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<TavBrushPresetItem> brush = TavBrushPresetItem::defaultBrush();
    // The lambda is called on the spot and yields an opaque black picture, 30 by 20 pixels, which
    // becomes the tip.
    std::shared_ptr<TavBrushPresetItem> imageTipBrush = TavBrushPresetItem::createWithOSImage([] {
        QImage picture(30, 20, QImage::Format_RGBA8888);
        picture.fill(Qt::black);
        return picture;
    }());
    // Declared last, so it is destroyed first, while the brushes, the clock object and the
    // temporary settings still exist.
    TLBrushEditorController editor;
};

TEST_F(BrushEditorTest, ABrushSetBeforeTheWindowIsOnlyStoredUntilLoadingConfiguresIt)
{
    editor.setEditedBrush(brush);
    EXPECT_FALSE(editor.isLoaded());
    EXPECT_EQ(editor.brushPreviewImageView(), nullptr) << "nothing was built";
    open();
    EXPECT_TRUE(editor.isLoaded());
    EXPECT_EQ(editor.brushPreviewImageView()->brush(), brush);
    EXPECT_FALSE(editor.brushPreviewImageView()->image().isNull()) << "loading painted the stroke";

    // A QImage gets a new cache key when it is replaced or painted into, so an unchanged key
    // proves that the stroke was not painted again.
    const qint64 painted = editor.brushPreviewImageView()->image().cacheKey();
    editor.setEditedBrush(brush);
    EXPECT_EQ(editor.brushPreviewImageView()->image().cacheKey(), painted) << "the same brush again changes nothing";
}

TEST_F(BrushEditorTest, SwitchingTheTipKindAndBackRestoresTheEditedTipUntilAnotherBrushIsPicked)
{
    open();
    // The two values are written to the circle tip before the switch, so the circle tip that comes
    // back can be told from one made with defaults.
    brush->stamp()->properties()->setFloatForKey(40, QStringLiteral("diameter"));
    brush->stamp()->properties()->setFloatForKey(0.3f, QStringLiteral("hardness"));
    set().setIntegerForKey(TavStamp::Image, QStringLiteral("stampType"));
    EXPECT_EQ(brush->stamp()->type(), TavStamp::Image);
    set().setIntegerForKey(TavStamp::Circle, QStringLiteral("stampType"));
    // This is an ASSERT because the values read next only mean something on a circle tip.
    ASSERT_EQ(brush->stamp()->type(), TavStamp::Circle);
    EXPECT_FLOAT_EQ(brush->stamp()->properties()->floatForKey(QStringLiteral("diameter")), 40);
    EXPECT_FLOAT_EQ(brush->stamp()->properties()->floatForKey(QStringLiteral("hardness")), 0.3f);

    // Picking from the library changes the edited brush to a copy, so the library's own item stays
    // as it was while the copy is changed.
    editor.didTapPresetItem(imageTipBrush);
    const auto picked = editor.editedBrush();
    ASSERT_NE(picked, imageTipBrush) << "a copy is edited";
    EXPECT_EQ(picked->storedIdentifier(), QStringLiteral("image-id"));
    set().setIntegerForKey(TavStamp::Circle, QStringLiteral("stampType"));
    ASSERT_EQ(picked->stamp()->type(), TavStamp::Circle);
    // The reference value comes from a newly created circle tip instead of a fixed number. Had the
    // remembered tip survived the change of brush, the picked brush would show the 40 set above.
    const auto fresh = TavStamp::classFromType(TavStamp::Circle)->create();
    EXPECT_FLOAT_EQ(picked->stamp()->properties()->floatForKey(QStringLiteral("diameter")), fresh->properties()->floatForKey(QStringLiteral("diameter")))
        << "the memory went with the other brush";
}

TEST_F(BrushEditorTest, ThePatternSwitchGivesADefaultPatternOnlyToABrushWithout)
{
    open();
    // The default pattern is only given to a brush that has none, so this must hold first. The
    // scale of 3 written next is there to be overwritten when the switch goes on.
    ASSERT_EQ(brush->pattern(), nullptr);
    set().setFloatForKey(3, QStringLiteral("patternScale"));
    set().setBoolForKey(true, QStringLiteral("patternEnabled"));
    ASSERT_NE(brush->pattern(), nullptr);
    // Giving the default pattern also resets its settings, so patternScale is expected at 1 and
    // not at the 3 written before the switch. The switches among the keys are read as floats,
    // where 0 means off.
    const std::pair<const char*, float> defaults[] = {{"patternScale", 1.0f},  {"patternOpacity", 1.0f},  {"patternFiltering", 2},
                                                      {"patternAngle", 0},     {"patternBrightness", 0}, {"patternContrast", 0},
                                                      {"patternEachStroke", 0}, {"patternInvert", 0}};
    for (const auto& [key, value] : defaults) EXPECT_FLOAT_EQ(set().floatForKey(QString::fromLatin1(key)), value) << key;
    EXPECT_TRUE(shown(editor.patternSettingsView()));

    // The second round starts with a pattern present. Switching off hides the settings but keeps
    // the pattern object, and the scale of 2 written while it is off must survive switching on
    // again.
    const auto kept = brush->pattern();
    set().setBoolForKey(false, QStringLiteral("patternEnabled"));
    EXPECT_FALSE(shown(editor.patternSettingsView()));
    set().setFloatForKey(2, QStringLiteral("patternScale"));
    set().setBoolForKey(true, QStringLiteral("patternEnabled"));
    EXPECT_EQ(brush->pattern(), kept);
    EXPECT_FLOAT_EQ(set().floatForKey(QStringLiteral("patternScale")), 2) << "a brush with a pattern keeps its settings";
}

TEST_F(BrushEditorTest, TheSecondTipSwitchGivesACircleTipOnceAndTheAuxModeChoosesItsView)
{
    // The second tip is cleared before loading so that the switch has to create one, whatever the
    // default brush brings along.
    brush->setSecondStamp(nullptr);
    open();
    set().setBoolForKey(true, QStringLiteral("auxStampEnabled"));
    ASSERT_NE(brush->secondStamp(), nullptr);
    EXPECT_EQ(brush->secondStamp()->type(), TavStamp::Circle);
    // The pointer is kept to show that off and on again returns the same tip object and does not
    // create a second one.
    const auto tip = brush->secondStamp();
    set().setBoolForKey(false, QStringLiteral("auxStampEnabled"));
    set().setBoolForKey(true, QStringLiteral("auxStampEnabled"));
    EXPECT_EQ(brush->secondStamp(), tip);

    for (const int mode : {1, 2, 3}) {
        set().setIntegerForKey(mode, QStringLiteral("auxMode"));
        // The expectation follows the value read back, not the one written, so it also holds if
        // the property stores something else. Stored 1 shows the separate view, and every other
        // value shows the mutating view.
        const qint64 stored = set().integerForKey(QStringLiteral("auxMode"));
        EXPECT_EQ(shown(editor.auxModeSeparateView()), stored == 1) << mode;
        EXPECT_EQ(shown(editor.auxModeMutatingView()), stored != 1) << mode;
    }
}

TEST_F(BrushEditorTest, CurveButtonsFollowThePressureAndTiltBitsAndAttachTheBrushsOwnCurves)
{
    open();
    const QString sizeControl = QStringLiteral("dynamicsSizeControl");
    // The button is fetched once, before the control changes, so the loop also shows that this
    // same button follows each new value.
    QAbstractButton* sizeButton = editor.curveButton(sizeControl);
    ASSERT_NE(sizeButton, nullptr);
    // Bit 1 is Pressure, 2 is Tilt and 4 is Velocity, and only the first two have curves. So 4
    // alone disables the button, 5 (4 + 1) enables it through Pressure, 2 enables it through Tilt,
    // and 0 disables it.
    for (const auto& [control, enabled] : {std::pair{4, false}, {5, true}, {2, true}, {0, false}}) {
        set().setIntegerForKey(control, sizeControl);
        EXPECT_EQ(sizeButton->isEnabled(), enabled) << control;
    }

    set().setIntegerForKey(1, sizeControl);
    sizeButton->click();
    const TLPressureCurvePopoverController* sizeCurves = editor.pressureCurvePopoverController();
    ASSERT_NE(sizeCurves, nullptr);
    ASSERT_NE(editor.pressureCurvePopover(), nullptr);
    EXPECT_TRUE(editor.pressureCurvePopover()->isVisible());
    // The popover's controller receives the control value that was set before the click, here
    // Pressure alone.
    EXPECT_EQ(sizeCurves->dynamicControl(), 1u);
    ASSERT_NE(sizeCurves->curve(), nullptr);
    EXPECT_EQ(sizeCurves->curve(), brush->curveNamed(QStringLiteral("stylusSizeCurve"))) << "the brush's own object, edited in place";
    // The tilt curve is attached although the Tilt bit is off, so the curves handed over do not
    // depend on which bits are set.
    EXPECT_NE(sizeCurves->tiltCurve(), nullptr);
    EXPECT_EQ(sizeCurves->tiltCurve(), brush->curveNamed(QStringLiteral("stylusSizeTiltCurve")));
    // The popover lies right of the button it was opened from.
    const QRect buttonFrame(sizeButton->mapToGlobal(QPoint(0, 0)), sizeButton->size());
    // QRect::right() is the last pixel inside the rectangle. For a button at x 100 with width 20
    // it is 119, so a popover starting at 118 or further right passes.
    EXPECT_GE(editor.pressureCurvePopover()->popoverWindow()->geometry().left(), buttonFrame.right() - 1);

    set().setIntegerForKey(1, QStringLiteral("dynamicsAngleControl"));
    editor.curveButton(QStringLiteral("dynamicsAngleControl"))->click();
    const TLPressureCurvePopoverController* angleCurves = editor.pressureCurvePopoverController();
    ASSERT_NE(angleCurves, nullptr);
    EXPECT_NE(angleCurves, sizeCurves) << "a new popover for every press";
    EXPECT_NE(angleCurves->curve(), nullptr);
    EXPECT_EQ(angleCurves->tiltCurve(), nullptr) << "the angle has no tilt curve";
}

// Every dynamic's row offers the bits its control accepts alone, as check boxes that add and
// remove their bit; the angle's row never offers Tilt.
TEST_F(BrushEditorTest, DynamicsRowsOfferEachInputBitAndTickingItSetsTheBit)
{
    // A brush of the option lists the test's preset manager holds now.
    brush = TavBrushPresetItem::defaultBrush();
    open();
    // Finds the row by the property it edits and not by its position on the page. The first match
    // wins, and null means that the page has no such row.
    const auto rowOf = [this](const QString& key) -> TLBitmaskCheckBoxBox* {
        for (QWidget* view : editor.page(TLBrushEditorController::Dynamics)->findChildren<QWidget*>())
            if (auto* row = dynamic_cast<TLBitmaskCheckBoxBox*>(view); row && row->propertyName() == key) return row;
        return nullptr;
    };
    // Collects the captions in the order of the check boxes, so comparing the lists checks the
    // order of the choices as well as their names.
    const auto namesOf = [](const TLBitmaskCheckBoxBox& row) {
        QStringList names;
        for (const TLBitmaskCheckBox* box : row.checkboxes())
            for (QWidget* child : box->findChildren<QWidget*>())
                if (const auto* label = dynamic_cast<const TLLabel*>(child)) names << label->stringValue();
        return names;
    };
    // The rows to check come from the editor's own table, so a dynamic added there is tested here
    // too and must offer the Pressure, Tilt, Velocity set unless it is the angle.
    for (const auto& dynamic : TLBrushEditorController::curveDynamics()) {
        const QString key = QString::fromLatin1(dynamic.controlKey);
        const TLBitmaskCheckBoxBox* row = rowOf(key);
        ASSERT_NE(row, nullptr) << dynamic.controlKey;
        const QStringList expected = key == QLatin1String("dynamicsAngleControl")
                                         ? QStringList{"Pressure", "Rotation", "Stroke Direction", "Initial Direction"}
                                         : QStringList{"Pressure", "Tilt", "Velocity"};
        EXPECT_EQ(namesOf(*row), expected) << dynamic.controlKey;
    }

    const QString sizeControl = QStringLiteral("dynamicsSizeControl");
    set().setIntegerForKey(0, sizeControl);
    // The same box objects are used for all the clicks that follow, so the row must update its
    // boxes in place when the value changes.
    const QList<TLBitmaskCheckBox*> size = rowOf(sizeControl)->checkboxes();
    // Pressure, Tilt, Velocity in turn; each click leaves the value and every box's state.
    const struct { int box; int value; } clicks[] = {{1, 2}, {2, 6}, {0, 7}, {1, 5}, {0, 4}, {2, 0}};
    // From 0, Tilt gives 2, Velocity makes it 6 and Pressure 7. Then Tilt goes off for 5, Pressure
    // for 4 and Velocity for 0. For this row the box index is also the bit number, which the inner
    // check uses: at 5, boxes 0 and 2 are ticked and box 1 is not.
    for (const auto& click : clicks) {
        size[click.box]->click();
        EXPECT_EQ(set().integerForKey(sizeControl), click.value) << "box " << click.box;
        for (int bit = 0; bit < 3; ++bit) EXPECT_EQ(size[bit]->isChecked(), (click.value & (1 << bit)) != 0) << click.value << " bit " << bit;
    }
    EXPECT_FALSE(editor.curveButton(sizeControl)->isEnabled()) << "nothing with a curve is on";
    // The value goes from 0 to 2, which has to enable the button at once, without reloading the
    // page.
    size[1]->click();
    EXPECT_TRUE(editor.curveButton(sizeControl)->isEnabled()) << "Tilt has a curve";

    // Rotation and Initial Direction go together; Stroke Direction then stands alone.
    const QString angleControl = QStringLiteral("dynamicsAngleControl");
    set().setIntegerForKey(0, angleControl);
    const QList<TLBitmaskCheckBox*> angle = rowOf(angleControl)->checkboxes();
    // Here the box index is not the bit number: the boxes stand for 1, 8, 16 and 32. Rotation
    // gives 8 and Initial Direction adds 32 for 40. Stroke Direction clears both and leaves 16,
    // Pressure replaces that with 1, and a second click on Pressure leaves 0.
    const struct { int box; int value; } angleClicks[] = {{1, 8}, {3, 40}, {2, 16}, {0, 1}, {0, 0}};
    for (const auto& click : angleClicks) {
        angle[click.box]->click();
        EXPECT_EQ(set().integerForKey(angleControl), click.value) << "box " << click.box;
    }
}

TEST_F(BrushEditorTest, ViewModesPagesAndTheirSettings)
{
    // Both settings are written before open(), because the editor takes its starting view and
    // thumbnail kind from them.
    TLSettings::setIntegerForKey(0, TLSettingBrushEditorViewKey);
    TLSettings::setIntegerForKey(0, TLSettingBrushEditorThumbnailKey);
    open();
    TLBrushPreviewImageView* preview = editor.brushPreviewImageView();
    TLGenericPresetViewerLayout* layout = editor.presetViewerCollectionView()->collectionViewLayout();
    EXPECT_EQ(editor.viewMode(), TLBrushEditorController::ThumbnailsOnly);
    // The page on show is the one whose parent is the container view. The checks below use this to
    // tell which page is current.
    EXPECT_EQ(editor.page(TLBrushEditorController::General)->parentWidget(), editor.containerView());
    EXPECT_EQ(editor.panelSegmentControl()->selectedSegment(), 0);
    EXPECT_TRUE(preview->nameLabel()->isVisibleTo(preview));
    EXPECT_EQ(editor.thumbnailsView()->height(), 513);
    // The stored thumbnail setting and the layout's mode are one apart: setting 0 goes with mode
    // 1, and setting 1 with mode 2 further down.
    EXPECT_EQ(layout->viewMode(), 1) << "tip thumbnails";
    EXPECT_EQ(preview->viewerLayout(), layout);
    EXPECT_FALSE(editor.canShowInfo());

    // Choosing a segment has to store the mode as well as show it, so the setting is read back
    // here.
    editor.segmentClicked(1);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingBrushEditorViewKey), 1);
    EXPECT_FALSE(preview->nameLabel()->isVisibleTo(preview));
    EXPECT_TRUE(editor.canShowInfo()) << "editor mode on the general page";
    // Info needs both editor mode and the general page. Moving to Wetness while staying in editor
    // mode takes it away again.
    editor.brushEditorViewModeAction(TLBrushEditorController::Wetness);
    EXPECT_EQ(editor.containerView()->height(), 484);
    EXPECT_TRUE(editor.thumbnailsView()->isHidden());
    EXPECT_FALSE(editor.canShowInfo());
    // A number without a page must be ignored, which leaves Wetness in the container.
    editor.brushEditorViewModeAction(9);
    EXPECT_EQ(editor.page(TLBrushEditorController::Wetness)->parentWidget(), editor.containerView()) << "no such page";

    editor.optionsStrokeThumbnailsAction();
    EXPECT_EQ(layout->viewMode(), 2);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingBrushEditorThumbnailKey), 1);

    // The limits are read from the property, so the test does not depend on their numbers. The
    // flat hotspot box is enabled at the largest blur radius and disabled at the smallest.
    const auto wetBlur = set().propertyForKey(QStringLiteral("wetBlurRadius"));
    set().setFloatForKey(wetBlur->maximumValue(), QStringLiteral("wetBlurRadius"));
    EXPECT_TRUE(editor.flatHotspotBox()->isEnabled());
    set().setFloatForKey(wetBlur->minimumValue(), QStringLiteral("wetBlurRadius"));
    EXPECT_FALSE(editor.flatHotspotBox()->isEnabled());
    set().setBoolForKey(true, QStringLiteral("patternEachStroke"));
    EXPECT_TRUE(editor.overrideBriConBox()->isEnabled());
    set().setBoolForKey(false, QStringLiteral("patternEachStroke"));
    EXPECT_FALSE(editor.overrideBriConBox()->isEnabled());
}

// Every brush parameter has one row, on its page and in the view of its kind: the switches head
// their pages, the aux mode stands above both second-tip views, and the colour views hold the
// colour settings alone.
TEST_F(BrushEditorTest, EveryBrushParameterHasOneRowOnItsPageInTheViewOfItsKind)
{
    open();
    // Searches all descendants, so a row in a nested view also counts for every view around it.
    // Repeated keys are kept, which lets the count below expose a parameter that has two rows.
    const auto keysIn = [](const QWidget* view) {
        QStringList keys;
        for (QWidget* child : view->findChildren<QWidget*>())
            if (const auto* box = dynamic_cast<const TLControlBox*>(child); box && !box->propertyName().isEmpty()) keys << box->propertyName();
        return keys;
    };
    // Pages are asked for by number, so rows on pages that are not currently shown are collected
    // as well.
    QStringList everyRow;
    for (int page = TLBrushEditorController::General; page < TLBrushEditorController::PageCount; ++page) everyRow << keysIn(editor.page(page));
    for (const QString& key : set().allKeys())
        if (key != QLatin1String("iosKeyboardUnit")) EXPECT_EQ(everyRow.count(key), 1) << key.toStdString();

    struct Placement {
        const char* key;
        int page;
        const QWidget* view;  // the innermost view that holds the row; the page itself when none
    };
    using E = TLBrushEditorController;
    // Each entry names the innermost view only. The views around it are worked out in the loop
    // below.
    const Placement placements[] = {
        {"opacity", E::General, nullptr},
        {"showColoredPreview", E::General, nullptr},
        {"stampType", E::Stamp, nullptr},
        {"patternEnabled", E::Pattern, nullptr},
        {"patternScale", E::Pattern, editor.patternSettingsView()},
        {"patternOverrideStampBriCon", E::Pattern, editor.patternSettingsView()},
        {"auxStampEnabled", E::AuxStamp, nullptr},
        {"auxMode", E::AuxStamp, editor.auxStampSettingsView()},
        {"auxSpacing", E::AuxStamp, editor.auxModeSeparateView()},
        {"auxSizeRatio", E::AuxStamp, editor.auxModeMutatingView()},
        {"jitterEnabled", E::Jitter, nullptr},
        {"scatterX", E::Jitter, editor.jitterSettingsView()},
        {"jitterStrokeAngle", E::Jitter, editor.jitterSettingsView()},
        {"jitterHue", E::Jitter, editor.jitterColorStampView()},
        {"jitterStrokeLabB", E::Jitter, editor.jitterColorStrokeView()},
        {"flatHotspot", E::Wetness, nullptr},
        {"smudgeWithoutSpacing", E::Wetness, nullptr},
        {"dynamicsEnabled", E::Dynamics, nullptr},
        {"sharpTaper", E::Dynamics, editor.dynamicsMainView()},
        {"dynamicsStampContrastControl", E::Dynamics, editor.dynamicsMainView()},
        {"dynamicsPreserveLuminosity", E::Dynamics, editor.dynamicsColorView()},
    };
    const QList<const QWidget*> innerViews = {editor.patternSettingsView(),  editor.auxStampSettingsView(),  editor.auxModeSeparateView(),
                                              editor.auxModeMutatingView(),  editor.jitterSettingsView(),    editor.jitterColorStampView(),
                                              editor.jitterColorStrokeView(), editor.dynamicsSettingsView(), editor.dynamicsMainView(),
                                              editor.dynamicsColorView()};
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.key);
        EXPECT_TRUE(keysIn(editor.page(p.page)).contains(QLatin1String(p.key)));
        for (const QWidget* view : innerViews) {
            // A view should hold the row if it is the named view or lies around it. isAncestorOf()
            // does not count a view as its own ancestor, hence the separate comparison. For
            // opacity the named view is null, so none of the inner views may hold it.
            const bool holds = view == p.view || (p.view && view->isAncestorOf(p.view));
            EXPECT_EQ(keysIn(view).contains(QLatin1String(p.key)), holds) << "view " << innerViews.indexOf(view);
        }
    }

    // Sorting makes the comparison independent of the order of rows in the layout. Joining the
    // complete list means that an extra, missing or doubled row fails it.
    const auto sortedKeysIn = [&](const QWidget* view) {
        QStringList keys = keysIn(view);
        keys.sort();
        return keys.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(sortedKeysIn(editor.jitterColorStrokeView()), "jitterStrokeHue jitterStrokeHuePreserveLuminosity jitterStrokeLabA jitterStrokeLabB "
                                                           "jitterStrokeLabL jitterStrokeLightness jitterStrokeSaturation jitterStrokeWithColor");
    EXPECT_EQ(sortedKeysIn(editor.dynamicsColorView()), "dynamicColor dynamicsBrightnessControl dynamicsColorControl dynamicsHueControl "
                                                       "dynamicsLabAControl dynamicsLabBControl dynamicsLabLControl dynamicsPreserveLuminosity "
                                                       "dynamicsSaturationControl");
}

// Every page's rows show human captions and whole numbers, for each kind of tip.
TEST_F(BrushEditorTest, EveryPageShowsHumanCaptionsAndWholeNumbers)
{
    open();
    editor.segmentClicked(1);
    // The pages are gone through once for each kind of tip, since changing the tip can change
    // which rows a page shows.
    for (const auto& edited : {brush, imageTipBrush}) {
        editor.setEditedBrush(edited);
        for (int page = TLBrushEditorController::General; page <= TLBrushEditorController::Dynamics; ++page) {
            SCOPED_TRACE(page);
            // The page is made current before it is examined, so its rows are checked in the state
            // they have on screen.
            editor.brushEditorViewModeAction(page);
            EXPECT_EQ(readableboxes::unreadableParts(*editor.page(page)), "");
        }
    }
}

// The widest run of stroke pixels down any column of the preview's picture.
int strokeBandWidth(const QImage& picture)
{
    // Converting first gives one known pixel format, whatever the preview painted in.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    int widest = 0;
    for (int x = 0; x < rgba.width(); ++x)
        for (int y = 0, run = 0; y < rgba.height(); ++y) {
            // A pixel counts as stroke when its grey value is above 80, so the stroke must be
            // lighter than its background. Greys of 0, 200, 200, 0, 90 down a column give runs of
            // 0, 1, 2, 0, 1 and a width of 2. The run starts again at 0 for each column.
            run = qGray(rgba.pixel(x, y)) > 80 ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    return widest;
}

TEST_F(BrushEditorTest, ASizeTypedOnTheGeneralPageWidensTheSampleStroke)
{
    // Setting 1 opens the editor in editor mode, where the general page and its size field are on
    // screen to be typed into.
    TLSettings::setIntegerForKey(1, TLSettingBrushEditorViewKey);
    brush->stamp()->properties()->setFloatForKey(10, QStringLiteral("diameter"));
    open();
    TLSliderTextFieldWideBox* sizeRow = nullptr;
    // Visibility is part of the match, so a diameter row that is hidden is passed over. If several
    // visible rows matched, the last one would be used.
    for (QWidget* view : editor.page(TLBrushEditorController::General)->findChildren<QWidget*>())
        if (auto* row = dynamic_cast<TLSliderTextFieldWideBox*>(view); row && row->propertyName() == QLatin1String("diameter") && row->isVisibleTo(editor.window()))
            sizeRow = row;
    ASSERT_NE(sizeRow, nullptr);
    // The width is measured before typing, as the later picture is only judged against this one.
    const int thin = strokeBandWidth(editor.brushPreviewImageView()->image());

    TLTextField* field = sizeRow->textField();
    // Only the start of the text is compared, so anything the field shows after the number does
    // not matter.
    ASSERT_TRUE(field->text().startsWith(QStringLiteral("10"))) << "bound to the main tip";
    // Keyboard focus only takes effect in the active window, so the test waits for activation
    // before it focuses the field.
    editor.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.window()));
    field->setFocus(Qt::TabFocusReason);
    // Selecting everything lets Backspace empty the field. Otherwise the typed 40 would be added
    // to the old text.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QStringLiteral("40"));
    QTest::keyClick(field, Qt::Key_Return);
    // Checks that the typed value reached the tip, so that a failure of the width check below
    // points to the painting and not to the text field.
    ASSERT_FLOAT_EQ(brush->stamp()->properties()->floatForKey(QStringLiteral("diameter")), 40);
    const int wide = strokeBandWidth(editor.brushPreviewImageView()->image());
    // The diameter grows fourfold, from 10 to 40, but the band only has to become more than twice
    // as wide.
    EXPECT_GT(wide, thin * 2) << thin << " -> " << wide;
}

}  // namespace brush_editor_test
