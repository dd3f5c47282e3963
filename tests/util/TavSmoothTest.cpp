#include "util/TavSmooth.h"
#include "platform/TavVirtualTimerService.h"

#include <gtest/gtest.h>

namespace {

class SmoothTest : public ::testing::Test {
protected:
    void SetUp() override { TavTimerService::install(clock); }
    void TearDown() override { TavTimerService::install(nullptr); }
    std::shared_ptr<TavSmooth> withSamples(std::initializer_list<TavPoint> points, int radius = 60)
    {
        auto smooth = TavSmooth::createWithMaxRadius(radius);
        for (const TavPoint& p : points) smooth->addPoint(p.x, p.y, 0.5, 0);
        return smooth;
    }
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create(100);
};

TEST_F(SmoothTest, CoefficientRowsAreTrinomialWeightsThatSumToOne)
{
    const auto smooth = TavSmooth::createWithMaxRadius(60);
    EXPECT_DOUBLE_EQ(smooth->coefficient(0, 0), 1);
    EXPECT_DOUBLE_EQ(smooth->coefficient(1, 0), 1.0 / 3);
    EXPECT_DOUBLE_EQ(smooth->coefficient(1, 1), 1.0 / 3);
    EXPECT_DOUBLE_EQ(smooth->coefficient(2, 1), 2.0 / 9);
    EXPECT_DOUBLE_EQ(smooth->coefficient(2, 2), 1.0 / 9);
    // Stored rounded to multiples of 2^-53.
    const double row3[] = {7.0 / 27, 6.0 / 27, 3.0 / 27, 1.0 / 27};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(smooth->coefficient(3, k), row3[k], 0x1p-53) << k;
    for (int r : {1, 10, 60}) {
        double sum = smooth->coefficient(r, 0);
        for (int k = 1; k <= r; ++k) sum += 2 * smooth->coefficient(r, k);
        EXPECT_NEAR(sum, 1, 1e-12) << r;
    }
    // Tiny outer weights of the widest row are stored as 0 (below 2^-54).
    EXPECT_EQ(smooth->coefficient(60, 60), 0);
}

TEST_F(SmoothTest, SmoothedSamplesStayOnALineAndTheEndsStayPut)
{
    const auto line = withSamples({{0, 0}, {1, 2}, {2, 4}});
    for (int radius : {0, 1, 5, 60}) {
        for (int i = 0; i < 3; ++i) {
            const auto s = line->smoothPointAtIndexForRadiusForFactorDullEndIndex(i, radius, 3, -1);
            EXPECT_NEAR(s.y, 2 * s.x, 1e-12) << radius << " " << i;
        }
    }
    const auto wobbly = withSamples({{0, 0}, {1, 5}, {2, -3}, {3, 4}, {4, 1}});
    for (int radius : {1, 4, 30}) {
        const auto first = wobbly->smoothPointAtIndexForRadiusForFactorDullEndIndex(0, radius, 1, -1);
        const auto last = wobbly->smoothPointAtIndexForRadiusForFactorDullEndIndex(4, radius, 1, -1);
        EXPECT_DOUBLE_EQ(first.y, 0) << radius;
        EXPECT_DOUBLE_EQ(last.y, 1) << radius;
        EXPECT_DOUBLE_EQ(last.x, 4) << radius;
    }
}

TEST_F(SmoothTest, DeviationsAreAveragedAndContinuedOddlyBeyondTheEnds)
{
    const auto smooth = withSamples({{0, 0}, {1, 3}, {2, 0}});
    // Radius 1: deviations 0, 3, 0 with weights 1/3 each side: (1/3 · 3) / 1.
    EXPECT_NEAR(smooth->smoothPointAtIndexForRadiusForFactorDullEndIndex(1, 1, 1, -1).y, 1, 1e-12);
    // Radius 2 reaches one sample past each end, where the deviation continues as −3:
    // (1/3 · 3 + 1/9 · (−3 − 3)) / 1.
    EXPECT_NEAR(smooth->smoothPointAtIndexForRadiusForFactorDullEndIndex(1, 2, 1, -1).y, 1.0 / 3, 1e-12);
    // A single sample comes back as it is; pressure is clamped to 0..1.
    const auto one = TavSmooth::createWithMaxRadius(2);
    one->addPoint(7, 8, 0.25, 3);
    EXPECT_EQ(one->smoothPointAtIndexForRadiusForFactorDullEndIndex(0, 2, 1, -1).x, 7);
    const auto loud = TavSmooth::createWithMaxRadius(2);
    loud->addPoint(0, 0, 1.5, 0);
    loud->addPoint(1, 0, 1.5, 0);
    EXPECT_EQ(loud->smoothPointAtIndexForRadiusForFactorDullEndIndex(1, 1, 1, -1).pressure, 1);
}

TEST_F(SmoothTest, DullEndRampsTheLastTenthOfASecondTowardItsMeanPressure)
{
    auto smooth = TavSmooth::createWithMaxRadius(60);
    // Ten samples 0.05 s apart; the pen lifts over the last three (pressure 0.8, 0.5, 0.2).
    const double pressures[] = {0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.5, 0.2};
    for (double p : pressures) {
        clock->advance(0.05);
        smooth->addPoint(0, 0, p, 0);
    }
    smooth->makeDullEndTaperWithDelayMaxCount(0.1, 100);
    // The tail starts two samples back (0.1 s): its mean is 0.5; the ramp runs 0.8 → 0.5.
    EXPECT_DOUBLE_EQ(smooth->pointAtIndex(6).pressure, 0.8);
    EXPECT_NEAR(smooth->pointAtIndex(7).pressure, 0.8, 1e-12);
    EXPECT_NEAR(smooth->pointAtIndex(8).pressure, 0.65, 1e-12);
    EXPECT_NEAR(smooth->pointAtIndex(9).pressure, 0.5, 1e-12);

    // The count limits the tail: one sample back at most.
    auto capped = TavSmooth::createWithMaxRadius(1);
    for (double p : {0.8, 0.5, 0.2}) capped->addPoint(0, 0, p, 0);
    capped->makeDullEndTaperWithDelayMaxCount(10, 1);
    EXPECT_DOUBLE_EQ(capped->pointAtIndex(0).pressure, 0.8);
    EXPECT_NEAR(capped->pointAtIndex(2).pressure, 0.35, 1e-12);
    // Nothing to do without samples.
    auto empty = TavSmooth::createWithMaxRadius(1);
    empty->makeDullEndTaperWithDelayMaxCount(0.1, 5);
    EXPECT_EQ(empty->pointsCount(), 0);
}

TEST_F(SmoothTest, BufferCopiesAndEdges)
{
    auto smooth = TavSmooth::createWithMaxRadius(3);
    EXPECT_EQ(smooth->lastPoint().x, 0);
    EXPECT_EQ(smooth->smoothPointAtIndexForRadiusForFactorDullEndIndex(0, 1, 1, -1).x, 0);
    smooth->addPoint(1, 1, 0.5, 10);
    smooth->addPoint(2, 2, 0.5, 20);
    // The second sample's velocity is also the first one's.
    EXPECT_EQ(smooth->pointAtIndex(0).velocity, 20);
    for (int i = 0; i < 1000; ++i) smooth->addCGPoint({3, 3});
    EXPECT_EQ(smooth->pointsBufferSize(), 2000);
    smooth->setCircular(true);
    const auto copy = TavSmooth::createWithSmooth(*smooth);
    EXPECT_FALSE(copy->circular());
    EXPECT_EQ(copy->pointsCount(), smooth->pointsCount());
    EXPECT_EQ(copy->coefficient(3, 3), smooth->coefficient(3, 3));
    copy->removeLastPoint();
    EXPECT_EQ(smooth->pointsCount(), 1002);
    copy->removeAllPoints();
    EXPECT_THROW(copy->removeLastPoint(), std::logic_error);
    const auto fromPoints = TavSmooth::createWithMaxRadiusCgPoints(2, {{1, 2}, {3, 4}});
    EXPECT_EQ(fromPoints->lastPoint().y, 4);
    EXPECT_EQ(fromPoints->lastPoint().pressure, 0);
}

TEST_F(SmoothTest, CircularSmootherWrapsAroundTheLoop)
{
    // A closed square outline: the corner at index 0 is averaged with the last samples.
    auto loop = withSamples({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    loop->setCircular(true);
    const auto open = TavSmooth::createWithSmooth(*loop);
    EXPECT_NE(loop->smoothPointAtIndexForRadiusForFactorDullEndIndex(0, 1, 1, -1).y, 0);
    EXPECT_EQ(open->smoothPointAtIndexForRadiusForFactorDullEndIndex(0, 1, 1, -1).y, 0);
}

}  // namespace

namespace {

// A lasso's smoothing may ask for more than the table holds: the widest kernel answers.
TEST_F(SmoothTest, RadiusBeyondTheTableIsTheWidestKernel)
{
    auto smooth = TavSmooth::createWithMaxRadius(3);
    for (int i = 0; i < 200; ++i) smooth->addPoint(i, (i % 7) * 3.0, 0.5, 0);
    for (int index : {0, 5, 100, 199}) {
        const auto widest = smooth->smoothPointAtIndexForRadiusForFactorDullEndIndex(index, 3, 1, -1);
        const auto beyond = smooth->smoothPointAtIndexForRadiusForFactorDullEndIndex(index, 90, 1, -1);
        EXPECT_EQ(beyond.x, widest.x) << index;
        EXPECT_EQ(beyond.y, widest.y) << index;
    }
}

}  // namespace
