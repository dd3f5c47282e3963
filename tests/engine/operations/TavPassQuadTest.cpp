/*
 * Checks the vertex arrays that TavPassQuad computes for a pass, with no GL call in the tests. A
 * rectangle or four corner points are divided by the output rectangle to give output coordinates
 * from 0 to 1, and positions are those values times two minus one. Corners run lower left, lower
 * right, upper left, upper right, as x, y pairs.
 */
#include "engine/gpu/TavPassQuad.h"

#include <gtest/gtest.h>

namespace {

using Vertices = TavPassQuad::Vertices;

void expectVertices(const Vertices& actual, const Vertices& expected)
{
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << "component " << i;
}

// Small offset expected on computed texture coordinates. EXPECT_FLOAT_EQ compares in units of the
// last place, so it tells 0.0000001 from 0 but not 1 + 0.0000001 from 1: the low coordinates are
// the ones that prove the offset.
constexpr float kNudge = 0.0000001f;

}  // namespace

TEST(PassQuadTest, RectIsPlacedWithinTheOutput)
{
    const TavPassQuad quad = TavPassQuad::forRect(TavRect(25, 50, 50, 50), TavRect(0, 0, 100, 200), std::nullopt,
                                                  std::nullopt);
    // x runs from 25 / 100 to 75 / 100 and y from 50 / 200 to 100 / 200. The unequal output sides
    // would expose swapped axes.
    expectVertices(quad.outputCoordinates, {0.25f, 0.25f, 0.75f, 0.25f, 0.25f, 0.5f, 0.75f, 0.5f});
    expectVertices(quad.positions, {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.0f, 0.5f, 0.0f});
    expectVertices(quad.textureCoordinates,
                   {kNudge, kNudge, 1.0f + kNudge, kNudge, kNudge, 1.0f + kNudge, 1.0f + kNudge, 1.0f + kNudge});
}

TEST(PassQuadTest, TrimmingCutsTheQuadAndShrinksItsTextureCoordinatesInProportion)
{
    // The quad spans the output twice over; the output's content covers its lower-left
    // half by three quarters of its texture.
    const TavPassQuad quad = TavPassQuad::forRect(TavRect(0, 0, 200, 200), TavRect(0, 0, 100, 100),
                                                  TavRect(0, 0, 0.5, 0.75), std::nullopt);
    expectVertices(quad.outputCoordinates, {0, 0, 0.5f, 0, 0, 0.75f, 0.5f, 0.75f});
    // x1 = 2 -> 0.5 of a width of 2 keeps a quarter of the input; y1 = 2 -> 0.75 keeps 0.375.
    const float s1 = float(double(1.0f - 1.5f / 2.0f) + 0.0000001);
    const float t1 = float(double(1.0f - 1.25f / 2.0f) + 0.0000001);
    // The low edge is not cut, yet its coordinate starts at kNudge and gains the offset a second
    // time.
    const float s0 = float(double(kNudge) + 0.0000001);
    expectVertices(quad.textureCoordinates, {s0, s0, s1, s0, s0, t1, s1, t1});
}

TEST(PassQuadTest, TrimmingAtTheLowEdgesMovesTheStartCoordinates)
{
    const TavPassQuad quad = TavPassQuad::forRect(TavRect(0, 0, 100, 100), TavRect(0, 0, 100, 100),
                                                  TavRect(0.25, 0.5, 0.75, 0.5), std::nullopt);
    expectVertices(quad.outputCoordinates, {0.25f, 0.5f, 1, 0.5f, 0.25f, 1, 1, 1});
    EXPECT_FLOAT_EQ(quad.textureCoordinates[0], float(0.25 + 0.0000001));
    EXPECT_FLOAT_EQ(quad.textureCoordinates[1], float(0.5 + 0.0000001));
    EXPECT_FLOAT_EQ(quad.positions[0], -0.5f);
    EXPECT_FLOAT_EQ(quad.positions[1], 0.0f);
}

TEST(PassQuadTest, ExplicitTexturePointsReplaceTheCoordinates)
{
    const TavPassQuad::Corners points = {TavPoint(0.1, 0.2), TavPoint(0.9, 0.2), TavPoint(0.1, 0.8),
                                         TavPoint(0.9, 0.8)};
    const TavPassQuad quad =
        TavPassQuad::forRect(TavRect(0, 0, 10, 10), TavRect(0, 0, 10, 10), TavRect(0, 0, 0.5, 0.5), points);
    // Explicit points come through unchanged: no offset is added, and trimming the output to half
    // does not shrink them.
    expectVertices(quad.textureCoordinates, {0.1f, 0.2f, 0.9f, 0.2f, 0.1f, 0.8f, 0.9f, 0.8f});
}

TEST(PassQuadTest, InputQuadrilateralIsNormalisedCornerByCorner)
{
    const TavPassQuad::Corners corners = {TavPoint(10, 0), TavPoint(100, 20), TavPoint(0, 50), TavPoint(50, 100)};
    const TavPassQuad quad = TavPassQuad::forPoints(corners, TavRect(0, 0, 100, 100), std::nullopt);
    // Each corner is divided on its own: (100, 20) becomes (1, 0.2), position (1, -0.6). The
    // texture coordinates stay a full rectangle, so the input is warped into the quadrilateral.
    expectVertices(quad.outputCoordinates, {0.1f, 0, 1, 0.2f, 0, 0.5f, 0.5f, 1});
    expectVertices(quad.positions, {-0.8f, -1, 1, -0.6f, -1, 0, 0, 1});
    expectVertices(quad.textureCoordinates,
                   {kNudge, kNudge, 1.0f + kNudge, kNudge, kNudge, 1.0f + kNudge, 1.0f + kNudge, 1.0f + kNudge});
}
