// The free transform tool's Warp mode: surface drags, corner handles bending the surface, the
// perspective laid over a warp by the other modes, and numeric edits made while warping.

#include "tests/engine/tools/FreeTransformFixture.h"

#include "engine/image/helpers/TavImageHelpers.h"
#include "util/TavBezier.h"

namespace {

using namespace freetransformtest;

class FreeTransformWarpTest : public FreeTransformTest {
protected:
    void SetUp() override
    {
        FreeTransformTest::SetUp();
        // The geometry alone: no guide to snap to.
        document->image->helpers().setGuides(std::make_shared<LineGuides>(QList<double>{}, QList<double>{}));
    }
    static std::array<TavPoint, 16> controls(const TavBezierSurface& s)
    {
        std::array<TavPoint, 16> points{};
        const TavBezierCurve rows[4] = {s.c0, s.c1, s.c2, s.c3};
        for (int r = 0; r < 4; ++r) {
            points[4 * r] = rows[r].p0;
            points[4 * r + 1] = rows[r].p1;
            points[4 * r + 2] = rows[r].p2;
            points[4 * r + 3] = rows[r].p3;
        }
        return points;
    }
};

TEST_F(FreeTransformWarpTest, ASurfaceDragPullsTheNearestPointAndEveryDragIsAStep)
{
    open(Tool::kWarp);
    EXPECT_FALSE(tool->warping());
    // The grid: four rows and four columns of 49 segments each, on the content's edges.
    EXPECT_EQ(tool->warpLinesHelper()->numberOfPoints(), 8 * 49);
    EXPECT_EQ(tool->warpLinesHelper()->linePoints().first().first, TavPoint(100, 100));

    // Far outside, the press still grabs the nearest point of the surface: the top-left corner.
    gesture({{20, 30}, {15, 25}, {10, 20}});
    EXPECT_TRUE(tool->warping());
    expectNear(tool->bezierSurface().c0.p0, {90, 90});
    expectNear(corners()[Tool::kTopLeft], {90, 90});
    EXPECT_EQ(undoSteps(), 1);

    // The surface point nearest the press follows the pointer; the other corners stay.
    const TavPoint st = TavBezierSurfaceNearestParameters(50, {140, 120}, tool->bezierSurface());
    const TavPoint grabbed = TavBezierSurfacePointAtUV(st.x, st.y, tool->bezierSurface());
    gesture({{140, 120}, {140, 125}, {140, 130}});
    expectNear(TavBezierSurfacePointAtUV(st.x, st.y, tool->bezierSurface()), {grabbed.x, grabbed.y + 10});
    expectNear(corners()[Tool::kBottomRight], {180, 140});
    EXPECT_EQ(undoSteps(), 2);

    // A click is a step too; undo takes back the pull.
    gesture({{140, 130}});
    EXPECT_EQ(undoSteps(), 3);
    tool->undo();
    tool->undo();
    expectNear(TavBezierSurfacePointAtUV(st.x, st.y, tool->bezierSurface()), grabbed);
}

TEST_F(FreeTransformWarpTest, ACornerHandleMovesOnlyThatCornerOfTheSurface)
{
    open(Tool::kWarp);
    const auto before = controls(tool->bezierSurface());
    dragHandle(tool->topLeftHelper(), {-10, -6});
    EXPECT_TRUE(tool->warping());
    EXPECT_FALSE(tool->isSnappingToPixelsEnabled());
    const auto after = controls(tool->bezierSurface());
    expectNear(after[0], {90, 94});
    for (size_t i = 1; i < 16; ++i) expectNear(after[i], before[i], 1e-9);
}

TEST_F(FreeTransformWarpTest, OtherModesLayAPerspectiveOverTheWarp)
{
    open(Tool::kWarp);
    gesture({{140, 120}, {140, 130}});
    const TavRect bounds = TavBezierSurfaceControlBounds(tool->bezierSurface());
    tool->properties()->setIntegerForKey(Tool::kScale, QStringLiteral("mode"));
    EXPECT_TRUE(tool->warpIsPerspective());
    // The corners sit on the warped content's control bounds.
    expectCorners(corners(), {TavPoint(bounds.minX(), bounds.minY()), TavPoint(bounds.maxX(), bounds.minY()), TavPoint(bounds.minX(), bounds.maxY()),
                              TavPoint(bounds.maxX(), bounds.maxY())});

    // Scaling the quadrilateral scales the warped surface with it.
    const auto before = controls(tool->bezierSurface());
    tool->properties()->setBoolForKey(false, QStringLiteral("scaleRatio"));
    tool->properties()->setFloatForKey(float(2 * bounds.width()), QStringLiteral("scaleX"));
    const auto after = controls(tool->bezierSurface());
    const double middle = bounds.midX();
    for (size_t i = 0; i < 16; ++i) expectNear(after[i], TavPoint(middle + 2 * (before[i].x - middle), before[i].y), 1e-3);

    tool->properties()->setIntegerForKey(Tool::kWarp, QStringLiteral("mode"));
    EXPECT_FALSE(tool->warpIsPerspective());
    EXPECT_TRUE(tool->warping());
}

TEST_F(FreeTransformWarpTest, ANumericTurnInWarpModeTurnsTheWarpedSurfaceAndStaysInWarp)
{
    open(Tool::kWarp);
    gesture({{140, 120}, {140, 130}});
    const auto before = controls(tool->bezierSurface());
    tool->properties()->setFloatForKey(float(kPi / 2), QStringLiteral("rotateAngle"));
    EXPECT_EQ(tool->mode(), Tool::kWarp);
    EXPECT_FALSE(tool->warpIsPerspective());
    const auto after = controls(tool->bezierSurface());
    for (size_t i = 0; i < 16; ++i) expectNear(after[i], aroundCentre(before[i], kPi / 2), 1e-3);
}

}  // namespace
