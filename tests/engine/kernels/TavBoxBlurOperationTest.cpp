// The box blur: weights of whole and fractional radii, level scaling, growth, and the edge modes
// of the graph's gathered source.

#include "KernelTestSupport.h"

namespace {

using namespace kerneltest;

TEST(BoxBlurOperationTest, RadiusZeroKeepsPixelsAndTransparencyStaysEmpty)
{
    StorageJar jar;
    const auto pixel = [](int x, int y) -> Pixel {
        if (x < 4) return {200, 100, 50, 0};   // colour under no alpha: a transparent neighbourhood
        return {uint8_t(x * 29 + y), uint8_t(y * 31), uint8_t(x * y), uint8_t(1 + (x * 13 + y * 7) % 255)};
    };
    const Storage source = paintedStorage(jar, 16, 8, pixel);
    const Kernel blur = kernelNamed("TavBoxBlurOperation");
    blur->setParameterForName(0.0, QStringLiteral("radius"));
    const Bytes out(*runDirectly(jar, *blur, source));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const Pixel expected = x < 4 ? Pixel{} : pixel(x, y);
            EXPECT_EQ(out.at(x, y), expected) << x << "," << y;
        }
}

TEST(BoxBlurOperationTest, FractionalRadiusWeightsTheOutermostPairByItsFraction)
{
    StorageJar jar;
    const Storage dot = paintedStorage(jar, 21, 1, [](int x, int) { return x == 10 ? opaque(255, 255, 255) : Pixel{}; });
    const Kernel blur = kernelNamed("TavBoxBlurOperation");
    blur->setParameterForName(2.5, QStringLiteral("radius"));
    const Bytes rows(*runPhase(jar, *blur, dot, 1));
    const double expected[] = {255.0 / 6, 255.0 / 6, 255.0 / 6, 0.5 * 255 / 6, 0};
    int total = 0;
    for (int x = 0; x < 21; ++x) total += rows.alpha(x, 0);
    for (int d = 0; d <= 4; ++d) {
        EXPECT_NEAR(rows.alpha(10 - d, 0), expected[d], 1) << "distance " << d;
        EXPECT_NEAR(rows.alpha(10 + d, 0), expected[d], 1) << "distance " << d;
    }
    EXPECT_NEAR(total, 255, 4);   // the weights sum to 1

    // An explicit "step" of 1 is what its absence means.
    blur->setParameterForName(1.0, QStringLiteral("step"));
    EXPECT_EQ(Bytes(*runPhase(jar, *blur, dot, 1)).all(), rows.all());
}

TEST(BoxBlurOperationTest, LengthsScaleToTheLevelAndTheSourceGrowsInDocumentPixels)
{
    StorageJar jar;
    const Storage dot = paintedStorage(jar, 11, 1, [](int x, int) { return x == 5 ? opaque(255, 255, 255) : Pixel{}; }, 3);
    const Kernel blur = kernelNamed("TavBoxBlurOperation");
    blur->setParameterForName(8.0, QStringLiteral("radius"));
    const Bytes rows(*runPhase(jar, *blur, dot, 1));
    for (int d = 0; d <= 2; ++d) EXPECT_NEAR(rows.alpha(5 + d, 0), 255.0 / 5, 1) << "distance " << d;
    EXPECT_EQ(rows.alpha(8, 0), 0);

    const TavRect tile(2048, 0, 2048, 2048);   // one level-3 tile
    EXPECT_EQ(blur->sourceRectFromRectInLevel(tile, 3), TavRect(2040, -8, 2064, 2064));
    EXPECT_EQ(blur->processingRectFromRectInLevel(tile, 3), blur->sourceRectFromRectInLevel(tile, 3));
    blur->setParameterForName(3.0, QStringLiteral("radius"));
    EXPECT_EQ(blur->destRectFromRect(TavRect(20, 30, 10, 10)), TavRect(17, 27, 16, 16));
}

TEST(BoxBlurOperationTest, EdgeModesDecideWhatBlendsInAtTheLayerBorder)
{
    // Red on the left border, green along the right one, grey between.
    const auto pixel = [](int x, int) {
        if (x < 6) return opaque(255, 0, 0);
        if (x >= 58) return opaque(0, 255, 0);
        return opaque(128, 128, 128);
    };
    const struct {
        int edgeMode;
        Pixel border;   // the blurred right border pixel
    } cases[] = {
        {1, {0, 255, 0, 142}},     // 4 of 9 taps outside are transparent
        {2, {0, 255, 0, 255}},     // the border colour continues
        {3, {113, 142, 0, 255}},   // the left border's red comes round
        {4, {0, 142, 0, 255}},     // opaque black
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edgeMode);
        const Kernel blur = kernelNamed("TavBoxBlurOperation");
        blur->setParameterForName(4.0, QStringLiteral("radius"));
        blur->setParameterForName(c.edgeMode, QStringLiteral("edgeMode"));
        KernelGraph graph(TavRect(0, 0, 64, 16), pixel, blur);
        const Storage tile = graph.tile(TavPoint(0, 0));
        ASSERT_TRUE(tile);
        const Bytes out(*tile);
        graphtest::expectNear(out.at(63, 8), c.border, "right border", 2);
        graphtest::expectNear(out.at(30, 8), opaque(128, 128, 128), "inside", 1);
    }
}

}  // namespace
