#include "tests/ui/controls/CurveControlsTestSupport.h"

#include "engine/canvas/TavEvent.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLCurveEditorView.h"
#include "util/TavColorAdditions.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace curvetest;

namespace {

// A square plot 256 points on a side, 10 points inside the view's edges.
constexpr int kMargin = 10;
constexpr int kPlot = 256;
constexpr int kView = kPlot + 2 * kMargin;

// The Qt position of a plot position measured from the plot's lower left corner.
QPointF at(double plotX, double plotY) { return {kMargin + plotX, kView - kMargin - plotY}; }

// Counts the repaints the editor gets.
class CountingEditor : public TLCurveEditorView {
public:
    using TLCurveEditorView::TLCurveEditorView;
    int paints = 0;

    // The repaints an action causes, once the shown window's own repaints are over.
    int paintsAfter(const std::function<void()>& action)
    {
        for (int settling = 0; settling < 20; ++settling) {
            paints = 0;
            QTest::qWait(30);
            if (paints == 0) break;
        }
        action();
        QTest::qWait(30);
        return paints;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        TLCurveEditorView::paintEvent(event);
    }
};

class CurveEditorTest : public ::testing::Test {
protected:
    QWidget window;
    CountingEditor* editor = new CountingEditor(&window);
    // The straight line through (0, 0), (0.5, 0.5) and (1, 1).
    std::shared_ptr<TavCurvePresetItem> curve = TavCurvePresetItem::createWithPointsArray(
        {TavCurvePointPresetItem::createWithPoint({0, 0}), TavCurvePointPresetItem::createWithPoint({0.5, 0.5}),
         TavCurvePointPresetItem::createWithPoint({1, 1})});

