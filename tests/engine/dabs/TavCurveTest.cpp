#include "DabTestSupport.h"

#include "engine/dabs/TavCurve.h"

#include <gtest/gtest.h>

namespace {

std::vector<TavPoint> pointsOf(const TavCurve& curve)
{
    return {curve.points().begin(), curve.points().begin() + curve.nPoints()};
}

}  // namespace

TEST(CurveTest, ANewCurveIsTheIdentity)
{
    auto curve = TavCurve::create();
    EXPECT_EQ(curve->lutSize(), 256);
    EXPECT_TRUE(curve->isIdentityCurve());
    const uint8_t* lut = curve->lut();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(lut[i], i);
        EXPECT_NEAR(curve->getSamples()[i], float(i) / 255, 1e-6f) << i;
    }
    // More than two points is never the identity, even on the diagonal.
    EXPECT_EQ(curve->addPoint(TavPoint(0.5, 0.5)), 1);
    EXPECT_FALSE(curve->isIdentityCurve());
}

TEST(CurveTest, AddingPoints)
{
    auto curve = TavCurve::create();
    curve->setPointAtIndex(TavPoint(0.2, 0), 0);
    curve->setPointAtIndex(TavPoint(0.8, 1), 1);
    const std::vector<TavPoint> before = pointsOf(*curve);
    const double first = before[0].x, last = before[1].x;
    for (const TavPoint refused : {TavPoint(first, 0.5), TavPoint(last, 0.5), TavPoint(0.1, 0.5), TavPoint(0.9, 0.5)}) {
        EXPECT_EQ(curve->addPoint(refused), -1) << refused.x;
        EXPECT_EQ(pointsOf(*curve), before);
    }
    EXPECT_EQ(curve->addPoint(TavPoint(0.6, 0.3)), 1);
    EXPECT_EQ(curve->addPoint(TavPoint(0.4, 0.7)), 1);
    EXPECT_EQ(curve->addPoint(TavPoint(0.7, 2.0)), 3);  // not clamped
    EXPECT_EQ(curve->pointAtIndex(3), TavPoint(0.7, 2.0));
    for (int i = 0; curve->nPoints() < TavCurve::kMaxPoints; ++i) ASSERT_GE(curve->addPoint(TavPoint(0.21 + 0.01 * i, 0.5)), 0);
    const std::vector<TavPoint> full = pointsOf(*curve);
    EXPECT_EQ(curve->addPoint(TavPoint(0.5, 0.5)), -1);
    EXPECT_EQ(pointsOf(*curve), full);
}

TEST(CurveTest, SettingPointsKeepsThemApartAndInTheSquare)
{
    auto curve = TavCurve::create();
    curve->addPoint(TavPoint(0.5, 0.5));
    curve->setPointAtIndex(TavPoint(1.5, 1.5), 1);
    EXPECT_FLOAT_EQ(float(curve->pointAtIndex(1).x), 1.0f - 0.01f);
    EXPECT_EQ(curve->pointAtIndex(1).y, 1.0);
    curve->setPointAtIndex(TavPoint(-3, -0.5), 1);
    EXPECT_FLOAT_EQ(float(curve->pointAtIndex(1).x), 0.01f);
    EXPECT_EQ(curve->pointAtIndex(1).y, 0.0);
    curve->setPointAtIndex(TavPoint(-1, 0.25), 0);
    EXPECT_EQ(curve->pointAtIndex(0), TavPoint(0, 0.25));
    curve->setPointAtIndex(TavPoint(7, 0.75), 2);
    EXPECT_EQ(curve->pointAtIndex(2), TavPoint(1, 0.75));
}

// Flat before the first point and after the last; a one-point curve is flat everywhere.
TEST(CurveTest, FlatEndsAndSinglePoint)
{
    auto curve = TavCurve::create();
    curve->setPointAtIndex(TavPoint(0.5, 0.2), 0);
    curve->lut();
    for (int i = 0; i <= 127; ++i) EXPECT_FLOAT_EQ(curve->getSamples()[i], 0.2f) << i;
    EXPECT_GT(curve->getSamples()[200], 0.2f);

    curve->reset();
    curve->setPointAtIndex(TavPoint(0.5, 0.7), 1);
    curve->lut();
    for (int i = 128; i < 256; ++i) EXPECT_FLOAT_EQ(curve->getSamples()[i], 0.7f) << i;

    curve->deletePointAtIndex(0);
    ASSERT_EQ(curve->nPoints(), 1);
    const uint8_t* lut = curve->lut();
    for (int i = 0; i < 256; ++i) EXPECT_EQ(lut[i], uint8_t(0.7f * 255.999f)) << i;
}

// Points less than half a sample apart write no segment; the point marks fill the place.
TEST(CurveTest, NeighboursCloserThanHalfASample)
{
    auto curve = TavCurve::create();
    curve->addPoint(TavPoint(0.5, 0.2));
    curve->addPoint(TavPoint(0.501, 0.9));
    curve->lut();
    const float* samples = curve->getSamples();
    // round(0.5 x 255) and round(0.501 x 255) are both 128: the later point's mark stays.
    EXPECT_FLOAT_EQ(samples[128], 0.9f);
    for (int i = 0; i < 256; ++i) {
        EXPECT_GE(samples[i], 0.0f);
        EXPECT_LE(samples[i], 1.0f);
    }
}

// A smooth curve through its points: each point's own sample is its height, the rest stays in
// range and rises with the points.
TEST(CurveTest, SegmentsPassThroughThePoints)
{
    auto curve = TavCurve::create();
    curve->addPoint(TavPoint(0.25, 0.1));
    curve->addPoint(TavPoint(0.6, 0.8));
    const uint8_t* lut = curve->lut();
    for (const TavPoint& p : pointsOf(*curve))
        EXPECT_FLOAT_EQ(curve->getSamples()[std::lround(p.x * 255)], float(p.y));
    for (int i = 1; i < 256; ++i) EXPECT_GE(int(lut[i]) + 2, int(lut[i - 1])) << i;
}

// The storage is made once ("Curve LUT", 256 x 1, one byte), holds the table, and is rewritten
// only after a change.
TEST(CurveTest, StorageIsWrittenOncePerChange)
{
    auto curve = TavCurve::create();
    curve->setPointAtIndex(TavPoint(0, 1), 0);
    curve->setPointAtIndex(TavPoint(1, 0), 1);
    const auto storage = curve->storage();
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->name(), QStringLiteral("Curve LUT"));
    EXPECT_EQ(storage->format(), 1);
    EXPECT_EQ(storage->size(), TavSize(256, 1));
    const auto read = [&] { return dabtest::readPixels(*storage); };
    const uint8_t* lut = curve->lut();
    auto pixels = read();
    for (int i = 0; i < 256; ++i) EXPECT_EQ(std::lround(pixels[size_t(i)][0] * 255), lut[i]) << i;

    // Marked pixels survive a second request without a change: nothing was written.
    ASSERT_TRUE(storage->lockInRAMToReadAndWrite());
    storage->data8()[0] = 7;
    storage->unlock();
    EXPECT_EQ(curve->storage(), storage);
    EXPECT_EQ(std::lround(read()[0][0] * 255), 7);

    curve->setPointAtIndex(TavPoint(0, 0.5), 0);
    EXPECT_EQ(curve->storage(), storage);
    EXPECT_EQ(std::lround(read()[0][0] * 255), curve->lut()[0]);
    EXPECT_EQ(curve->lut()[0], 127);
}
