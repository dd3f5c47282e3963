// The surface blur: weights that vanish across an edge, the window its radius, step and level
// give, the source pixel where no weight is left, noise smoothed beside a kept edge, and tiles
// that meet without seams.

#include "KernelTestSupport.h"

namespace {

using namespace kerneltest;

Kernel surfaceBlur(int radius, int threshold, bool highestQuality = true)
{
    const Kernel blur = kernelNamed("TavSurfaceBlurOperation");
    blur->setParameterForName(radius, QStringLiteral("radius"));
    blur->setParameterForName(threshold, QStringLiteral("threshold"));
    blur->setParameterForName(highestQuality, QStringLiteral("highestQuality"));
    return blur;
}

Bytes blurred(StorageJar& jar, const Kernel& blur, const Storage& source) { return Bytes(*runPhase(jar, *blur, source, 1)); }

TEST(SurfaceBlurOperationTest, AFlatColourStaysAndTheOtherSideOfABlackWhiteEdgeWeighsNothing)
{
    StorageJar jar;
    const Storage flat = paintedStorage(jar, 24, 24, [](int, int) { return Pixel{90, 160, 30, 200}; });
    const Bytes same = blurred(jar, surfaceBlur(5, 255), flat);
    for (int y = 0; y < 24; y += 5)
        for (int x = 0; x < 24; x += 5) graphtest::expectNear(same.at(x, y), Pixel{90, 160, 30, 200}, "flat", 1);

    // Black to white is a colour distance of 1: even threshold 255 gives the other side weight 0.
    const Storage edge = paintedStorage(jar, 24, 24, [](int x, int) { return x < 12 ? opaque(0, 0, 0) : opaque(255, 255, 255); });
    const Bytes kept = blurred(jar, surfaceBlur(5, 255), edge);
    for (int y = 0; y < 24; y += 3) {
        EXPECT_EQ(kept.at(11, y), opaque(0, 0, 0)) << y;
        EXPECT_EQ(kept.at(12, y), opaque(255, 255, 255)) << y;
    }
}

TEST(SurfaceBlurOperationTest, TheWindowReachesOneStepBeyondTheRadiusAndSamplesEveryStep)
{
    // A grey row with one lighter column at distance d from pixel 80: the column counts only when
    // the window samples it, and then lifts the grey of pixel 80.
    const struct {
        int radius;
        bool highestQuality;
        int level;
        int distance;
        bool sampled;
    } cases[] = {
        {60, true, 1, 62, true},    // step 2, R = (60 div 2 + 1) × 2 = 62
        {60, true, 1, 61, false},   // not a multiple of the step
        {60, true, 1, 64, false},   // beyond R
        {60, false, 1, 63, true},   // preview: step 3, R = 63
        {60, false, 1, 62, false},
        {1, true, 3, 2, true},      // the level radius rounds to 0, is raised to 1, R = 2
        {1, true, 3, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " highest quality " << c.highestQuality << " distance " << c.distance);
        StorageJar jar;
        const Storage row = paintedStorage(jar, 161, 1, [&c](int x, int) { return x == 80 + c.distance ? opaque(255, 255, 255) : opaque(128, 128, 128); }, c.level);
        const int grey = blurred(jar, surfaceBlur(c.radius, 255, c.highestQuality), row).at(80, 0)[0];
        if (c.sampled) EXPECT_GT(grey, 128);
        else EXPECT_EQ(grey, 128);
    }
}

TEST(SurfaceBlurOperationTest, WithoutAnyWeightThePixelStaysAsItIs)
{
    StorageJar jar;
    const auto pixel = [](int x, int y) -> Pixel { return {uint8_t(x * 20), uint8_t(y * 30), 77, uint8_t(100 + x * y)}; };
    const Bytes out = blurred(jar, surfaceBlur(3, 0), paintedStorage(jar, 8, 8, pixel));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) graphtest::expectNear(out.at(x, y), pixel(x, y), std::to_string(x) + "," + std::to_string(y), 1);
}

TEST(SurfaceBlurOperationTest, NoiseFlattensWhileABlackWhiteEdgeKeepsItsContrast)
{
    // Near-black and near-white halves, each with noise of ±8 levels.
    const auto noisy = [](int x, int y) {
        const int noise = int((uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u) % 17u) - 8;
        const uint8_t v = uint8_t((x < 64 ? 24 : 231) + noise);
        return opaque(v, v, v);
    };
    StorageJar jar;
    const Bytes out = blurred(jar, surfaceBlur(15, 50, false), paintedStorage(jar, 128, 96, noisy));
    for (int y = 20; y < 76; y += 7) {
        for (const int x : {20, 40, 50, 80, 100}) {
            const uint8_t mean = x < 64 ? 24 : 231;
            graphtest::expectNear(out.at(x, y), opaque(mean, mean, mean), std::to_string(x) + "," + std::to_string(y), 2);
        }
        EXPECT_LE(out.at(63, y)[0], 26);
        EXPECT_GE(out.at(64, y)[0], 229);
    }
}

TEST(SurfaceBlurOperationTest, TilesMeetWithoutSeams)
{
    // Radius 10 reaches 11 pixels: white columns 11 pixels beyond each side of the border
    // between the two tiles lift the grey next to it only where the source reaches them.
    const auto pixel = [](int x, int) { return x == 501 || x == 522 ? opaque(255, 255, 255) : opaque(128, 128, 128); };
    const Kernel blur = surfaceBlur(10, 255);
    blur->setParameterForName(2, QStringLiteral("edgeMode"));
    KernelGraph graph(TavRect(0, 0, 1024, 32), pixel, blur);
    StorageJar jar;
    const Bytes whole = blurred(jar, surfaceBlur(10, 255), graph.wholeSource(jar, 1, pixel));
    EXPECT_GT(whole.at(511, 16)[0], 129);
    for (const int tileX : {0, 1}) {
        const Storage tile = graph.tile(TavPoint(tileX, 0));
        ASSERT_TRUE(tile);
        const Bytes out(*tile);
        for (int y = 0; y < 32; y += 5)
            for (int x = 505; x < 519; ++x) {
                if (x / 512 != tileX) continue;
                graphtest::expectNear(out.at(x % 512, y), whole.at(x, y), std::to_string(x) + "," + std::to_string(y), 1);
            }
    }
}

}  // namespace
