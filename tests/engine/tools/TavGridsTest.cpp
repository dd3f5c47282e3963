// The grid as the canvas draws it (its lines and their thinning with the zoom), the pixel grid,
// the perspective grid's lines and horizon, cutting segments to a rectangle, and the choice of
// the line a freehand stroke is kept on with the perspective assist.

#include "engine/features/TavClipSegmentToRect.h"
#include "engine/properties/TavProperty.h"
#include "tests/engine/tools/GuidesFixture.h"

#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

struct GridLine {
    int direction;
    double location;
    bool subdivision;
    friend bool operator==(const GridLine&, const GridLine&) = default;
};

std::ostream& operator<<(std::ostream& out, const GridLine& line)
{
    return out << (line.direction == kV ? "V" : "H") << line.location << (line.subdivision ? "s" : "");
}

class GridsTest : public GuidesTest {
protected:
    GridsTest() { setPicture(200, 100); }

    void setPicture(double width, double height)
    {
        image = TavImage3::createWithSize({width, height});
        guides = std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides());
        document->image = image;
        document->visibleRect = TavRect(0, 0, width, height);
    }
    void setGrid(int spacing, int subdivisions)
    {
        image->properties()->setIntegerForKey(spacing, "gridSpacing");
        image->properties()->setIntegerForKey(subdivisions, "gridSubdivisions");
        guides->configureGrid();
    }
    // The grid lines drawn at the zoom inside the visible rectangle (the whole picture unless
    // given), read back from their quads: the vertical ones seen through a rectangle that no
    // horizontal line crosses, then the horizontal ones likewise.
    QList<GridLine> shownGridLines(double zoom, std::optional<TavRect> visible = std::nullopt)
    {
        setZoom(zoom);
        guides->updateGridVisibility();
        const TavRect rect = visible.value_or(TavRect(0, 0, image->size().width, image->size().height));
        QList<GridLine> lines;
        document->visibleRect = TavRect(rect.minX(), -10, rect.width(), 1);
        for (const auto& quad : guides->gridGuidelineQuads())
            lines.append({kV, std::round((quad.screenPoints[0].x + quad.screenPoints[1].x) / 2 / zoom * 1e6) / 1e6, quad.subdivision});
        document->visibleRect = TavRect(-10, rect.minY(), 1, rect.height());
        for (const auto& quad : guides->gridGuidelineQuads())
            lines.append({kH, std::round((kViewHeight - (quad.screenPoints[1].y + quad.screenPoints[2].y) / 2) / zoom * 1e6) / 1e6, quad.subdivision});
        return lines;
    }
    void setPerspective(int count, std::initializer_list<std::pair<const char*, float>> values)
    {
        image->properties()->setIntegerForKey(count, "persPointsCount");
        for (const auto& [key, value] : values) image->properties()->setFloatForKey(value, QString::fromLatin1(key));
        guides->invalidatePerspectivePoints();
    }
    std::array<int, 4> linesPerColor() const
    {
        std::array<int, 4> counts{};
        for (const auto& line : guides->perspectiveGridArrayOfPoints()) ++counts[size_t(line.vanishingPoint)];
        return counts;
    }
};

// ---- Grid ---------------------------------------------------------------------------------------

TEST_F(GridsTest, GridLinesRunCellByCellWithSubdivisionsUnrounded)
{
    setPicture(250, 100);
    setGrid(100, 4);
    QList<GridLine> expected;
    for (double x = 0; x <= 250; x += 25) expected.append({kV, x, std::fmod(x, 100) != 0});
    for (double y = 0; y <= 100; y += 25) expected.append({kH, y, std::fmod(y, 100) != 0});
    EXPECT_EQ(shownGridLines(1), expected);

    setGrid(100, 3);
    const auto thirds = shownGridLines(1);
    ASSERT_GE(thirds.size(), 3);
    EXPECT_EQ(thirds[1], (GridLine{kV, std::round(100.0 / 3 * 1e6) / 1e6, true}));
    EXPECT_EQ(thirds[2], (GridLine{kV, std::round(200.0 / 3 * 1e6) / 1e6, true}));

    // Stored zeros (below today's ranges) read as the defaults.
    for (const char* key : {"gridSpacing", "gridSubdivisions"}) {
        image->properties()->propertyForKey(QString::fromLatin1(key))->setMinimumValue(0);
        image->properties()->propertyForKey(QString::fromLatin1(key))->setValue(0);
    }
    guides->configureGrid();
    EXPECT_EQ(shownGridLines(1), expected);
}

