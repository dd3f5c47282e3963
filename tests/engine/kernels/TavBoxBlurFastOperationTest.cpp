// The box blur filter's kernel: the pass-through at radius 0, the preview's grid with taps spread
// s pixels apart and its interpolation, the final quality equal to the box blur, and its growth.

#include "KernelTestSupport.h"

#include "engine/kernels/TavBoxBlurFastOperation.h"

// Counts the passes the graph asks of the kernel (outside the anonymous namespace, so that its
// class name is plain).
class CountingBoxBlurFast : public TavBoxBlurFastOperation {
public:
    int passes = 0;
    void process() override
    {
        ++passes;
        TavBoxBlurFastOperation::process();
    }

protected:
    friend class TavOperation2;
    CountingBoxBlurFast() = default;
};

namespace {

using namespace kerneltest;

Kernel boxBlurFast(double radius, bool highestQuality)
{
    const Kernel blur = kernelNamed("TavBoxBlurFastOperation");
    blur->setParameterForName(radius, QStringLiteral("radius"));
    blur->setParameterForName(highestQuality, QStringLiteral("highestQuality"));
    return blur;
}

TEST(BoxBlurFastOperationTest, RadiusZeroPassesTheTileThroughWithoutAPass)
{
    const auto pixel = [](int x, int y) -> Pixel { return {uint8_t(x * 3), uint8_t(y), uint8_t(x ^ y), uint8_t(x < 8 ? 0 : 200)}; };
    for (const bool highestQuality : {true, false}) {
        SCOPED_TRACE(highestQuality);
        const auto blur = TavOperation2::createOperation<CountingBoxBlurFast>();
        blur->setParameterForName(0.0, QStringLiteral("radius"));
        blur->setParameterForName(highestQuality, QStringLiteral("highestQuality"));
        EXPECT_EQ(blur->processingMode(), TavOperation2::kModePassInput1);
        KernelGraph graph(TavRect(0, 0, 96, 40), pixel, blur);
        const Storage tile = graph.tile(TavPoint(0, 0));
        ASSERT_TRUE(tile);
        EXPECT_EQ(blur->passes, 0);
        const Bytes out(*tile);
        for (int y = 0; y < 40; y += 3)
            for (int x = 0; x < 96; x += 5) EXPECT_EQ(out.at(x, y), pixel(x, y)) << x << "," << y;
    }
    EXPECT_NE(boxBlurFast(0.5, false)->processingMode(), TavOperation2::kModePassInput1);
}

TEST(BoxBlurFastOperationTest, PreviewAveragesGridPixelsFromTapsSpreadOverTheRadius)
{
    // Radius 50: s = 3, q = 50 / 3, n = 17; a grid pixel averages 35 samples 3 apart, the
    // outermost pair weighted (q − 16) / (2q + 1) = 0.67 / 34.33.
    StorageJar jar;
    const Storage dot = paintedStorage(jar, 132, 1, [](int x, int) { return x == 66 ? opaque(255, 255, 255) : Pixel{}; });
    const Kernel blur = boxBlurFast(50, false);
    EXPECT_EQ(blur->processingPhases(), 3);
    const Bytes rows(*runPhase(jar, *blur, dot, 1));
    const double q = 50.0 / 3, inner = 255 / (2 * q + 1), outer = 255 * (q - 16) / (2 * q + 1);
    for (int k = 0; k <= 16; ++k) {
        EXPECT_NEAR(rows.alpha(66 - 3 * k, 0), inner, 1) << "step " << k;
        EXPECT_NEAR(rows.alpha(66 + 3 * k, 0), inner, 1) << "step " << k;
    }
    EXPECT_NEAR(rows.alpha(66 - 51, 0), outer, 1);
    EXPECT_NEAR(rows.alpha(66 + 51, 0), outer, 1);
    EXPECT_EQ(rows.alpha(66 + 54, 0), 0);
    EXPECT_EQ(rows.at(66 + 51, 0)[0], 255);   // straight colour stays white
}

TEST(BoxBlurFastOperationTest, PreviewInterpolatesEveryOtherPixelFromItsGridNeighbours)
{
    StorageJar jar;
    const Storage source = paintedStorage(jar, 90, 90, photoPixel);
    const Bytes out(*runDirectly(jar, *boxBlurFast(45, false), source));   // s = 3
    expectMixedFromGrid(out, 3, {{4, 5}, {10, 31}, {50, 49}, {82, 86}});
}

TEST(BoxBlurFastOperationTest, HighestQualityEqualsTheBoxBlurInTwoPhases)
{
    StorageJar jar;
    const auto pixel = [](int x, int y) -> Pixel {
        Pixel p = photoPixel(x, y);
        p[3] = uint8_t(x < 20 ? 0 : 60 + (x * 3 + y) % 196);
        return p;
    };
    const Storage source = paintedStorage(jar, 64, 48, pixel);
    const Kernel fast = boxBlurFast(6.5, true);
    const Kernel box = kernelNamed("TavBoxBlurOperation");
    box->setParameterForName(6.5, QStringLiteral("radius"));
    EXPECT_EQ(fast->processingPhases(), 2);
    const Bytes a(*runDirectly(jar, *fast, source));
    const Bytes b(*runDirectly(jar, *box, source));
    // Beyond the storage the box blur reads transparency and the grid blur the border: in the
    // graph both find the gathered margin there, so they are compared where they read no further.
    int worst = 0;
    for (int y = 7; y < 41; ++y)
        for (int x = 7; x < 57; ++x)
            for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c])));
    EXPECT_LE(worst, 1);
}

TEST(BoxBlurFastOperationTest, GrowthIsAWholeNumberOfLevelPixels)
{
    const Kernel blur = boxBlurFast(10, false);
    const TavRect tile(0, 0, 2048, 2048);
    // m = trunc(0.5 + 10) = 10 document pixels, 3 level pixels of 4 at level 3.
    EXPECT_EQ(blur->sourceRectFromRectInLevel(tile, 3), tile.insetBy(-12, -12));
    EXPECT_EQ(blur->processingRectFromRectInLevel(tile, 3), tile.insetBy(-12, -12));
    EXPECT_EQ(blur->destRectFromRect(TavRect(0, 0, 10, 10)), TavRect(-10, -10, 30, 30));
}

}  // namespace
