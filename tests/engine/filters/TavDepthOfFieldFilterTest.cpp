// The depth of field filter: its parameters, the kernel geometry it makes of the focus points, and
// the focus handles: how each mode's set is placed, how drags move the others and what is written
// back.

#include "tests/engine/filters/FilterFixture.h"
#include "tests/engine/filters/RecordingHandleHost.h"

#include "engine/filters/blur/TavDepthOfFieldFilter.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavHandleHost.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kW = 400, kH = 300;
const double kPi = std::numbers::pi;

using FocusHandleHost = RecordingHandleHost;

TavPoint rotated(TavPoint center, TavPoint p, double angle)
{
    const double dx = p.x - center.x, dy = p.y - center.y;
    return {center.x + std::cos(angle) * dx - std::sin(angle) * dy, center.y + std::sin(angle) * dx + std::cos(angle) * dy};
}

double lengthOf(TavPoint a, TavPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

#define EXPECT_POINT_NEAR(a, b, tolerance)                                                                                          \
    do {                                                                                                                            \
        const TavPoint pa = (a), pb = (b);                                                                                          \
        EXPECT_NEAR(pa.x, pb.x, tolerance);                                                                                         \
        EXPECT_NEAR(pa.y, pb.y, tolerance);                                                                                         \
    } while (false)

class DepthOfFieldFilterTest : public FilterTest {
protected:
    DepthOfFieldFilterTest()
    {
        TavHandleHost::setFilterSessionHost(host);
        filter = std::dynamic_pointer_cast<TavDepthOfFieldFilter>(
            TavLayerFilters::createFilterWithNameImageMerger(TavDepthOfFieldFilter::kClassName, document4x3, raster));
    }
    ~DepthOfFieldFilterTest() override
    {
        if (filter) filter->cleanup();
        TavHandleHost::setFilterSessionHost({});
    }
    QVariant parameter(const char* name) const { return filter->filterOperation()->parameters().value(name); }
    float number(const char* name) const { return parameter(name).toFloat(); }
    TavPoint point(const char* name) const { return qvariant_cast<TavPoint>(parameter(name)); }
    // The handle of a slot as the host holds it.
    std::shared_ptr<FocusHandleHost::Handle> handle(const TavDepthOfFieldFilter::Slot& slot) const
    {
        return std::static_pointer_cast<FocusHandleHost::Handle>(slot.handle);
    }
    TavPoint at(const TavDepthOfFieldFilter::Slot& slot) const { return slot.location(); }
    // A drag as the tool runs it: a press on the handle, a move to the point, the release there.
    void drag(const TavDepthOfFieldFilter::Slot& slot, TavPoint to)
    {
        const auto h = handle(slot);
        filter->beginHandle(h);
        h->at = to;
        filter->moveHandle(h);
        filter->endHandle(h);
    }
    // The stored point in document space.
    TavPoint stored(const char* name) const { return filter->pointInDocumentSpaceForKey(QLatin1String(name)); }
    void setMode(int mode) { filter->properties()->setFloatForKey(float(mode), "mode"); }

    const std::shared_ptr<TavImage3> document4x3 = TavImage3::createWithSize(TavSize(kW, kH));
    std::shared_ptr<FocusHandleHost> host = std::make_shared<FocusHandleHost>();
    std::shared_ptr<TavDepthOfFieldFilter> filter;
};

TEST_F(DepthOfFieldFilterTest, AnswersAndParameters)
{
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->firstFilterNode()->name(), "Depth Of Field Node");
    EXPECT_EQ(filter->filterOperation()->className(), "TavDepthOfFieldOperation");
    EXPECT_EQ(filter->controllerName(), "TLDepthOfFieldFilterController");
    EXPECT_EQ(filter->applyPopup(), 2);
    EXPECT_TRUE(filter->description().endsWith("..."));
    QStringList keys = filter->properties()->allKeys();
    keys.removeAll("iosKeyboardUnit");
    QStringList expected{"mode", "radius", "bokeh", "edgeMode"};
    for (const QString& name : TavDepthOfFieldFilter::focusPointNames()) expected << name + "X" << name + "Y";
    EXPECT_EQ(keys, expected);
    struct Case {
        const char* key;
        float minimum, maximum, defaultValue, factor;
        qint64 unit;
        int pxDecimals;
    };
    const Case cases[] = {{"mode", 1, 2, 1, 1, TavUnitNone, -1},        {"radius", 1, 80, 20, 1, TavUnitPixels, 0},
                          {"bokeh", 0, 1, 0, 100, TavUnitPercent, -1},   {"edgeMode", 1, 4, 2, 1, TavUnitNone, -1},
                          {"tiltCenterX", -10000, 10000, 0.5f, 1, TavUnitPercent, 5}, {"tiltMidTopY", -10000, 10000, 0.4f, 1, TavUnitPercent, 5},
                          {"tiltTopY", -10000, 10000, 0.3f, 1, TavUnitPercent, 5},     {"tiltMidBottomY", -10000, 10000, 0.6f, 1, TavUnitPercent, 5},
                          {"tiltBottomY", -10000, 10000, 0.7f, 1, TavUnitPercent, 5},  {"ellipseMidTopY", -10000, 10000, 0.4f, 1, TavUnitPercent, 5},
                          {"ellipseTopY", -10000, 10000, 0.3f, 1, TavUnitPercent, 5},  {"ellipseLeftX", -10000, 10000, 0.2f, 1, TavUnitPercent, 5},
                          {"ellipseLeftY", -10000, 10000, 0.5f, 1, TavUnitPercent, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto property = filter->properties()->propertyForKey(c.key);
        ASSERT_TRUE(property);
        EXPECT_FLOAT_EQ(property->minimumValue(), c.minimum);
        EXPECT_FLOAT_EQ(property->maximumValue(), c.maximum);
        EXPECT_FLOAT_EQ(property->value(), c.defaultValue);
        EXPECT_FLOAT_EQ(property->conversionFactor(), c.factor);
        EXPECT_EQ(property->displayUnit(), c.unit);
        if (c.pxDecimals >= 0) EXPECT_EQ(property->pxUnitDecimalPlaces(), c.pxDecimals);
    }
    EXPECT_TRUE(filter->properties()->propertyForKey("mode")->dataObj());
    // 50 % of bokeh goes to the kernel as a half.
    filter->properties()->setFloatForKey(0.5f, "bokeh");
    EXPECT_FLOAT_EQ(filter->properties()->propertyForKey("bokeh")->displayValue(), 50);
    filter->updateOperationsParameters();
    EXPECT_FLOAT_EQ(number("bokeh"), 0.5f);
    EXPECT_EQ(parameter("highestQuality").toBool(), false);
    EXPECT_EQ(parameter("imageWidth").toInt(), 400);
}

TEST_F(DepthOfFieldFilterTest, FocusPointsBecomeTheKernelGeometry)
{
    TavProperties& p = *filter->properties();
    // Band defaults: sharp within 0.1 H of the middle row, fully blurred from 0.2 H.
    filter->updateOperationsParameters();
    EXPECT_EQ(parameter("mode").toInt(), 1);
    EXPECT_POINT_NEAR(point("center"), TavPoint(kW / 2, kH / 2), 1e-4);
    EXPECT_NEAR(number("angle"), 0, 1e-6);
    for (const char* inner : {"innerDist1", "innerDist2"}) EXPECT_NEAR(number(inner), 0.1 * kH, 1e-3) << inner;
    for (const char* outer : {"outerDist1", "outerDist2"}) EXPECT_NEAR(number(outer), 0.2 * kH, 1e-3) << outer;
    // The top point straight below the centre turns the band over: side 1 lies below.
    p.setFloatForKey(0.9f, "tiltTopY");
    p.setFloatForKey(0.6f, "tiltMidTopY");
    p.setFloatForKey(0.45f, "tiltMidBottomY");
    p.setFloatForKey(1.5f, "tiltCenterX");
    p.setFloatForKey(1.5f, "tiltTopX");
    p.setFloatForKey(1.5f, "tiltMidTopX");
    filter->updateOperationsParameters();
    EXPECT_NEAR(number("angle"), -kPi, 1e-5);
    EXPECT_NEAR(number("outerDist1"), 0.4 * kH, 1e-3);
    EXPECT_NEAR(number("innerDist1"), 0.1 * kH, 1e-3);
    // A centre to the right of the document is kept.
    EXPECT_NEAR(point("center").x, 1.5 * kW, 1e-3);
    // Ellipse defaults: semi-axes 0.3 W and 0.2 H, the inner ellipse half of it, upright.
    setMode(2);
    filter->updateOperationsParameters();
    EXPECT_EQ(parameter("mode").toInt(), 2);
    const TavSize size = qvariant_cast<TavSize>(parameter("outerEllipseSize"));
    EXPECT_NEAR(size.width, 0.3 * kW, 1e-3);
    EXPECT_NEAR(size.height, 0.2 * kH, 1e-3);
    EXPECT_NEAR(number("ellipseInnerOuterRatio"), 0.5, 1e-5);
    EXPECT_NEAR(number("angle"), 0, 1e-6);
    // A top point typed onto the centre: an outer ellipse of no height, and no ratio to divide by.
    p.setFloatForKey(0.5f, "ellipseTopY");
    filter->updateOperationsParameters();
    EXPECT_FLOAT_EQ(number("ellipseInnerOuterRatio"), 1);
    EXPECT_TRUE(std::isfinite(number("angle")));
}

TEST_F(DepthOfFieldFilterTest, BandHandlesTurnAndStopAsTheirNeighboursAllow)
{
    filter->addHelpers();
    EXPECT_EQ(host->handles.size(), 6u);
    EXPECT_EQ(host->lines.size(), 5u);
    EXPECT_TRUE(host->ellipses.empty());
    EXPECT_EQ(host->handles.back()->shape, TavHandleShape::Pivot);
    const TavPoint c(kW / 2, kH / 2);
    const double quarter = std::min(kW, kH) / 4;
    EXPECT_POINT_NEAR(at(filter->centerHelper()), c, 1e-4);
    EXPECT_POINT_NEAR(at(filter->angleDotHelper()), TavPoint(c.x + quarter, c.y), 1e-3);
    EXPECT_POINT_NEAR(at(filter->topHelper()), TavPoint(c.x, 0.3 * kH), 1e-3);
    // The band's lines are horizontal, through their dots, across the document.
    const auto& topLine = *host->lines[1];
    EXPECT_NEAR(topLine.start.y, 0.3 * kH, 1e-2);
    EXPECT_NEAR(topLine.end.y, 0.3 * kH, 1e-2);
    EXPECT_LT(topLine.start.x, -kW);
    EXPECT_GT(topLine.end.x, 2 * kW);
    EXPECT_POINT_NEAR(host->lines[4]->end, at(filter->angleDotHelper()), 1e-6);

    // Turned by 30° from further out: the dot slides back onto its circle, the band turns with it.
    const double turn = kPi / 6;
    const TavPoint top0 = at(filter->topHelper()), midBottom0 = at(filter->midBottomHelper());
    drag(filter->angleDotHelper(), rotated(c, TavPoint(c.x + 1.4 * quarter, c.y), turn));
    EXPECT_NEAR(lengthOf(at(filter->angleDotHelper()), c), quarter, 1e-3);
    EXPECT_POINT_NEAR(at(filter->topHelper()), rotated(c, top0, turn), 1e-3);
    EXPECT_POINT_NEAR(at(filter->midBottomHelper()), rotated(c, midBottom0, turn), 1e-3);
    EXPECT_NEAR(std::atan2(topLine.end.y - topLine.start.y, topLine.end.x - topLine.start.x), turn, 1e-5);
    // What was written back turns the kernel's band by the same angle.
    filter->updateOperationsParameters();
    EXPECT_NEAR(number("angle"), turn, 1e-4);
    EXPECT_POINT_NEAR(stored("tiltTop"), rotated(c, top0, turn), 1e-2);

    // Back upright, then the top dot dragged past the centre stops at the mid-top dot.
    drag(filter->angleDotHelper(), TavPoint(c.x + quarter, c.y));
    const TavPoint midTop = at(filter->midTopHelper());
    drag(filter->topHelper(), TavPoint(c.x + 3, c.y + 10));
    EXPECT_POINT_NEAR(at(filter->topHelper()), midTop, 1e-2);
    // The mid-top dot dragged across the centre stops on it; the top dot moves as far.
    const TavPoint top = at(filter->topHelper());
    drag(filter->midTopHelper(), TavPoint(c.x, c.y + 40));
    EXPECT_POINT_NEAR(at(filter->midTopHelper()), c, 1e-2);
    EXPECT_POINT_NEAR(at(filter->topHelper()), TavPoint(top.x + c.x - midTop.x, top.y + c.y - midTop.y), 1e-2);
    // Along the axis a dot goes where it is dragged, off it to its projection.
    drag(filter->bottomHelper(), TavPoint(c.x + 7, 0.9 * kH));
    EXPECT_POINT_NEAR(at(filter->bottomHelper()), TavPoint(c.x, 0.9 * kH), 1e-2);
    EXPECT_NEAR(filter->properties()->floatForKey("tiltBottomY"), 0.9, 1e-5);
}

TEST_F(DepthOfFieldFilterTest, EllipseHandlesScaleTurnAndKeepTheirFractions)
{
    setMode(2);
    filter->addHelpers();
    EXPECT_EQ(host->live(host->handles), 5u);
    EXPECT_EQ(host->live(host->lines), 0u);
    ASSERT_EQ(host->live(host->ellipses), 2u);
    const auto& inner = *host->ellipses.end()[-2];
    const auto& outer = *host->ellipses.back();
    const TavPoint c(kW / 2, kH / 2);
    EXPECT_POINT_NEAR(outer.center, c, 1e-4);
    EXPECT_NEAR(outer.semiAxes.width, 0.3 * kW, 1e-3);
    EXPECT_NEAR(outer.semiAxes.height, 0.2 * kH, 1e-3);
    EXPECT_NEAR(inner.semiAxes.height, 0.1 * kH, 1e-3);
    EXPECT_NEAR(outer.angle, 0, 1e-6);
    // The scale dot sits on the outer ellipse, halfway between its axes.
    const TavPoint scale = at(filter->bottomRightHelper());
    EXPECT_POINT_NEAR(scale, TavPoint(c.x + 0.3 * kW * std::sqrt(0.5), c.y + 0.2 * kH * std::sqrt(0.5)), 1e-3);

    // Dragged out to 1.5 times its distance (and a little off its line), it scales the shape.
    const TavPoint off(-(scale.y - c.y) * 0.05, (scale.x - c.x) * 0.05);
    drag(filter->bottomRightHelper(), TavPoint(c.x + 1.5 * (scale.x - c.x) + off.x, c.y + 1.5 * (scale.y - c.y) + off.y));
    EXPECT_NEAR(outer.semiAxes.width, 1.5 * 0.3 * kW, 1e-2);
    EXPECT_NEAR(outer.semiAxes.height, 1.5 * 0.2 * kH, 1e-2);
    EXPECT_NEAR(inner.semiAxes.height, 1.5 * 0.1 * kH, 1e-2);
    EXPECT_POINT_NEAR(at(filter->leftHelper()), TavPoint(c.x - 1.5 * 0.3 * kW, c.y), 1e-2);

    // The top dot dragged to a new height and direction: the left dot turns with it at its
    // distance, the mid-top dot keeps its half of the way.
    const double leftDistance = lengthOf(at(filter->leftHelper()), c);
    const double turn = 0.4;
    const TavPoint newTop = rotated(c, TavPoint(c.x, c.y - 50), turn);
    drag(filter->topHelper(), newTop);
    EXPECT_NEAR(outer.semiAxes.height, 50, 1e-2);
    EXPECT_NEAR(outer.angle, turn, 1e-5);
    EXPECT_NEAR(lengthOf(at(filter->leftHelper()), c), leftDistance, 1e-2);
    EXPECT_POINT_NEAR(at(filter->leftHelper()), rotated(c, TavPoint(c.x - leftDistance, c.y), turn), 1e-2);
    EXPECT_POINT_NEAR(at(filter->midTopHelper()), TavPoint((c.x + newTop.x) / 2, (c.y + newTop.y) / 2), 1e-2);
    filter->updateOperationsParameters();
    EXPECT_NEAR(number("angle"), turn, 1e-4);
    EXPECT_NEAR(number("ellipseInnerOuterRatio"), 0.5, 1e-4);
    // The mid-top dot stays between the centre and the top dot.
    drag(filter->midTopHelper(), rotated(c, TavPoint(c.x, c.y - 80), turn));
    EXPECT_POINT_NEAR(at(filter->midTopHelper()), newTop, 1e-2);
}

TEST_F(DepthOfFieldFilterTest, MovingTheCentreMovesTheShapeAndWritesFractions)
{
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        setMode(mode);
        filter->addHelpers();
        const TavPoint delta(-30, 12);
        std::vector<TavPoint> before;
        for (const auto& h : host->handles)
            if (!h->removed) before.push_back(h->at);
        const TavPoint c = at(filter->centerHelper());
        drag(filter->centerHelper(), TavPoint(c.x + delta.x, c.y + delta.y));
        size_t i = 0;
        for (const auto& h : host->handles) {
            if (h->removed) continue;
            EXPECT_POINT_NEAR(h->at, TavPoint(before[i].x + delta.x, before[i].y + delta.y), 1e-3);
            ++i;
        }
        const char* centre = mode == 1 ? "tiltCenter" : "ellipseCenter";
        const char* top = mode == 1 ? "tiltTop" : "ellipseTop";
        EXPECT_NEAR(filter->properties()->floatForKey(QString(centre) + "X"), (c.x + delta.x) / kW, 1e-5);
        EXPECT_NEAR(filter->properties()->floatForKey(QString(top) + "Y"), (0.3 * kH + delta.y) / kH, 1e-5);
    }
}