// At low zoom the lines shown are thinned so that none lie closer than 5 screen units.
TEST_F(GridsTest, ThinningKeepsShownLinesFiveScreenUnitsApart)
{
    setPicture(1000, 100);
    setGrid(100, 4);
    struct Case {
        double zoom;
        qint64 mainStep;
        qint64 subdivisionStep;
    };
    for (const Case& c : {Case{0.2, 1, 1}, Case{0.1, 1, 2}, Case{0.04, 2, 4}}) {
        const auto lines = shownGridLines(c.zoom);
        EXPECT_EQ(guides->gridMainStep(), c.mainStep) << c.zoom;
        EXPECT_EQ(guides->gridSubdivisionStep(), c.subdivisionStep) << c.zoom;
        QList<double> vertical;
        for (const auto& line : lines)
            if (line.direction == kV) vertical.append(line.location);
        const QList<double> every25{0, 25, 50, 75, 100, 125};
        const QList<double> middles{0, 50, 100, 150, 200};
        const QList<double> everySecondMain{0, 200, 400, 600, 800, 1000};
        const QList<double>& start = c.zoom == 0.2 ? every25 : (c.zoom == 0.1 ? middles : everySecondMain);
        EXPECT_EQ(vertical.mid(0, start.size()), start) << c.zoom;
    }
}

// What is drawn must be what a walk over every grid line in order, with a main-line counter and
// a position in the cell (both starting again when the direction changes), shows.
TEST_F(GridsTest, ShownGridLinesMatchTheCounterWalk)
{
    QRandomGenerator random(177);
    for (int round = 0; round < 30; ++round) {
        const int spacing = random.bounded(1, 40);
        const int subdivisions = random.bounded(1, 13);
        const int width = random.bounded(0, 300);
        const int height = random.bounded(0, 120);
        const double zoom = 0.02 + random.generateDouble() * 3;
        setPicture(width + 0.5, height + 0.5);
        setGrid(spacing, subdivisions);
        const auto shown = shownGridLines(zoom);
        const qint64 M = guides->gridMainStep();
        const qint64 s = guides->gridSubdivisionStep();
        QList<GridLine> walked;
        for (const auto& [direction, limit] : {std::pair(kV, width), std::pair(kH, height)}) {
            qint64 mainCounter = 0;
            for (int base = 0; base <= limit; base += spacing) {
                for (int j = 0; j < subdivisions; ++j) {
                    const double location = base + double(j * spacing) / subdivisions;
                    if (location > limit) break;
                    const bool visible = j == 0 ? mainCounter % M == 0 : j % s == 0;
                    if (visible) walked.append({direction, std::round(location * 1e6) / 1e6, j != 0});
                }
                ++mainCounter;
            }
        }
        ASSERT_EQ(shown, walked) << spacing << " " << subdivisions << " " << width << "x" << height << " at " << zoom;
    }
}

TEST_F(GridsTest, OnlyLinesInsideTheVisibleRectangleAreDrawn)
{
    setPicture(1000, 1000);
    setGrid(10, 2);
    QList<GridLine> expected{{kV, 95, true}, {kV, 100, false}, {kV, 105, true}, {kV, 110, false}, {kV, 115, true}, {kV, 120, false},
                             {kV, 125, true}, {kH, 300, false}, {kH, 305, true}, {kH, 310, false}, {kH, 315, true}, {kH, 320, false}};
    EXPECT_EQ(shownGridLines(4, TavRect(95, 300, 30, 20)), expected);
}

// ---- Pixel grid ---------------------------------------------------------------------------------

