/*
 * Paints gradients and patterns without input storages and compares the result with positions
 * computed by hand. Both operations read an auxiliary storage, a colour strip or a pattern image,
 * and use the untrimmed output rectangle to place the tile in the document. The gradient strip is
 * a red ramp, so the red that is read back is the gradient location itself.
 */
#include "CopyOpsTestSupport.h"

#include "engine/gpu/TavGradientOperation.h"
#include "engine/gpu/TavPatternOperation.h"
#include "util/TavValueAdditions.h"

#include <cmath>

using copyops::Storage;

namespace {

class GeneratorOperationsTest : public copyops::CopyOpsTest {
protected:
    // A strip whose entry i holds red i / 2047 in its high row, so a result's red is the location.
    Storage rampStrip()
    {
        // Only the first of the two rows is filled; the second stays zero. With 2048 entries over
        // 256 levels, about eight neighbouring entries share one red value.
        std::vector<uint8_t> bytes(2048 * 2 * 4, 0);
        for (int i = 0; i < 2048; ++i) {
            bytes[size_t(i) * 4] = uint8_t(std::lround(i * 255.0 / 2047));
            bytes[size_t(i) * 4 + 3] = 255;
        }
        return withBytes(2048, 2, 5, bytes);
    }
    // The red channel of row 0 of a gradient painted into a 512 x 2 tile at the document origin x.
    std::vector<int> gradientRow(int shape, int repeat, TavPoint point1, TavPoint point2, double tileOriginX)
    {
        auto op = TavOperation2::createOperation<TavGradientOperation>();
        op->setParameterForName(shape, QStringLiteral("shape"));
        op->setParameterForName(repeat, QStringLiteral("repeat"));
        op->setParameterForName(tavbezier::valueWithCGPoint(point1), QStringLiteral("point1"));
        op->setParameterForName(tavbezier::valueWithCGPoint(point2), QStringLiteral("point2"));
        op->setAuxStorage(rampStrip());
        // Places the tile in the document, so pixel x has its centre at tileOriginX + x + 0.5.
        op->setOutputUntrimmedRect(TavRect(tileOriginX, 0, 512, 2));
        Storage out = run(*op, nullptr, nullptr, TavSize(512, 2));
        const std::vector<uint8_t> bytes = bytesOf(*out);
        std::vector<int> red;
        for (int x = 0; x < 512; ++x) red.push_back(bytes[size_t(x) * 4]);
        lastAlpha = bytes[3];
        return red;
    }
    // Alpha of the first pixel from the latest gradientRow call. It starts at -1, which matches
    // neither 0 nor 255, so a check made before any call would fail.
    int lastAlpha = -1;
};

}  // namespace

TEST_F(GeneratorOperationsTest, GradientLocations)
{
    // Pixel x lies at document x - 50 + 0.5; point1 sits on a pixel centre, so q.x = x - 50.
    const std::vector<int> mirrored = gradientRow(1, 3, {0.5, 0}, {100.5, 0}, -50);
    // Pixel 175 is 125 past point1 on a vector 100 long, so its location is 1.25. Mirrored it
    // reads 0.75, or 191; plain repetition would read 0.25, or 64.
    EXPECT_NEAR(mirrored[175], 191, 1) << "1.25 reads 0.75";
    EXPECT_NEAR(mirrored[25], 64, 1) << "-0.25 reads 0.25";
    EXPECT_NEAR(mirrored[100], 128, 1) << "0.5";
    EXPECT_EQ(lastAlpha, 255);

    // Row 0 has its centre at y = 0.5, exactly on the axis. The location runs from 0 along the
    // vector to 1 directly opposite, after half a turn.
    const std::vector<int> conical = gradientRow(6, 1, {100.5, 0.5}, {200.5, 0.5}, 0);
    EXPECT_NEAR(conical[300], 0, 1) << "along the vector";
    EXPECT_NEAR(conical[10], 255, 1) << "against the vector";

    const std::vector<int> clamped = gradientRow(1, 1, {0.5, 0}, {100.5, 0}, 0);
    EXPECT_NEAR(clamped[50], 128, 1);
    EXPECT_NEAR(clamped[400], 255, 1) << "no repeat clamps";

    // The vector has no length to divide by. The returned row is ignored; only lastAlpha matters.
    gradientRow(1, 1, {30, 30}, {30, 30}, 0);
    EXPECT_EQ(lastAlpha, 0) << "coinciding points paint nothing";
}

TEST_F(GeneratorOperationsTest, PatternRepeatsEveryImageSizeLessItsBorder)
{
    // 66 x 66 texels, interior texel (i, j) = red 4 (i - 1), green 4 (j - 1); the border is noise.
    std::vector<uint8_t> image(66 * 66 * 4);
    for (int j = 0; j < 66; ++j)
        for (int i = 0; i < 66; ++i) {
            uint8_t* p = image.data() + (size_t(j) * 66 + size_t(i)) * 4;
            const bool border = i == 0 || j == 0 || i == 65 || j == 65;
            // Interior values are multiples of 4 up to 4 * 63 = 252, so they fit a byte and the
            // border's 7 cannot be mistaken for one of them.
            p[0] = border ? 7 : uint8_t(4 * (i - 1));
            p[1] = border ? 7 : uint8_t(4 * (j - 1));
            p[2] = 0;
            p[3] = 255;
        }
    auto op = TavOperation2::createOperation<TavPatternOperation>();
    op->setParameterForName(1.0, QStringLiteral("scale"));
    op->setParameterForName(66, QStringLiteral("patternWidth"));
    op->setParameterForName(66, QStringLiteral("patternHeight"));
    op->setAuxStorage(withBytes(66, 66, 5, image));
    // The border takes one texel on each side, leaving a period of 66 - 2 = 64, so this rectangle
    // shows two repeats each way.
    op->setOutputUntrimmedRect(TavRect(0, 0, 128, 128));
    Storage out = run(*op, nullptr, nullptr, TavSize(128, 128));
    const std::vector<uint8_t> bytes = bytesOf(*out);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const auto p = optest::pixelAt(bytes, 128, x, y);
            // The comparison is exact: pixel 64 must read 0 again, and any blending with the
            // border would show.
            ASSERT_EQ(p[0], 4 * (x % 64)) << x << "," << y;
            ASSERT_EQ(p[1], 4 * (y % 64)) << x << "," << y;
        }

    // The inside is now 2 - 2 = 0 wide. The image itself is still 66 x 66, so the size that counts
    // is the parameter.
    op->setParameterForName(2, QStringLiteral("patternWidth"));
    Storage degenerate = run(*op, nullptr, nullptr, TavSize(4, 4));
    EXPECT_EQ(pixel(*degenerate)[3], 0) << "a pattern without inside paints nothing";
}