    void SetUp() override
    {
        window.resize(kView, kView);
        editor->setGeometry(0, 0, kView, kView);
        editor->setMargin(kMargin);
        editor->setSingleCurveMode(true);
        editor->setCurvePresetItem(curve);
    }
    const TavCurvePresetItem::Point& point(int index) const { return curve->points()[index]; }
    void press(QPointF position) { sendMouse(*editor, QEvent::MouseButtonPress, position); }
    void drag(QPointF position) { sendMouse(*editor, QEvent::MouseMove, position); }
    void release(QPointF position) { sendMouse(*editor, QEvent::MouseButtonRelease, position); }
    void showWindow()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST_F(CurveEditorTest, ClicksSelectNearPointsAddOnTheCurveAndIgnoreTheBandBetween)
{
    struct Case {
        const char* name;
        QPointF position;
        int selectedIndex;  // -1: nothing selected
        qsizetype pointCount;
    };
    const Case cases[] = {
        {"7 points right of the middle point", at(128 + 7, 128), 1, 3},
        {"12 points right of the middle point", at(128 + 12, 128), -1, 3},
        // 91 points from the nearest point, 9.9 from the line.
        {"on the curve, far from the points", at(71, 57), 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        curve->updateWithPoints({TavCurvePointPresetItem::createWithPoint({0, 0}), TavCurvePointPresetItem::createWithPoint({0.5, 0.5}),
                                 TavCurvePointPresetItem::createWithPoint({1, 1})});
        curve->activatePoint(nullptr);
        press(c.position);
        EXPECT_EQ(curve->points().size(), c.pointCount);
        if (c.selectedIndex < 0) {
            EXPECT_EQ(curve->activePoint(), nullptr);
            EXPECT_EQ(editor->draggedCurvePoint(), nullptr);
        } else {
            EXPECT_EQ(curve->activePoint(), point(c.selectedIndex));
            EXPECT_EQ(editor->draggedCurvePoint(), point(c.selectedIndex));
        }
        release(c.position);
    }
    // The added point lies where the click was, in the unit square (points keep 1/255 steps).
    EXPECT_NEAR(point(1)->cgPoint().x, 71.0 / kPlot, 0.5 / 255);
    EXPECT_NEAR(point(1)->cgPoint().y, 57.0 / kPlot, 0.5 / 255);
}

TEST_F(CurveEditorTest, HitRadiiAreMeasuredByThePlotWidthOnBothAxes)
{
    // A plot twice as wide as high: the point radius is 8 / 512 of the unit square on both axes,
    // so 3 points above the middle point (3 / 256 of the height) touch it and 6 points above
    // touch neither it nor the curve.
    editor->setGeometry(0, 0, 2 * kPlot + 2 * kMargin, kView);
    const double middleX = kMargin + kPlot, middleY = kView - kMargin - 128;
    press({middleX, middleY - 6});
    EXPECT_EQ(curve->activePoint(), nullptr);
    EXPECT_EQ(curve->points().size(), 3);
    release({middleX, middleY - 6});
    press({middleX, middleY - 3});
    EXPECT_EQ(curve->activePoint(), point(1));
}

TEST_F(CurveEditorTest, DraggingAnInnerPointFarOutDeletesItButNeverAnEndPoint)
{
    press(at(128, 128));
    drag(at(128, -140));  // 0.55 of the plot below it
    EXPECT_EQ(curve->hiddenPoint(), point(1));
    release(at(128, -140));
    ASSERT_EQ(curve->points().size(), 2);
    EXPECT_EQ(editor->draggedCurvePoint(), nullptr);

    press(at(0, 0));
    drag(at(-200, -200));
    EXPECT_EQ(curve->hiddenPoint(), nullptr);
    release(at(-200, -200));
    ASSERT_EQ(curve->points().size(), 2);
    EXPECT_EQ(point(0)->cgPoint(), TavPoint(0, 0));
}

TEST_F(CurveEditorTest, DeleteRemovesTheActiveInnerPointOnlyAndRepaintsOnlyThen)
{
    showWindow();
    const auto pressDelete = [this] { QTest::keyClick(editor, Qt::Key_Backspace); };

    curve->activatePoint(nullptr);
    EXPECT_EQ(editor->paintsAfter(pressDelete), 0);
    curve->activatePoint(point(0));
    EXPECT_EQ(editor->paintsAfter(pressDelete), 0);
    EXPECT_EQ(curve->points().size(), 3);

    curve->activatePoint(point(1));
    EXPECT_GT(editor->paintsAfter(pressDelete), 0);
    EXPECT_EQ(curve->points().size(), 2);
}

TEST(CurveEditorDefaultTest, AnUnboundEditorEditsTheStraightDefaultCurve)
{
    TLCurveEditorView editor;
    EXPECT_EQ(editor.curvePresetItem(), nullptr);
    const auto curve = editor.activeCurve();
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->isIdentityCurve());
    EXPECT_EQ(editor.activeCurve(), curve);
    EXPECT_EQ(editor.curvePresetItem(), curve);
}

TEST_F(CurveEditorTest, PenPressureDrivesTheIndicatorAndTheMouseHidesIt)
{
    editor->setCurveIndicatorMode(TLCurveEditorView::kPressureIndicator);
    sendPen(*editor, QEvent::TabletPress, at(128, 128), 0.5);
    const float first = std::pow(0.5f, 1.6f);
    EXPECT_NEAR(editor->indicatorValue(), first, 1e-6);
    sendPen(*editor, QEvent::TabletMove, at(130, 130), 1.0);
    EXPECT_NEAR(editor->indicatorValue(), first + (1 - first) * 0.3f, 1e-6);
    EXPECT_NE(point(1)->cgPoint(), TavPoint(0.5, 0.5));  // the pen drags the point as a mouse would
    sendPen(*editor, QEvent::TabletRelease, at(130, 130), 0);
    EXPECT_EQ(editor->indicatorValue(), -1);

    // A mouse has no pressure or tilt, in either mode: no indicator, and none while dragging.
    for (const qint64 mode : {TLCurveEditorView::kPressureIndicator, TLCurveEditorView::kTiltIndicator}) {
        editor->setCurveIndicatorMode(mode);
        press(at(128, 128));
        EXPECT_EQ(editor->indicatorValue(), -1);
        drag(at(100, 100));
        EXPECT_EQ(editor->indicatorValue(), -1);
        release(at(100, 100));
    }

    // An upright pen in the tilt mode; with no indicator mode a pen shows nothing.
    editor->setCurveIndicatorMode(TLCurveEditorView::kTiltIndicator);
    sendPen(*editor, QEvent::TabletPress, at(128, 128), 0.5);
    EXPECT_EQ(editor->indicatorValue(), 1);
    sendPen(*editor, QEvent::TabletRelease, at(128, 128), 0);
    editor->setCurveIndicatorMode(TLCurveEditorView::kNoIndicator);
    sendPen(*editor, QEvent::TabletPress, at(128, 128), 0.5);
    EXPECT_EQ(editor->indicatorValue(), -1);
}

// ---- Drawing ----

struct BoundEditor {
    std::shared_ptr<CurvesOwner> owner = makeCurvesOwner();
    QWidget window;
    TLCurveEditorView* editor = new TLCurveEditorView(&window);

    BoundEditor()
    {
        window.resize(kView, kView);
        editor->setGeometry(0, 0, kView, kView);
        editor->setMargin(kMargin);
        editor->setPropertyName(kCurvesSlot);
        owner->set->configureObjectView(&window);
    }
};

TEST(CurveEditorBindingTest, FollowsItsObjectsPointChangesUntilItIsUnbound)
{
    BoundEditor bound;
    auto* editor = new CountingEditor(&bound.window);
    editor->setPropertyName(kCurvesSlot);
    bound.owner->set->configureObjectView(&bound.window);
    bound.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bound.window));
    const auto red = bound.owner->curves->curves()[1];
    EXPECT_GT(editor->paintsAfter([&] { red->addPointAtLocation({0.5, 0.7}); }), 0);
    // Another object's change, and a change of a curve's own parameters, draw nothing.
    const auto post = [](int change, const char* key) {
        TavNotificationCenter::defaultCenter()->postNotification(
            TavNotification(TavPresetItemDidChange, QVariantMap{{QStringLiteral("change"), change}, {QStringLiteral("key"), QString::fromUtf8(key)}}));
    };
    EXPECT_EQ(editor->paintsAfter([&] { post(1, "other"); }), 0);
    EXPECT_EQ(editor->paintsAfter([&] { post(0, "points"); }), 0);
    EXPECT_GT(editor->paintsAfter([&] { post(1, "curves"); }), 0);