TEST_F(DepthOfFieldFilterTest, ModeSwapsTheSetAndResetRestoresTheDefaults)
{
    filter->addHelpers();
    const TavPoint c(kW / 2, kH / 2);
    drag(filter->centerHelper(), TavPoint(100, 100));
    setMode(2);
    EXPECT_EQ(host->live(host->lines), 0u);
    EXPECT_EQ(host->live(host->ellipses), 2u);
    EXPECT_EQ(host->live(host->handles), 5u);
    EXPECT_POINT_NEAR(at(filter->centerHelper()), c, 1e-3);
    EXPECT_FALSE(filter->angleDotHelper());
    // Back to the band: its shape as it was left.
    setMode(1);
    EXPECT_EQ(host->live(host->ellipses), 0u);
    EXPECT_EQ(host->live(host->lines), 5u);
    EXPECT_POINT_NEAR(at(filter->centerHelper()), TavPoint(100, 100), 1e-3);
    EXPECT_FALSE(filter->leftHelper());
    // A point typed in the window moves its handle.
    filter->properties()->setFloatForKey(0.1f, "tiltBottomY");
    EXPECT_POINT_NEAR(at(filter->bottomHelper()), TavPoint(stored("tiltBottom")), 1e-4);
    // Reset: every point back to its default, and the handles with them.
    filter->properties()->resetAllToDefaultWithQuiet(false);
    filter->didResetFilter();
    EXPECT_POINT_NEAR(at(filter->centerHelper()), c, 1e-3);
    EXPECT_POINT_NEAR(at(filter->bottomHelper()), TavPoint(c.x, 0.7 * kH), 1e-3);
    EXPECT_POINT_NEAR(at(filter->angleDotHelper()), TavPoint(c.x + std::min(kW, kH) / 4, c.y), 1e-3);
    // Ending the filter takes every handle and outline away.
    filter->cleanup();
    EXPECT_EQ(host->live(host->handles), 0u);
    EXPECT_EQ(host->live(host->lines), 0u);
    filter = nullptr;
}

