/*
 * Checks the random generators and the Gaussian fall-off table against fixed numbers and against
 * each other. The seeded generator is compared with reference outputs, its derived draws with a
 * twin started from the same seed, and its saved seed by comparing whole runs of numbers, so a
 * wrong position in the sequence shows at once. The fall-off table is sampled inside and outside
 * the range from 0 to 1.
 */
#include "engine/storage/TavGauss.h"
#include "engine/storage/TavProcessRandom.h"
#include "engine/storage/TavRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

std::vector<uint32_t> draw(TavRandom& random, int n)
{
    std::vector<uint32_t> values;
    for (int i = 0; i < n; ++i) values.push_back(random.nextInt());
    return values;
}

TEST(TavRandom, FollowsTheReferenceGenerator)
{
    TavRandom random(5489);
    EXPECT_EQ(random.nextInt(), 3499211612u);
    EXPECT_EQ(random.nextInt(), 581869302u);
    // The checks above used draws 1 and 2. This loop discards 9997 more, i from 2 to 9998, so the
    // next draw is number 10000.
    for (int i = 2; i < 9999; ++i) random.nextInt();
    EXPECT_EQ(random.nextInt(), 4123659995u);  // the published 10000th value
}

TEST(TavRandom, DerivedDrawsTakeOneNumberEach)
{
    // The twin hands out the raw numbers. If a derived draw took two numbers or none, the later
    // comparisons would be out of step.
    TavRandom random(42), reference(42);
    for (int i = 0; i < 1000; ++i) {
        const uint32_t n = reference.nextInt();
        switch (i % 4) {
        // Both ends can be reached: a remainder of 0 gives 0 and 99999 gives exactly 1. For n =
        // 250000 the remainder is 50000, or about 0.500005.
        case 0: ASSERT_EQ(random.nextFloat01(), float(n % 100000) / 99999.0f); break;
        case 1: ASSERT_EQ(random.nextFloatMin1Plu1(), -1.0f + float(n % 100000) / 99999.0f * 2.0f); break;
        case 2: ASSERT_EQ(random.nextSign(), n % 2 ? -1.0f : 1.0f); break;
        case 3: ASSERT_EQ(random.nextBool(), n % 2 == 1); break;
        }
    }
}

TEST(TavRandom, OneSavedState)
{
    TavRandom random(1234);
    random.popSeed();  // nothing saved: no change
    TavRandom untouched(1234);
    // Both generators now stand after draw 3, and `untouched` waits there as the reference for the
    // saved point.
    EXPECT_EQ(draw(random, 3), draw(untouched, 3));

    random.pushSeed();
    const std::vector<uint32_t> first = draw(random, 5);
    random.pushSeed();  // does not move the saved point
    draw(random, 2);
    random.popSeed();
    EXPECT_EQ(draw(random, 5), first);
    random.popSeed();  // the slot is empty again: no change
    EXPECT_EQ(draw(untouched, 5), first);
    // Both stand after draw 8. Had the second pop gone back to the saved point, `random` would
    // repeat `first` here.
    EXPECT_EQ(draw(random, 5), draw(untouched, 5));
}

TEST(TavProcessRandom, SeededSequencesRepeat)
{
    TavProcessRandom::seed(99);
    std::vector<long> first;
    for (int i = 0; i < 20; ++i) first.push_back(TavProcessRandom::random());
    TavProcessRandom::seed(99);
    for (long expected : first) {
        const long value = TavProcessRandom::random();
        EXPECT_EQ(value, expected);
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 0x7FFFFFFFL);
    }
    const float fraction = TavProcessRandom::randomFraction();
    EXPECT_GE(fraction, 0.0f);
    EXPECT_LT(fraction, 1.0f);
}

TEST(TavGauss, FallOffValues)
{
    const TavGauss gauss;
    EXPECT_EQ(gauss.length(), 16599);
    EXPECT_NEAR(gauss.valueFor(0.0f), 1.0f, 1e-6);
    EXPECT_NEAR(gauss.valueFor(0.25f), 0.6844f, 1e-4);
    EXPECT_NEAR(gauss.valueFor(0.5f), 0.2274f, 1e-4);
    EXPECT_NEAR(gauss.valueFor(0.75f), 0.0245f, 1e-4);
    EXPECT_EQ(gauss.valueFor(1.0f), 0.0f);
    // Starts above the peak of 1, so the first comparison passes.
    float previous = 2.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float value = gauss.valueFor(i / 1000.0f);
        ASSERT_LE(value, previous);
        previous = value;
    }
}

TEST(TavGauss, PositionsOutsideTheRangeReadTheEnds)
{
    const TavGauss gauss;
    EXPECT_EQ(gauss.valueFor(-0.5f), gauss.valueFor(0.0f));
    EXPECT_EQ(gauss.valueFor(-1e30f), gauss.valueFor(0.0f));
    EXPECT_EQ(gauss.valueFor(std::numeric_limits<float>::quiet_NaN()), gauss.valueFor(0.0f));
    EXPECT_EQ(gauss.valueFor(1.5f), 0.0f);
    EXPECT_EQ(gauss.valueFor(std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(TavGauss, FixedLength)
{
    EXPECT_EQ(TavGauss::fixedLengthForLength(100), 166);
    // The three pairs fit a factor of 1.66 with the fraction dropped: 7 × 1.66 = 11.62 gives 11.
    EXPECT_EQ(TavGauss::fixedLengthForLength(7), 11);
    EXPECT_EQ(TavGauss::fixedLengthForLength(10000), 16600);
}

}  // namespace