TEST_F(GridsTest, PixelGridFromFiveTimesZoomOverTheVisiblePixels)
{
    setZoom(4.99);
    EXPECT_FALSE(guides->shouldDisplayPixelGrid());
    setZoom(5);
    EXPECT_TRUE(guides->shouldDisplayPixelGrid());

    document->visibleRect = TavRect(10.5, 20.2, 30, 10);
    const auto quads = guides->pixelGridArrayOfPoints();
    // Columns 10 ... 40 and rows 20 ... 30, each across the whole picture.
    ASSERT_EQ(quads.size(), 31 + 11);
    EXPECT_NEAR((quads[0][0].x + quads[0][1].x) / 2, 10 * 5, 1e-9);
    EXPECT_NEAR((quads[30][0].x + quads[30][1].x) / 2, 40 * 5, 1e-9);
    EXPECT_NEAR(kViewHeight - (quads[31][0].y + quads[31][3].y) / 2, 20 * 5, 1e-9);

    // The same transform answers the array it was built for, whatever else changed.
    document->visibleRect = TavRect(0, 0, 5, 5);
    EXPECT_EQ(guides->pixelGridArrayOfPoints(), quads);
    setZoom(6);
    EXPECT_EQ(guides->pixelGridArrayOfPoints().size(), 6 + 6);
}

// ---- Cutting segments ---------------------------------------------------------------------------