    TavProperties::unconfigureObjectWithViews({&bound.window});
    EXPECT_EQ(editor->properties(), nullptr);
    EXPECT_EQ(editor->paintsAfter([&] { red->addPointAtLocation({0.25, 0.7}); }), 0);
    EXPECT_TRUE(editor->activeCurve()->isIdentityCurve());
}

QColor blended(const TavColor& color, double alpha)
{
    const auto mix = [alpha](double c, int ground) { return int(std::lround(c * 255 * alpha + ground * (1 - alpha))); };
    return QColor(mix(color.r, kGround.red()), mix(color.g, kGround.green()), mix(color.b, kGround.blue()));
}

int channelDistance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST(CurveEditorDrawingTest, WithoutItsObjectTheEditorDrawsTheGridAndTheIndicatorOnly)
{
    BoundEditor bound;
    bound.owner->curves = nullptr;
    ASSERT_EQ(bound.editor->slotObjectName(), kCurvesSlot);
    EXPECT_EQ(bound.editor->activeCurve(), nullptr);
    const QImage image = renderOverGrey(*bound.editor);

    // Nine lines each way at the rounded eighths; each covers the point after its position (y up).
    const auto onGrid = [](int position) { return position >= kMargin && position <= kMargin + kPlot && (position - kMargin) % 32 == 0; };
    // The indicator starts at 0: a bar from one point left of the plot's left edge, 2 wide.
    const QColor bar = blended(color::curveAdjustmentLineColor(), 0.4);
    int mismatches = 0;
    for (int y = 0; y < kView; ++y) {
        for (int x = 0; x < kView; ++x) {
            const int upY = kView - 1 - y;
            const bool inGridSpan = x >= kMargin && x <= kMargin + kPlot && upY >= kMargin && upY <= kMargin + kPlot;
            const bool inBar = (x == kMargin - 1 || x == kMargin) && upY >= kMargin && upY < kMargin + kPlot;
            QColor expected = kGround;
            if (inGridSpan && (onGrid(x) || onGrid(upY)))
                expected = Qt::black;
            else if (inBar)
                expected = bar;
            if (channelDistance(image.pixelColor(x, y), expected) > 1 && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << image.pixelColor(x, y).name().toStdString() << ", not "
                              << expected.name().toStdString();
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(CurveEditorDrawingTest, DrawsInactiveCurvesThinTheActiveOneThickAndItsPoints)
{
    BoundEditor bound;
    const auto& curves = bound.owner->curves->curves();
    const auto flat = [](double y) {
        return QList{TavCurvePointPresetItem::createWithPoint({0, y}), TavCurvePointPresetItem::createWithPoint({0.5, y}),
                     TavCurvePointPresetItem::createWithPoint({1, y})};
    };
    // Both curves level, between grid lines.
    curves[0]->updateWithPoints(flat(0.6));
    curves[0]->setActiveColor({0, 0, 1, 1});
    curves[0]->activatePoint(curves[0]->points()[1]);
    curves[1]->updateWithPoints(flat(0.3));
    curves[1]->setInactiveColor({1, 0, 0, 1});
    curves[2]->setInactiveColor({0, 1, 0, 1});  // an identity curve, not drawn
    bound.editor->setActiveCurveIndex(0);
    const QImage image = renderOverGrey(*bound.editor);

    // The line widths, as the coverage of the curve's colour summed down a column away from the
    // grid and the points.
    const auto coverageNear = [&](double unitY, auto coverageOf) {
        const int row = int(bound.editor->flippedPoint(bound.editor->locationForUnitLocation({0, unitY})).y);
        double sum = 0;
        for (int y = row - 5; y <= row + 5; ++y) sum += coverageOf(image.pixelColor(100, y));
        return sum;
    };
    const double ground = kGround.red();
    EXPECT_NEAR(coverageNear(0.6, [&](QColor c) { return 1 - c.red() / ground; }), 2, 0.2);
    EXPECT_NEAR(coverageNear(0.3, [&](QColor c) { return 1 - c.green() / ground; }), 1, 0.2);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_NE(image.pixelColor(x, y), QColor(Qt::green)) << x << "," << y;

    // Points: a white centre (1 for the active point, else 0.6) in a black ring 1 point wide,
    // centred on whole points.
    const auto centreOf = [&](int index) {
        const TavPoint location = bound.editor->locationForUnitLocation(curves[0]->points()[index]->cgPoint());
        const TavPoint centre = bound.editor->flippedPoint({std::round(location.x), std::round(location.y)});
        return QPoint(int(centre.x), int(centre.y));
    };
    const QPoint active = centreOf(1), end = centreOf(2);
    EXPECT_EQ(image.pixelColor(active), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(end - QPoint(1, 0)), QColor(153, 153, 153));
    EXPECT_LT(image.pixelColor(active - QPoint(0, 5)).lightness(), 40);
    EXPECT_EQ(image.pixelColor(active - QPoint(0, 6)), kGround);
}

}  // namespace
