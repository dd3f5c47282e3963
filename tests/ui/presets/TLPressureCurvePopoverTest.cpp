// A brush dynamic's curve popover on its own, with the real curve editor: which curve each control
// value edits and with which indicator, reset and flip, the settings-held curve clipboard across
// popovers and a restart, and the Options menu's snapping item.

#include "tests/support/TemporarySettings.h"

#include "engine/values/TavCurvePointPresetItem.h"
#include "engine/values/TavCurvePresetItem.h"
#include "platform/TLSettings.h"
#include "ui/controls/TLBackgroundColorView.h"
#include "ui/controls/TLCurveEditorView.h"
#include "ui/controls/TLSimpleSegmentControl.h"
#include "ui/presets/TLPressureCurvePopoverController.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace curvepopovertest {

using Points = QList<TavPoint>;

// Each call builds new point items and a new curve, so a test can edit one curve without touching
// another made from the same numbers.
std::shared_ptr<TavCurvePresetItem> curveThrough(const Points& points)
{
    TavCurvePresetItem::Points made;
    for (const TavPoint& point : points) made.append(TavCurvePointPresetItem::createWithPoint(point));
    return TavCurvePresetItem::createWithPointsArray(made);
}

// The coordinates are copied out by value. A list taken before an edit therefore keeps the old
// points, although the controller changes the curve object in place.
Points pointsOf(const TavCurvePresetItem& curve)
{
    Points points;
    for (const auto& point : curve.points()) points.append(point->cgPoint());
    return points;
}

QStringList segmentLabels(const TLSimpleSegmentControl& segment)
{
    QStringList labels;
    for (int i = 0; i < segment.segmentCount(); ++i) labels.append(segment.labelForSegment(i));
    return labels;
}

// The popovers edit the very curve objects they are given, so the tests hold on to their own
// pointers and read the results from there.
class CurvePopoverTest : public ::testing::Test {
protected:
    void SetUp() override { TLSettings::registerDefaults(); }
    // A popover for the dynamic's curves, its view loaded.
    std::unique_ptr<TLPressureCurvePopoverController> popover(std::uint64_t control, const std::shared_ptr<TavCurvePresetItem>& pressure,
                                                              const std::shared_ptr<TavCurvePresetItem>& tilt)
    {
        // Both curves and the control value go in before view(), since that call loads the view
        // and the segments and the editor depend on them.
        auto made = std::make_unique<TLPressureCurvePopoverController>();
        made->setCurve(pressure);
        made->setTiltCurve(tilt);
        made->setDynamicControl(control);
        made->view();
        return made;
    }

    TemporarySettings settings;
    // The two curves differ in shape and in number of points, so a mix-up of pressure and tilt
    // cannot pass unnoticed.
    std::shared_ptr<TavCurvePresetItem> pressure = curveThrough({{0, 0}, {0.5, 0.25}, {1, 1}});
    std::shared_ptr<TavCurvePresetItem> tilt = curveThrough({{0, 1}, {1, 0}});
};

}  // namespace curvepopovertest

using namespace curvepopovertest;

TEST_F(CurvePopoverTest, TheControlValueChoosesTheSegmentsTheEditedCurveAndItsIndicator)
{
    // The control value is a set of bits: 1 for pressure, 2 for tilt, 4 for velocity. So 3 offers
    // both segments, while 1 | 4 = 5 offers pressure only, the velocity bit adding no segment.
    const struct {
        std::uint64_t control;
        QStringList segments;
        bool editsTilt;
        qint64 indicator;
    } cases[] = {
        {3, {"Pressure", "Tilt"}, false, TLCurveEditorView::kPressureIndicator},
        {2, {"Tilt"}, true, TLCurveEditorView::kTiltIndicator},
        {1, {"Pressure"}, false, TLCurveEditorView::kPressureIndicator},
        // Velocity alone has no curve of its own: the pressure curve, the segments as built.
        {4, {"Pressure", "Tilt"}, false, TLCurveEditorView::kPressureIndicator},
        {1 | 4, {"Pressure"}, false, TLCurveEditorView::kPressureIndicator},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const auto controller = popover(c.control, pressure, tilt);
        TLSimpleSegmentControl& segment = *controller->curveSegment();
        EXPECT_EQ(segmentLabels(segment), c.segments);
        // The index counts the segments shown, not the kinds of curve: for control 2 segment 0 is
        // "Tilt", and the tilt curve is edited although the selection is 0.
        EXPECT_EQ(segment.selectedSegment(), 0);
        TLCurveEditorView& editor = *controller->curveEditorView();
        EXPECT_EQ(controller->currentCurve(), c.editsTilt ? tilt : pressure);
        EXPECT_EQ(editor.curvePresetItem(), controller->currentCurve());
        EXPECT_EQ(editor.curveIndicatorMode(), c.indicator);
        EXPECT_TRUE(editor.singleCurveMode());
        EXPECT_EQ(editor.margin(), 10);
        ASSERT_TRUE(controller->backgroundView()->backgroundColor());
        // Comparing the 8-bit values keeps float rounding out of it: 0.15 becomes 38 on both
        // sides.
        EXPECT_EQ(controller->backgroundView()->backgroundColor()->rgba(), QColor::fromRgbF(0.15f, 0.15f, 0.15f, 1).rgba());
    }

    // Both: the second segment edits the tilt curve with the tilt indicator, and back.
    const auto both = popover(3, pressure, tilt);
    // The selection is set from code here, so the click handler is called by hand to bring the
    // editor to the chosen curve.
    both->curveSegment()->setSelectedSegment(1);
    both->didClickSegnent();
    EXPECT_EQ(both->curveEditorView()->curvePresetItem(), tilt);
    EXPECT_EQ(both->curveEditorView()->curveIndicatorMode(), TLCurveEditorView::kTiltIndicator);
    both->curveSegment()->setSelectedSegment(0);
    both->didClickSegnent();
    EXPECT_EQ(both->curveEditorView()->curvePresetItem(), pressure);
    // A hidden segment control chooses nothing.
    both->curveSegment()->setSelectedSegment(1);
    both->curveSegment()->hide();
    // The second segment is still selected, so only the hiding can have brought the pressure curve
    // back. No handler ran in between: the answer is worked out at the time of the call.
    EXPECT_EQ(both->currentCurve(), pressure);
}

