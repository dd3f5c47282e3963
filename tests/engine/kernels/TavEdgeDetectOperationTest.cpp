// The edge detect kernel: flat areas, a line of full contrast, the threshold's cut and power,
// the colour modes, the copy without blur and the rects, and the blur per level radius.

#include "KernelTestSupport.h"

#include "engine/filters/sharpen/TavEdgeDetectOperation.h"
#include "engine/kernels/TavGaussianBlurOperation.h"

namespace {

using namespace kerneltest;

// The blur radius defaults to 0, so a test sees the edges of the painted pixels themselves unless
// it asks for a blur.
Kernel edgeDetect(double amount, int threshold, int colorMode, bool black, double blurRadius = 0)
{
    const Kernel kernel = kernelNamed("TavEdgeDetectOperation");
    kernel->setParameterForName(blurRadius, QStringLiteral("blurRadius"));
    kernel->setParameterForName(amount, QStringLiteral("amount"));
    kernel->setParameterForName(threshold, QStringLiteral("threshold"));
    kernel->setParameterForName(colorMode, QStringLiteral("colorMode"));
    kernel->setParameterForName(black, QStringLiteral("black"));
    return kernel;
}

// Each call paints a new 16 x 12 input and reads the result back, so runs share nothing but the
// jar.
Bytes edgesOf(StorageJar& jar, const Kernel& kernel, const std::function<Pixel(int, int)>& pixel)
{
    return Bytes(*runDirectly(jar, *kernel, paintedStorage(jar, 16, 12, pixel)));
}

TEST(EdgeDetectOperationTest, FlatAreasAreWhiteOrBlackWithTheirAlpha)
{
    StorageJar jar;
    for (const bool black : {false, true})
        for (const int mode : {1, 2, 3}) {
            // Blurring one uniform colour gives that colour back, so even with a radius of 3 no
            // neighbour differs and only the background is left. The input alpha of 160 has to
            // come through unchanged.
            const Bytes out = edgesOf(jar, edgeDetect(1, 0, mode, black, 3), [](int, int) { return Pixel{70, 140, 210, 160}; });
            const uint8_t v = black ? 0 : 255;
            graphtest::expectNear(out.at(8, 6), {v, v, v, 160}, "mode " + std::to_string(mode) + (black ? " on black" : " on white"), 1);
        }
}

// A neighbour difference of 255 makes the edge value 1 before the gain. The smallest amount here,
// 0.25, times the gain of 4 keeps it at exactly 1, larger amounts are clamped to 1, and 1 to any
// power stays 1, so neither parameter can change the result.
TEST(EdgeDetectOperationTest, ALineOfFullContrastGivesFullEdgesBesideItAtAnyThreshold)
{
    StorageJar jar;
    const auto line = [](int x, int) { return x == 8 ? opaque(255, 255, 255) : opaque(0, 0, 0); };
    for (const int threshold : {0, 50, 100})
        for (const double amount : {0.25, 1.0, 5.0}) {
            const Bytes out = edgesOf(jar, edgeDetect(amount, threshold, 1, false), line);
            const std::string what = "threshold " + std::to_string(threshold) + " amount " + std::to_string(amount);
            graphtest::expectNear(out.at(7, 5), opaque(0, 0, 0), "left of the line, " + what, 1);
            graphtest::expectNear(out.at(9, 5), opaque(0, 0, 0), "right of the line, " + what, 1);
            // The line's own pixel compares columns 7 and 9, both black, so it shows no edge
            // although its neighbours do.
            graphtest::expectNear(out.at(8, 5), opaque(255, 255, 255), "on the line, " + what, 1);
            graphtest::expectNear(out.at(3, 5), opaque(255, 255, 255), "far from it, " + what, 1);
        }
}

// E for a grey ramp of the given step per column: g1 = 2 × step, the diagonals √½ of it.
double rampEdge(double step, double amount, int threshold)
{
    // The difference spans two columns, from x - 1 to x + 1. A step of 20 gives g1 = 40/255 =
    // 0.157 and gd = 0.111.
    const double g1 = 2 * step / 255, gd = g1 * 0.7071;
    // The directions combine as one minus the product of their complements, so a single full
    // difference already gives 1 and the sum can't exceed it. For a step of 20 this is 1 - 0.843 ×
    // 0.889² = 0.334.
    double g = 1 - (1 - g1) * (1 - gd) * (1 - gd);
    g *= amount * 4;
    // The cut m rises from 1/255 at threshold 0 to 5/255 at threshold 100.
    const double tn = threshold / 100.0, m = (1 + 4 * tn) / 255;
    // Values below m turn negative and are clamped to 0. For a step of 20 and an amount of 0.6, g
    // = 0.800 becomes 0.800 × 0.781 / 0.980 = 0.638.
    g = std::clamp(g * (g - m) / (1 - m), 0.0, 1.0);
    // The exponent runs from 1 at threshold 0 to 8 at threshold 100, where 0.638 falls to 0.027
    // and the pixel is expected near 248.
    return std::pow(g, 1 + 7 * tn);
}

TEST(EdgeDetectOperationTest, ThresholdHundredCutsBelowFiveLevelsAndRaisesToTheEighthPower)
{
    StorageJar jar;
    const struct {
        int step;
        double amount;
    } cases[] = {{1, 0.1}, {1, 1}, {20, 0.6}, {20, 0.8}, {40, 0.5}};
    for (const auto& c : cases) {
        // With a step of 40 the ramp wraps past 255 at column 7. The test reads column 5, which
        // depends on columns 4 to 6 (160 to 240), so the wrap stays out of the result.
        const auto ramp = [&](int x, int) { return opaque(uint8_t(x * c.step), uint8_t(x * c.step), uint8_t(x * c.step)); };
        const Bytes out = edgesOf(jar, edgeDetect(c.amount, 100, 1, false), ramp);
        const double e = rampEdge(c.step, c.amount, 100);
        EXPECT_NEAR(out.at(5, 5)[0], 255 * (1 - e), 2) << "step " << c.step << " amount " << c.amount;
    }
    // Below 5/255 after the gain nothing is left.
    EXPECT_DOUBLE_EQ(rampEdge(1, 0.1, 100), 0);
    // Here the gain lifts g above 1 and the clamp gives a full edge, so the cases cover the upper
    // end as well as the cut.
    EXPECT_GT(rampEdge(20, 0.8, 100), 0.2);
}

TEST(EdgeDetectOperationTest, ColourModes)
{
    // A magenta line on blue: only red changes, so G = (1, 0, 0) and E = 1/3 beside it.
    StorageJar jar;
    const auto line = [](int x, int) { return x == 8 ? opaque(255, 0, 255) : opaque(0, 0, 255); };
    // On white, mode 1 gives 255 × (1 - 1/3) = 170 in every channel, and mode 2 takes each
    // channel's own edge away from 255. Mode 3 mixes the background with the pixel's blue by E:
    // 170, 170, 255 on white and 0, 0, 85 on black. Mode 4 is expected to be opaque black on
    // either background.
    const struct {
        int mode;
        bool black;
        Pixel expected;
    } cases[] = {
        {1, false, opaque(170, 170, 170)}, {1, true, opaque(85, 85, 85)},  {2, false, opaque(0, 255, 255)},
        {2, true, opaque(255, 0, 0)},      {3, false, opaque(170, 170, 255)}, {3, true, opaque(0, 0, 85)},
        {4, false, opaque(0, 0, 0)},       {4, true, opaque(0, 0, 0)},
    };
    for (const auto& c : cases) {
        const Bytes out = edgesOf(jar, edgeDetect(1, 0, c.mode, c.black), line);
        graphtest::expectNear(out.at(9, 5), c.expected, "mode " + std::to_string(c.mode) + (c.black ? " on black" : " on white"), 1);
    }
}

TEST(EdgeDetectOperationTest, NoBlurCopiesAndTheRectStillGrowsByOne)
{
    const Kernel kernel = edgeDetect(1, 0, 1, false);
    const TavRect change(10, 20, 30, 40);
    // One pixel is added on each side, so the origin moves by 1 and the size grows by 2, even with
    // no blur.
    EXPECT_EQ(kernel->destRectFromRect(change), TavRect(9, 19, 32, 42));
    EXPECT_EQ(kernel->sourceRectFromRectInLevel(change, 1), TavRect(9, 19, 32, 42));
    kernel->setParameterForName(2.5, QStringLiteral("blurRadius"));
    // With a radius of 2.5 the rect grows by 3 whole pixels on each side.
    EXPECT_EQ(kernel->processingRectFromRectInLevel(change, 1), TavRect(7, 17, 36, 46));

    StorageJar jar;
    // The channels follow different patterns and the alpha varies too, so any mixing of neighbours
    // would show against the tolerance of 0.
    const auto pixel = [](int x, int y) -> Pixel { return {uint8_t(x * 29 + y), uint8_t(y * 31), uint8_t(x * y), uint8_t(40 + x * 9)}; };
    const Kernel copying = edgeDetect(1, 0, 1, false);
    Storage phase = paintedStorage(jar, 16, 12, pixel);
    // Each phase takes the result of the one before. Only phases 1 and 2 run, so the copy is read
    // before any edge is computed.
    for (const int p : {1, 2}) phase = runPhase(jar, *copying, phase, p);
    const Bytes copied(*phase);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) graphtest::expectNear(copied.at(x, y), pixel(x, y), "copy", 0);
}

TEST(EdgeDetectOperationTest, TheBlurRadiusIsScaledToTheLevel)
{
    StorageJar jar;
    const Kernel kernel = edgeDetect(1, 0, 1, false, 4);
    // The input is set first because the curve depends on its level: a radius of 4 at level 2 must
    // give the curve of radius 2.
    kernel->setInputStorage1(paintedStorage(jar, 8, 8, [](int, int) { return opaque(1, 2, 3); }, 2));
    const auto curve = static_cast<TavEdgeDetectOperation&>(*kernel).gaussCurveStorage();
    EXPECT_EQ(curve->width(), TavGaussianBlurOperation::gaussianCurveStorageWithRadius(2, nullptr)->width());
    kernel->setInputStorage1(nullptr);
}

}  // namespace
