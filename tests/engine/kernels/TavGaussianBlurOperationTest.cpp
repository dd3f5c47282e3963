// The shared gaussian blur: identity at radius 0, the source offset, alpha inversion, hardness,
// the curve cache, and phases that never carry over from one tile to the next.

#include "KernelTestSupport.h"

#include "engine/kernels/TavGaussianBlurOperation.h"
#include "engine/storage/TavStorageManager.h"

namespace {

using namespace kerneltest;

// Alpha stays between 1 and 255, so no pixel is fully transparent, while the colour channels wrap
// at 256. At (15, 7) alpha is 1 + (195 + 49) % 255 = 245.
Pixel varied(int x, int y)
{
    return {uint8_t(x * 29 + y), uint8_t(y * 31), uint8_t(x * y), uint8_t(1 + (x * 13 + y * 7) % 255)};
}

TEST(GaussianBlurOperationTest, RadiusZeroPassesEveryPixelWithAlpha)
{
    StorageJar jar;
    const Storage source = paintedStorage(jar, 16, 8, varied);
    const Kernel blur = kernelNamed("TavGaussianBlurOperation");
    blur->setParameterForName(0.0, QStringLiteral("radius"));
    const Bytes out(*runDirectly(jar, *blur, source));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) graphtest::expectNear(out.at(x, y), varied(x, y), "pixel", 1);
}

TEST(GaussianBlurOperationTest, SourceOffsetMovesTheSourceRoundedAndTheDirtyRectBack)
{
    const Kernel blur = kernelNamed("TavGaussianBlurOperation");
    blur->setParameterForName(QVariant::fromValue(TavPoint(2.6, -1.4)), QStringLiteral("sourceOffset"));
    const TavRect change(10, 20, 30, 40);
    // The offset (2.6, −1.4) is rounded to (3, −1) before it moves the source: 10 + 3 = 13 and 20
    // − 1 = 19. The size is unchanged because the radius has not been set yet.
    EXPECT_EQ(blur->sourceRectFromRectInLevel(change, 1), TavRect(13, 19, 30, 40));
    EXPECT_EQ(blur->processingRectFromRectInLevel(change, 1), change);
    // The way back subtracts the offset as it was given, not rounded: 10 − 2.6 = 7.4 and 20 + 1.4
    // = 21.4.
    EXPECT_EQ(blur->destRectFromRect(change), TavRect(7.4, 21.4, 30, 40));
    blur->setParameterForName(2.5, QStringLiteral("radius"));
    // The radius widens the shifted source on all four sides: 13 − 2.5 = 10.5, 19 − 2.5 = 16.5,
    // and each dimension grows by 5.
    EXPECT_EQ(blur->sourceRectFromRectInLevel(change, 1), TavRect(10.5, 16.5, 35, 45));
    // The processing rect ignores the offset and grows outwards to whole pixels. Horizontally 7.5
    // … 42.5 becomes 7 … 43, a width of 36; vertically 17.5 … 62.5 becomes 17 … 63, a height of
    // 46.
    EXPECT_EQ(blur->processingRectFromRectInLevel(change, 1), TavRect(7, 17, 36, 46));

    // Through the graph the output at q shows the source at q + (3, −1).
    blur->setParameterForName(0.0, QStringLiteral("radius"));
    KernelGraph graph(TavRect(0, 0, 64, 64), graphtest::positionPixel, blur);
    const Storage tile = graph.tile(TavPoint(0, 0));
    ASSERT_TRUE(tile);
    const Bytes out(*tile);
    // These points keep the shifted source inside the 64 x 64 layer: (40, 1) reads row 0 and (0,
    // 63) reads row 62. With radius 0 nothing is mixed, so the comparison can be exact.
    for (const auto& [x, y] : {std::pair{10, 10}, {40, 1}, {0, 63}})
        EXPECT_EQ(out.at(x, y), graphtest::positionPixel(x + 3, y - 1)) << x << "," << y;
}

TEST(GaussianBlurOperationTest, InvertedAlphaAndHardness)
{
    StorageJar jar;
    const Kernel blur = kernelNamed("TavGaussianBlurOperation");
    blur->setParameterForName(3.0, QStringLiteral("radius"));
    blur->setParameterForName(1, QStringLiteral("invertAlpha"));
    // An opaque layer must come out with alpha 0 right up to its border. If the blur mixed in
    // emptiness from beyond the 12 x 12 storage, the outer three pixels would keep some inverted
    // alpha.
    const Bytes fromOpaque(*runDirectly(jar, *blur, paintedStorage(jar, 12, 12, [](int, int) { return opaque(9, 99, 199); })));
    // The opposite case: empty input turns into opaque black, so inversion fills the alpha without
    // inventing a colour.
    const Bytes fromNothing(*runDirectly(jar, *blur, paintedStorage(jar, 12, 12, [](int, int) { return Pixel{}; })));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(fromOpaque.alpha(x, y), 0) << x << "," << y;
            EXPECT_EQ(fromNothing.at(x, y), opaque(0, 0, 0)) << x << "," << y;
        }

    // Hardness 1: every pixel the blur reaches is opaque, the others stay empty.
    blur->setParameterForName(0, QStringLiteral("invertAlpha"));
    blur->setParameterForName(4.0, QStringLiteral("radius"));
    blur->setParameterForName(1.0, QStringLiteral("hardness"));
    // A single opaque pixel in the middle makes the blur's reach visible. The 21 x 21 storage
    // leaves six empty pixels on each side beyond the radius of 4.
    const Bytes hard(*runDirectly(jar, *blur, paintedStorage(jar, 21, 21, [](int x, int y) {
        return x == 10 && y == 10 ? opaque(255, 255, 255) : Pixel{};
    })));
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            // The reach is a square, not a disc, because the blur runs as a horizontal and a
            // vertical pass. The corner (14, 14) gets only a tiny share of the centre, yet
            // hardness 1 must lift it to 255, which makes 81 opaque pixels.
            const bool reached = std::abs(x - 10) <= 4 && std::abs(y - 10) <= 4;
            EXPECT_EQ(hard.alpha(x, y), reached ? 255 : 0) << x << "," << y;
        }
}