TEST_F(CurvePopoverTest, ResetLeavesTheStraightCurveAndFlippingTwiceGivesTheCurveBack)
{
    // The heights are uneven, so the flip shows: 0.1 becomes 0.9 and 0.2 becomes 0.8, while 0.5
    // stays where it is. The tilt curve may be null, as control 1 does not ask for it.
    const auto five = curveThrough({{0, 0.1}, {0.2, 0.5}, {0.4, 0.2}, {0.7, 0.9}, {1, 0.6}});
    const auto controller = popover(1, five, nullptr);
    const Points before = pointsOf(*five);
    controller->flipCurve();
    const Points flipped = pointsOf(*five);
    ASSERT_EQ(flipped.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) EXPECT_FLOAT_EQ(float(flipped[i].y), float(1 - before[i].y)) << i;
    controller->flipCurve();
    // Whole points are compared here, so this also covers the x values, which the loop above
    // leaves out.
    EXPECT_EQ(pointsOf(*five), before);

    controller->resetCurve();
    // Reset does more than straighten the five points: it leaves just the two end points in the
    // same curve object.
    EXPECT_EQ(pointsOf(*five), (Points{{0, 0}, {1, 1}}));
    EXPECT_TRUE(five->isIdentityCurve());
}

TEST_F(CurvePopoverTest, ACopiedCurvePastesIntoAnotherDynamicAlsoAfterARestartAndOnlyFromAnArray)
{
    const auto size = popover(3, pressure, tilt);
    const auto flowPressure = curveThrough({{0, 0}, {1, 1}});
    const auto flowTilt = curveThrough({{0, 0}, {1, 1}});
    const auto flow = popover(3, flowPressure, flowTilt);

    // Nothing copied yet: the registered default is no array.
    flow->didClickPasteButton();
    // Pasting with an empty clipboard leaves the straight curve as it was.
    EXPECT_EQ(pointsOf(*flowPressure), (Points{{0, 0}, {1, 1}}));

    size->didClickCopyButton();
    ASSERT_TRUE(TLSettings::arrayForKey(TLSettingCurveClipboardKey));
    flow->didClickPasteButton();
    // The paste puts the copied points into the curve object the flow popover already has, so the
    // test's pointer sees them.
    EXPECT_EQ(pointsOf(*flowPressure), pointsOf(*pressure));

    // The clipboard outlives the application: into the flow's tilt curve after a restart.
    settings.reopen();
    // The defaults are registered again, as at the start of an application.
    TLSettings::registerDefaults();
    // A paste goes to the curve being edited, so the tilt segment is chosen first. The clipboard
    // does not remember which kind of curve it came from: pressure points land in a tilt curve.
    flow->curveSegment()->setSelectedSegment(1);
    flow->didClickSegnent();
    flow->didClickPasteButton();
    EXPECT_EQ(pointsOf(*flowTilt), pointsOf(*pressure));

    const auto untouched = curveThrough({{0, 0.5}, {1, 0.5}});
    const auto third = popover(1, untouched, nullptr);
    const Points kept = pointsOf(*untouched);
    // A number, a string and a map each replace the array left by the copy above. The paste has to
    // leave the curve alone for each of them rather than empty it.
    for (const QVariant& notAnArray : {QVariant(0), QVariant(QStringLiteral("points")), QVariant(QVariantMap{{"x", 1}})}) {
        TLSettings::setObjectForKey(notAnArray, TLSettingCurveClipboardKey);
        third->didClickPasteButton();
        EXPECT_EQ(pointsOf(*untouched), kept) << notAnArray.toString().toStdString();
    }
}

TEST_F(CurvePopoverTest, TheOptionsMenuResetsAndItsSnapItemShowsAndFlipsTheSetting)
{
    const auto controller = popover(1, pressure, nullptr);
    // Both starting values are tried, so the check mark has to come from the setting and the
    // trigger has to flip it: true to false, then false to true. The menu is built anew after each
    // change of the setting.
    for (const bool snapping : {true, false}) {
        SCOPED_TRACE(snapping);
        TLSettings::setBoolForKey(snapping, TLSettingCurveSnappingKey);
        const std::unique_ptr<QMenu> menu = controller->optionsMenu();
        EXPECT_EQ(menu->title(), QStringLiteral("Options"));
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0]->text(), QStringLiteral("Reset"));
        EXPECT_EQ(items[1]->text(), QStringLiteral("Snap"));
        EXPECT_TRUE(items[0]->isEnabled() && items[1]->isEnabled());
        EXPECT_FALSE(items[0]->isChecked());
        EXPECT_EQ(items[1]->isChecked(), snapping);
        EXPECT_TRUE(items[0]->shortcut().isEmpty() && items[1]->shortcut().isEmpty());
        items[1]->trigger();
        EXPECT_EQ(TLSettings::boolForKey(TLSettingCurveSnappingKey), !snapping);
    }
    // The temporary menu lives until the end of this statement, long enough for its action to run.
    controller->optionsMenu()->actions()[0]->trigger();
    EXPECT_EQ(pointsOf(*pressure), (Points{{0, 0}, {1, 1}}));
}
