/*
 * Checks rectangle arithmetic on small worked cases: union, intersection, rounding outwards, and
 * sizes that are zero, negative or infinite. The cases keep three notions apart: a null rect has
 * no place at all, an empty one may still have an origin, and an infinite one covers every other.
 * Expected values are compared exactly, so the inputs are chosen to give exact doubles.
 */
#include "platform/TavGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(TavGeometry, NullRectIsIgnoredByUnionAndAbsorbsIntersection)
{
    const TavRect r(1, 2, 3, 4);
    EXPECT_TRUE(TavRect::null().isNull());
    EXPECT_TRUE(TavRect::null().isEmpty());
    EXPECT_EQ(TavRect::null().unionWith(r), r);
    EXPECT_EQ(r.unionWith(TavRect::null()), r);
    EXPECT_TRUE(TavRect::null().unionWith(TavRect::null()).isNull());
    EXPECT_TRUE(r.intersection(TavRect::null()).isNull());
    EXPECT_TRUE(TavRect::null().integral().isNull());
    // Disjoint rects meet in the null rect, touching ones in a rect without area.
    EXPECT_TRUE(r.intersection({10, 10, 1, 1}).isNull());
    // r spans x 1 to 4 and y 2 to 6, and the other starts at x 4, so they share an edge 0 wide and
    // 4 high.
    EXPECT_EQ(r.intersection({4, 2, 5, 5}), TavRect(4, 2, 0, 4));
    EXPECT_FALSE(r.intersects({4, 2, 5, 5}));
}

TEST(TavGeometry, RectsIntersectWhereTheirIntersectionHasArea)
{
    const TavRect r(1, 2, 3, 4);
    // Includes near misses: {5, 7, -2, -2} standardises to x 3 to 5, y 5 to 7 and overlaps r by 1
    // by 1, while {4, 6, -0.5, 1} only touches r along y 6.
    const TavRect others[] = {TavRect::null(), TavRect::infinite(), r, {10, 10, 1, 1}, {4, 2, 5, 5},  {0, 0, 1.0001, 2.0001},
                              {3, 5, 0, 0},   {2, 3, 0, 1},         {5, 7, -2, -2}, {4, 6, -0.5, 1}, {-1e300, 5, 2e300, 0.5}};
    for (const TavRect& other : others) {
        const TavRect meet = r.intersection(other);
        const bool hasArea = !meet.isNull() && meet.size.width > 0 && meet.size.height > 0;
        EXPECT_EQ(r.intersects(other), hasArea) << other.origin.x << ", " << other.origin.y << ", " << other.size.width;
        EXPECT_EQ(other.intersects(r), hasArea) << other.origin.x << ", " << other.origin.y << ", " << other.size.width;
    }
    EXPECT_FALSE(TavRect::null().intersects(TavRect::null()));
}

TEST(TavGeometry, ZeroSizeRectCountsAsItsOriginPoint)
{
    EXPECT_EQ(TavRect(5, 5, 0, 0).unionWith({0, 0, 1, 1}), TavRect(0, 0, 5, 5));
    EXPECT_EQ(TavRect::zero().unionWith({2, 3, 1, 1}), TavRect(0, 0, 3, 4));
    EXPECT_TRUE(TavRect(5, 5, 0, 3).isEmpty());
    EXPECT_FALSE(TavRect(5, 5, 0, 3).isNull());
}

TEST(TavGeometry, InfiniteRectCoversEverything)
{
    const TavRect infinite = TavRect::infinite();
    EXPECT_TRUE(infinite.isInfinite());
    EXPECT_FALSE(infinite.isNull());
    EXPECT_TRUE(infinite.unionWith({1e300, -1e300, 5, 5}).isInfinite());
    EXPECT_EQ(infinite.intersection({1, 2, 3, 4}), TavRect(1, 2, 3, 4));
    EXPECT_TRUE(infinite.containsRect({-1e300, -1e300, 1e300, 1e300}));
    EXPECT_FALSE(TavRect(0, 0, 1e308, 1e308).isInfinite());
}

TEST(TavGeometry, NegativeSizesAreStandardisedAndIntegralGrowsOutwards)
{
    const TavRect flipped(10, 10, -4, -6);
    EXPECT_EQ(flipped.standardized(), TavRect(6, 4, 4, 6));
    EXPECT_EQ(flipped.minX(), 6);
    EXPECT_EQ(flipped.maxY(), 10);
    EXPECT_EQ(flipped.width(), 4);
    EXPECT_EQ(TavRect(0.5, 1.2, 2, 2).integral(), TavRect(0, 1, 3, 3));
    // Both edges round away from the centre: x runs from -0.5 to 0.5 and becomes -1 to 1, hence a
    // width of 2 for a rect 1 wide.
    EXPECT_EQ(TavRect(-0.5, -1.5, 1, 1).integral(), TavRect(-1, -2, 2, 2));
    EXPECT_EQ(TavRect(1, 2, 3, 4).insetBy(1, 1), TavRect(2, 3, 1, 2));
}

} // namespace
