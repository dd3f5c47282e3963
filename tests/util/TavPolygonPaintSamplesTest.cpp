#include "util/TavPolygonPaintSamples.h"

#include "util/TavGeomUtilities.h"

#include <gtest/gtest.h>

namespace {

using Points = QList<TavPoint>;
using Samples = QList<TavPolygonPaintSample>;

const Points kRectangleOutline{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};

void expectSamplesNear(const Samples& actual, const Samples& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].fraction, expected[i].fraction, 1e-9) << "sample " << i;
        EXPECT_NEAR(actual[i].point.x, expected[i].point.x, 1e-6) << "sample " << i;
        EXPECT_NEAR(actual[i].point.y, expected[i].point.y, 1e-6) << "sample " << i;
    }
}

TEST(TavPolygonPaintSamples, EvenlySpacedAlongTheOutline)
{
    ASSERT_EQ(TavPathLength(kRectangleOutline), 300);
    expectSamplesNear(TavPolygonPaintSamplesFromPoints(kRectangleOutline, 7, false, 300),
                      {{0, {0, 0}}, {1.0 / 6, {50, 0}}, {2.0 / 6, {100, 0}}, {3.0 / 6, {100, 50}},
                       {4.0 / 6, {50, 50}}, {5.0 / 6, {0, 50}}, {1, {0, 0}}});
    // The last fraction is exactly 1.
    EXPECT_EQ(TavPolygonPaintSamplesFromPoints(kRectangleOutline, 7, false, 300).back().fraction, 1);
}

TEST(TavPolygonPaintSamples, CornersInsertedWhereTheOutlineTurns)
{
    expectSamplesNear(TavPolygonPaintSamplesFromPoints(kRectangleOutline, 4, true, 300),
                      {{0, {0, 0}},
                       {1.0 / 3, {100, 0}}, {1.0 / 3, {100, 0}},
                       {0.5, {100, 50}}, {2.0 / 3, {50, 50}},
                       {5.0 / 6, {0, 50}}, {1, {0, 0}}});

    // No corners on a straight polyline, nor at a turn of 5° or less.
    const Points straight{{0, 0}, {50, 0}, {100, 0}};
    EXPECT_EQ(TavPolygonPaintSamplesFromPoints(straight, 5, true, 100).size(), 5);
    const Points gentle{{0, 0}, {100, 0}, {200, 8}};  // a turn of about 4.6°
    EXPECT_EQ(TavPolygonPaintSamplesFromPoints(gentle, 5, true, TavPathLength(gentle)).size(), 5);
    const Points bent{{0, 0}, {100, 0}, {200, 10}};  // about 5.7°
    EXPECT_EQ(TavPolygonPaintSamplesFromPoints(bent, 5, true, TavPathLength(bent)).size(), 6);
}

TEST(TavPolygonPaintSamples, CornerAfterASegmentWithoutDirectionIsItsEnd)
{
    // The repeated point makes a segment of length 0 that takes the middle sample; the turn
    // after it has no line to cut, so the corner is where that segment ends.
    const Points repeated{{0, 0}, {100, 0}, {100, 0}, {100, 100}};
    expectSamplesNear(TavPolygonPaintSamplesFromPoints(repeated, 3, true, 200),
                      {{0, {0, 0}}, {0.5, {100, 0}}, {0.5, {100, 0}}, {1, {100, 100}}});
}

TEST(TavPolygonPaintSamples, FewSamplesAndPoints)
{
    expectSamplesNear(TavPolygonPaintSamplesFromPoints(kRectangleOutline, 1, true, 300), {{0, {0, 0}}});
    EXPECT_TRUE(TavPolygonPaintSamplesFromPoints(kRectangleOutline, 0, true, 300).isEmpty());
    EXPECT_TRUE(TavPolygonPaintSamplesFromPoints(kRectangleOutline, -2, true, 300).isEmpty());
    // A single point has no segment to place samples on.
    expectSamplesNear(TavPolygonPaintSamplesFromPoints({{7, 7}}, 3, false, 0), {{0, {0, 0}}, {0.5, {0, 0}}, {1, {0, 0}}});
}

} // namespace