TEST_F(DepthOfFieldFilterTest, DotsDraggedOntoTheCentreLeaveEverythingFinite)
{
    setMode(2);
    filter->addHelpers();
    const TavPoint c(kW / 2, kH / 2);
    const auto finite = [&] {
        for (const auto& h : host->handles)
            if (!(std::isfinite(h->at.x) && std::isfinite(h->at.y))) return false;
        for (const auto& e : host->ellipses)
            if (!(std::isfinite(e->semiAxes.width) && std::isfinite(e->semiAxes.height) && std::isfinite(e->angle))) return false;
        for (const QString& key : filter->properties()->allKeys())
            if (!std::isfinite(filter->properties()->floatForKey(key))) return false;
        filter->updateOperationsParameters();
        return std::isfinite(number("ellipseInnerOuterRatio")) && std::isfinite(number("angle"));
    };
    drag(filter->topHelper(), c);
    EXPECT_TRUE(finite());
    drag(filter->bottomRightHelper(), TavPoint(c.x + 20, c.y + 20));
    EXPECT_TRUE(finite());
    drag(filter->leftHelper(), c);
    EXPECT_TRUE(finite());
    drag(filter->bottomRightHelper(), TavPoint(c.x + 20, c.y + 20));
    drag(filter->topHelper(), TavPoint(c.x, c.y - 30));
    EXPECT_TRUE(finite());
}

}  // namespace