TEST(GaussianBlurOperationTest, TheCurveIsKeptPerLevelRadiusAndReleasedWithTheKernel)
{
    StorageJar jar;
    const Storage level1 = paintedStorage(jar, 8, 8, varied);
    const Storage level2 = paintedStorage(jar, 8, 8, varied, 2);
    auto blur = kernelNamed("TavGaussianBlurOperation");
    // The cast is needed for gaussCurveStorage(), which the test reads beside the general
    // auxStorage(); both must name the same curve.
    auto& gaussian = static_cast<TavGaussianBlurOperation&>(*blur);
    blur->setParameterForName(6.0, QStringLiteral("radius"));
    runDirectly(jar, *blur, level1);
    const int64_t first = gaussian.gaussCurveStorage()->identifier();
    runDirectly(jar, *blur, level1);
    EXPECT_EQ(blur->auxStorage()->identifier(), first);   // two more passes, the same curve
    EXPECT_EQ(blur->auxStorage()->width(), 8);

    runDirectly(jar, *blur, level2);   // radius 3 at level 2
    const int64_t second = blur->auxStorage()->identifier();
    EXPECT_NE(second, first);
    EXPECT_EQ(blur->auxStorage()->width(), 4);
    // The kernel holds one curve at a time. Building the one for radius 3 must release the one for
    // radius 6, or each change of level or radius would leave a texture behind.
    EXPECT_FALSE(TavStorageManager::sharedInstance().storageByIdentifier(first));
    blur->setParameterForName(10.0, QStringLiteral("radius"));
    runDirectly(jar, *blur, level1);
    const int64_t third = blur->auxStorage()->identifier();
    EXPECT_NE(third, second);
    EXPECT_FALSE(TavStorageManager::sharedInstance().storageByIdentifier(second));

    // This ends the kernel's life, so the reference gaussian must not be used from here on. The
    // identifier was saved beforehand to look the curve up afterwards.
    blur.reset();
    EXPECT_FALSE(TavStorageManager::sharedInstance().storageByIdentifier(third));
}

TEST(GaussianBlurOperationTest, EveryTileRunsBothPhasesWhateverTileCameBefore)
{
    // Two tiles of half-transparent content; a radius of 0 reads no margin.
    const auto pixel = [](int x, int y) -> Pixel { return {uint8_t(x), uint8_t(y), 77, uint8_t(40 + (x + y) % 100)}; };
    // Input alpha lies between 40 and 139, so the doubling at hardness 0.5 is seen both below and
    // at its limit: 82 gives 164, and 139 is clamped from 278 to 255.
    const struct {
        const char* parameter;
        double value;
        std::function<int(int)> alpha;
    } cases[] = {
        {"invertAlpha", 1, [](int a) { return 255 - a; }},
        {"hardness", 0.5, [](int a) { return std::min(2 * a, 255); }},
    };
    for (const auto& c : cases) {
        // Both orders are run because a phase left over from one tile would show only in the tile
        // drawn after it.
        for (const bool rightFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.parameter) + (rightFirst ? ", right tile first" : ", left tile first"));
            // A fresh kernel for each order keeps the previous run's state out of this one.
            const Kernel blur = kernelNamed("TavGaussianBlurOperation");
            blur->setParameterForName(0.0, QStringLiteral("radius"));
            blur->setParameterForName(c.value, QLatin1String(c.parameter));
            // The layer is two 512-pixel tiles wide, both drawn by the same kernel.
            KernelGraph graph(TavRect(0, 0, 1024, 64), pixel, blur);
            for (const int column : rightFirst ? std::vector<int>{1, 0} : std::vector<int>{0, 1}) {
                const Storage tile = graph.tile(TavPoint(column, 0));
                ASSERT_TRUE(tile);
                const Bytes out(*tile);
                for (const auto& [x, y] : {std::pair{0, 0}, {100, 30}, {511, 63}}) {
                    // Tile pixels are turned back into layer positions: x = 100 in column 1 is
                    // 612, where row 30 has alpha 40 + 642 % 100 = 82.
                    const Pixel in = pixel(512 * column + x, y);
                    EXPECT_NEAR(out.alpha(x, y), c.alpha(in[3]), 1) << "tile " << column << " at " << x << "," << y;
                    EXPECT_NEAR(out.at(x, y)[2], 77, 1);
                }
            }
        }
    }
}

}  // namespace