TEST(ClipSegmentToRect, CrossingsWithTheBorderNearerStartFirst)
{
    const TavRect square(0, 0, 100, 100);
    struct Case {
        const char* what;
        TavPoint start, end;
        std::optional<std::pair<TavPoint, TavPoint>> expected;
    };
    const Case cases[] = {
        {"across", {-10, 50}, {110, 50}, std::pair(TavPoint(0, 50), TavPoint(100, 50))},
        {"backwards", {110, 50}, {-10, 50}, std::pair(TavPoint(100, 50), TavPoint(0, 50))},
        {"through two corners", {-10, -10}, {110, 110}, std::pair(TavPoint(0, 0), TavPoint(100, 100))},
        {"in at a corner", {-10, -20}, {60, 120}, std::pair(TavPoint(0, 0), TavPoint(50, 100))},
        {"along an edge", {-10, 0}, {110, 0}, std::pair(TavPoint(0, 0), TavPoint(100, 0))},
        {"missing", {-10, 150}, {110, 150}, std::nullopt},
        {"inside", {10, 10}, {90, 90}, std::nullopt},
        {"touching a corner", {-10, 10}, {10, -10}, std::nullopt},
        {"ending on the border", {50, 50}, {50, 100}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto clipped = TavClipSegmentToRect(c.start, c.end, square);
        ASSERT_EQ(clipped.has_value(), c.expected.has_value()) << c.what;
        if (!clipped) continue;
        EXPECT_NEAR(clipped->first.x, c.expected->first.x, 1e-9) << c.what;
        EXPECT_NEAR(clipped->first.y, c.expected->first.y, 1e-9) << c.what;
        EXPECT_NEAR(clipped->second.x, c.expected->second.x, 1e-9) << c.what;
        EXPECT_NEAR(clipped->second.y, c.expected->second.y, 1e-9) << c.what;
    }
}

// ---- Perspective grid ---------------------------------------------------------------------------

TEST_F(GridsTest, OnePointInsideHasAFanAndLinesAlongAndAcrossTheHorizon)
{
    setZoom(1, 2);
    setPerspective(1, {{"persP1X", 0.5f}, {"persP1Y", 0.5f}, {"persAngle", 0}, {"persP1Density", 3}, {"persP2Density", 3}});
    // 36 fan lines; offsets (k / 19)^2 x 200 for k = 1 ... 18 either side, as far as they cross
    // the picture: 13 either side of x = 100 (colour 2), 9 either side of y = 50 (colour 3).
    EXPECT_EQ(linesPerColor(), (std::array<int, 4>{0, 36, 26, 18}));
    const auto lines = guides->perspectiveGridArrayOfPoints();
    for (const auto& line : lines) {
        EXPECT_EQ(line.thickness, 2.0f);
        EXPECT_TRUE(line.lighter);
    }
    // The first fan line runs one step after the horizon angle, through the anchor in backing
    // pixels (y down, as the OpenGL view counts) and the point one unit along the line.
    const double step = kPi / 36;
    EXPECT_NEAR(lines[0].p1.x, 200, 1e-6);
    EXPECT_NEAR(lines[0].p1.y, 2 * (kViewHeight - 50), 1e-6);
    EXPECT_NEAR(lines[0].p2.x - lines[0].p1.x, 2 * std::sin(step), 1e-5);
    EXPECT_NEAR(lines[0].p2.y - lines[0].p1.y, 2 * std::cos(step), 1e-5);
}

TEST_F(GridsTest, TheFanOfAFarPointCoversTheCornersSeenFromIt)
{
    struct Case {
        TavPoint point;
        TavPoint first, second;
    };
    // Left of the picture both directions are measured over a full turn from 0.
    for (const Case& c : {Case{{-1000, 50}, {0, 0}, {0, 100}}, Case{{100, -1000}, {0, 0}, {200, 0}}, Case{{1000, 1000}, {0, 100}, {200, 0}},
                          Case{{-1000, -1000}, {0, 100}, {200, 0}}}) {
        const auto angles = guides->linearAnglesForPoint(c.point);
        const auto towards = [&c](TavPoint corner) {
            const double angle = std::atan2(c.point.y - corner.y, c.point.x - corner.x);
            return float(c.point.x < 0 && c.point.y > 0 && angle < 0 ? angle + 2 * kPi : angle);
        };
        EXPECT_EQ(angles[0], towards(c.first)) << c.point.x << "," << c.point.y;
        EXPECT_EQ(angles[1], towards(c.second)) << c.point.x << "," << c.point.y;
    }
    // Every line of the fan from far left meets the picture, the last one only at its corner.
    setPerspective(1, {{"persP1X", -5}, {"persP1Y", 0.5f}, {"persP1Density", 3}, {"persP2Density", 1}});
    QList<TavImageGuidesDrawing::PerspectiveLine> fan;
    guides->addPerspectivePointsAtPointLinearHorizonAngleDensityColor(fan, {-1000, 50}, true, 0, 3, 1);
    EXPECT_GE(fan.size(), 35);
    EXPECT_LE(fan.size(), 36);
}

TEST_F(GridsTest, TwoPointsShareTheHorizonFromPointTwoToPointOne)
{
    setPerspective(2, {{"persP1X", 0.1f}, {"persP1Y", 0.2f}, {"persP2X", 0.9f}, {"persP2Y", 0.6f}});
    EXPECT_NEAR(guides->horizonAngle(), std::atan2(100 * (0.2 - 0.6), 200 * (0.1 - 0.9)), 1e-6);
    setPicture(100, 100);
    setPerspective(2, {{"persP1X", 0.1f}, {"persP1Y", 0.2f}, {"persP2X", 0.9f}, {"persP2Y", 0.6f}});
    EXPECT_NEAR(guides->horizonAngle(), std::atan2(100 * (0.2 - 0.6), 100 * (0.1 - 0.9)), 1e-6);
    // Both fans are non-linear (24 x density lines over the half-turn) and meet the picture.
    setPerspective(2, {{"persP1X", 0.3f}, {"persP1Y", 0.5f}, {"persP2X", 0.7f}, {"persP2Y", 0.5f}, {"persP1Density", 1}, {"persP2Density", 2}});
    EXPECT_EQ(linesPerColor(), (std::array<int, 4>{0, 23, 47, 0}));
}

TEST_F(GridsTest, TheHorizonIsCutToThePictureAndFades)
{
    setPerspective(1, {{"persP1X", 0.1f}, {"persP1Y", 0.5f}, {"persP2X", 0.9f}, {"persP2Y", 0.5f}, {"persAngle", 0}, {"persOpacity", 0.4f}});
    const auto ends = guides->perspectiveHorizonPointsInPixels();
    ASSERT_TRUE(ends);
    EXPECT_NEAR(ends->first.x, 0, 1e-3);
    EXPECT_NEAR(ends->second.x, 200, 1e-3);
    EXPECT_NEAR(ends->first.y, kViewHeight - 50, 1e-3);
    // 0.3 x the farthest of the two points from an edge: 180 from the left.
    EXPECT_FLOAT_EQ(guides->perspectiveHorizonMaxDistInPixels(), 54);
    EXPECT_FLOAT_EQ(guides->perspectiveHorizonOpacity(), 0.4f);
    EXPECT_NEAR(guides->perspectiveHorizonP2InPixels().x - guides->perspectiveHorizonP1InPixels().x, 1, 1e-6);

    setPerspective(1, {{"persP1Y", -1}});
    EXPECT_FALSE(guides->perspectiveHorizonPointsInPixels());
}

TEST_F(GridsTest, PerspectiveLinesAreCachedPerTransformUntilInvalidated)
{
    setPerspective(1, {{"persP1X", 0.5f}, {"persP1Y", 0.5f}});
    EXPECT_TRUE(guides->perspectiveRenderingNeeded());
    guides->markPerspectiveRendered();
    EXPECT_FALSE(guides->perspectiveRenderingNeeded());
    const auto before = guides->perspectiveGridArrayOfPoints();
    // A changed setting shows only after the invalidation the image sends with it.
    image->properties()->setIntegerForKey(1, "persP1Density");
    image->properties()->setIntegerForKey(1, "persP2Density");
    EXPECT_EQ(guides->perspectiveGridArrayOfPoints().size(), before.size());
    guides->invalidatePerspectivePoints();
    EXPECT_TRUE(guides->perspectiveRenderingNeeded());
    EXPECT_LT(guides->perspectiveGridArrayOfPoints().size(), before.size());
}

// ---- Perspective assist -------------------------------------------------------------------------

TEST_F(GridsTest, TheAssistFollowsTheNearestLineFromTheStrokesStart)
{
    const TavPoint start(100, 100);
    const TavPoint pen(200, 101);
    setPerspective(1, {{"persP1X", 0.1f}, {"persP1Y", 0.5f}, {"persAngle", 0}});
    image->properties()->setBoolForKey(true, "persHorizonAssist");
    const auto alongTheHorizon = guides->perspectivePointValueForP1AndP2(start, pen);
    ASSERT_TRUE(alongTheHorizon);
    EXPECT_NEAR(alongTheHorizon->x, 101, 1e-9);
    EXPECT_NEAR(alongTheHorizon->y, 100, 1e-9);

    // A vanishing point nearer that line wins.
    setPerspective(1, {{"persP1X", 1.5f}, {"persP1Y", 1.01f}});
    const auto vanishing = guides->perspectivePointValueForP1AndP2(start, pen);
    ASSERT_TRUE(vanishing);
    EXPECT_NEAR(vanishing->x, 300, 1e-4);
    EXPECT_NEAR(vanishing->y, 101, 1e-4);

    TavModifierFlags::setCurrentFlags(TavModifierFlags::kControl);
    EXPECT_FALSE(guides->perspectivePointValueForP1AndP2(start, pen));
    TavModifierFlags::setCurrentFlags(0);

    // A candidate on the start measures the plain distance to the pen, so it can still be kept.
    image->properties()->setBoolForKey(false, "persHorizonAssist");
    setPerspective(1, {{"persP1X", 0.5f}, {"persP1Y", 1}});
    EXPECT_EQ(guides->perspectivePointValueForP1AndP2(start, pen), start);

    // Three points add only the horizon's direction.
    image->properties()->setBoolForKey(true, "persHorizonAssist");
    setPerspective(3, {{"persP1X", 0.1f}, {"persP1Y", 0.5f}, {"persP2X", 0.9f}, {"persP2Y", 0.5f}, {"persP3X", 0.5f}, {"persP3Y", -10}});
    const auto upwards = guides->perspectivePointValueForP1AndP2(start, {100.5, 300});
    ASSERT_TRUE(upwards);
    EXPECT_EQ(*upwards, TavPoint(100, -1000));
}

}  // namespace
