// The distance kernels: the band mask of TavDistanceOperation in its three modes, the octagonal
// dilation and erosion of TavDistanceSmoothOperation, and the phases, curve and rects of
// TavDistanceAngleOperation, each run over small storages phase after phase.

#include "KernelTestSupport.h"

#include "engine/kernels/TavDistanceAngleOperation.h"
#include "engine/kernels/TavGaussianBlurOperation.h"

#include <set>

namespace {

using namespace kerneltest;

constexpr Pixel kCovered{255, 255, 255, 255};

Kernel distanceKernel(int radius, float hardness, int position)
{
    Kernel kernel = kernelNamed("TavDistanceOperation");
    kernel->setParameterForName(radius, QStringLiteral("radius"));
    kernel->setParameterForName(hardness, QStringLiteral("hardness"));
    kernel->setParameterForName(position, QStringLiteral("position"));
    return kernel;
}

Kernel smoothKernel(int radius, int invert)
{
    Kernel kernel = kernelNamed("TavDistanceSmoothOperation");
    kernel->setParameterForName(radius, QStringLiteral("radius"));
    kernel->setParameterForName(invert, QStringLiteral("invert"));
    return kernel;
}

// The alpha byte a mask value comes out as.
int maskByte(double v)
{
    return int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

TEST(DistanceOperationTest, EmptyAndFullyCoveredInputs)
{
    StorageJar jar;
    const Storage empty = paintedStorage(jar, 12, 10, [](int, int) { return Pixel{}; });
    const Storage covered = paintedStorage(jar, 12, 10, [](int, int) { return kCovered; });
    const Kernel kernel = distanceKernel(3, 0, 1);
    const Bytes nothing(*runDirectly(jar, *kernel, empty));
    // Every covered pixel is one pixel from its covered neighbours: R / (R + 1).
    const Bytes full(*runDirectly(jar, *kernel, covered));
    kernel->setParameterForName(1, QStringLiteral("invertOutput"));
    const Bytes inverted(*runDirectly(jar, *kernel, empty));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(nothing.alpha(x, y), 0) << x << "," << y;
            EXPECT_EQ(inverted.alpha(x, y), 255) << x << "," << y;
            EXPECT_NEAR(full.alpha(x, y), 191, 1) << x << "," << y;
        }
}

TEST(DistanceOperationTest, HardBandIsOpaqueToTheRadiusAndFadesOverItsLastPixel)
{
    // Two covered pixels one above the other: D is the euclidean distance to the nearer.
    StorageJar jar;
    const auto source = [](int x, int y) { return x == 8 && (y == 8 || y == 9) ? kCovered : Pixel{}; };
    for (const int radius : {3, 5}) {
        const Bytes out(*runDirectly(jar, *distanceKernel(radius, 1, 1), paintedStorage(jar, 18, 18, source)));
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 18; ++x) {
                const double d = std::max(std::hypot(x - 8, std::min(std::abs(y - 8), std::abs(y - 9))), 1.0);
                const double v = d <= radius ? 1 : radius + 1 - d;
                EXPECT_NEAR(out.alpha(x, y), maskByte(v), 1) << "radius " << radius << " at " << x << "," << y;
            }
    }
}

TEST(DistanceOperationTest, ReachStopsAt244LevelPixels)
{
    // Distances beyond 245 would read back as edge codes or as nothing found: a radius of 300
    // reaches as 244 does.
    StorageJar jar;
    const Bytes out(*runDirectly(jar, *distanceKernel(300, 1, 1), paintedStorage(jar, 270, 3, [](int x, int) { return x == 0 ? kCovered : Pixel{}; })));
    EXPECT_EQ(out.alpha(244, 1), 255);
    for (const int x : {245, 250, 260}) EXPECT_EQ(out.alpha(x, 1), 0) << x;
}

TEST(DistanceOperationTest, CentredBandStraddlesHorizontalAndVerticalEdges)
{
    // Covered above row 10 (or left of column 10); the storage's own borders are edges too, so
    // the probes keep to the middle.
    StorageJar jar;
    const Kernel kernel = distanceKernel(3, 1, 3);
    const Bytes horizontal(*runDirectly(jar, *kernel, paintedStorage(jar, 24, 20, [](int, int y) { return y < 10 ? kCovered : Pixel{}; })));
    const Bytes vertical(*runDirectly(jar, *kernel, paintedStorage(jar, 20, 24, [](int x, int) { return x < 10 ? kCovered : Pixel{}; })));
    for (int i = 4; i < 20; ++i) {
        const int expected = i == 9 || i == 10 ? 255 : i == 8 || i == 11 ? 128 : 0;
        EXPECT_NEAR(horizontal.alpha(12, i), expected, 1) << "row " << i;
        EXPECT_NEAR(vertical.alpha(i, 12), expected, 1) << "column " << i;
    }
}

TEST(DistanceOperationTest, RadiiFollowTheLevel)
{
    // At level 5 a radius of 4 is a quarter pixel: the band and the dilation take a whole pixel,
    // the bevel keeps the quarter.
    StorageJar jar;
    const Bytes full(*runDirectly(jar, *distanceKernel(4, 0, 1), paintedStorage(jar, 6, 6, [](int, int) { return kCovered; }, 5)));
    EXPECT_NEAR(full.alpha(3, 3), 128, 1) << "radius 1: 1 / 2";

    const auto dot = [](int x, int y) { return x == 4 && y == 4 ? kCovered : Pixel{}; };
    const Bytes dilated(*runDirectly(jar, *smoothKernel(4, 0), paintedStorage(jar, 9, 9, dot, 5)));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(dilated.alpha(x, y), std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1 ? 255 : 0) << x << "," << y;

    const Kernel bevel = kernelNamed("TavDistanceAngleOperation");
    bevel->setParameterForName(4, QStringLiteral("radius"));
    bevel->setParameterForName(1, QStringLiteral("position"));
    const Bytes records(*runPhase(jar, *bevel, paintedStorage(jar, 9, 9, dot, 5), 1));
    EXPECT_EQ(records.at(5, 4)[0], 1);
    EXPECT_EQ(records.at(6, 4)[0], 255) << "a reach of 1.25 pixels";
}

// The offsets a single pixel in the middle of the storage is dilated to.
std::set<std::pair<int, int>> footprint(StorageJar& jar, int radius, int side)
{
    const int c = side / 2;
    const Bytes out(*runDirectly(jar, *smoothKernel(radius, 0), paintedStorage(jar, side, side, [c](int x, int y) {
        return x == c && y == c ? kCovered : Pixel{};
    })));
    std::set<std::pair<int, int>> offsets;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            EXPECT_TRUE(out.alpha(x, y) == 0 || out.alpha(x, y) == 255) << x << "," << y;
            if (out.alpha(x, y) == 255) offsets.insert({x - c, y - c});
        }
    return offsets;
}

TEST(DistanceSmoothOperationTest, DilatesOverAnOctagonAndErodesByTheSame)
{
    StorageJar jar;
    const auto square = footprint(jar, 1, 7);
    EXPECT_EQ(square.size(), 9u);
    for (const auto& [dx, dy] : square) EXPECT_TRUE(std::abs(dx) <= 1 && std::abs(dy) <= 1) << dx << "," << dy;

    const auto octagon = footprint(jar, 10, 31);
    EXPECT_EQ(octagon.size(), 377u);
    int left = 0, right = 0;
    for (const auto& offset : octagon) {
        left = std::min(left, offset.first);
        right = std::max(right, offset.first);
    }
    EXPECT_EQ(right - left + 1, 21);
    EXPECT_TRUE(octagon.count({7, 7}) && !octagon.count({7, 8}) && octagon.count({6, 8})) << "every other pixel in the corners";

    // A pixel of the eroded square stays exactly where the whole footprint around it lies inside.
    const auto inSquare = [](int x, int y) { return x >= 10 && x < 40 && y >= 10 && y < 40; };
    const Bytes eroded(*runDirectly(jar, *smoothKernel(10, 1), paintedStorage(jar, 50, 50, [&](int x, int y) {
        return inSquare(x, y) ? kCovered : Pixel{};
    })));
    int kept = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool inside = std::all_of(octagon.begin(), octagon.end(), [&](const auto& o) { return inSquare(x + o.first, y + o.second); });
            EXPECT_EQ(eroded.alpha(x, y), inside ? 255 : 0) << x << "," << y;
            kept += inside;
        }
    EXPECT_EQ(kept, 100);
}

class DistanceAngleOperationTest : public ::testing::Test {
protected:
    Kernel bevel = kernelNamed("TavDistanceAngleOperation");
    TavDistanceAngleOperation& angle = static_cast<TavDistanceAngleOperation&>(*bevel);
    StorageJar jar;

    void set(const char* name, const QVariant& value) { bevel->setParameterForName(value, QLatin1String(name)); }
    Storage squareAtLevel(int level) { return paintedStorage(jar, 8, 8, [](int x, int y) { return x > 1 && x < 6 && y > 1 && y < 6 ? kCovered : Pixel{}; }, level); }
};

TEST_F(DistanceAngleOperationTest, PhasesAndRectsFollowTheBlurRadius)
{
    set("radius", 3);
    set("blurRadius", 0);
    EXPECT_EQ(bevel->processingPhases(), 5);
    const TavRect change(10, 20, 30, 40);
    EXPECT_EQ(bevel->sourceRectFromRectInLevel(change, 2), TavRect(7, 17, 36, 46));
    set("blurRadius", 3);
    EXPECT_EQ(bevel->processingPhases(), 6);
    for (const TavRect& rect : {bevel->sourceRectFromRectInLevel(change, 1), bevel->processingRectFromRectInLevel(change, 3), bevel->destRectFromRect(change)})
        EXPECT_EQ(rect, TavRect(4, 14, 42, 52));
}

TEST_F(DistanceAngleOperationTest, CurveIsTheGaussianBuildersAndKeptPerLevelBlurRadius)
{
    set("radius", 3);
    set("blurRadius", 3);
    runDirectly(jar, *bevel, squareAtLevel(1));
    const Storage curve = bevel->auxStorage();
    ASSERT_TRUE(curve);
    float builtSum = 0;
    const Storage built = jar.keep(TavGaussianBlurOperation::gaussianCurveStorageWithRadius(3, &builtSum));
    ASSERT_EQ(curve->width(), 4);
    EXPECT_EQ(Bytes(*curve).all(), Bytes(*built).all());
    EXPECT_FLOAT_EQ(bevel->parameters().value("curveSum").toFloat(), builtSum);
    EXPECT_EQ(bevel->parameters().value("curveLength").toInt(), 4);

    // Blur radius 6 at level 2 is the same level radius: the same curve.
    const int64_t first = curve->identifier();
    set("blurRadius", 6);
    runDirectly(jar, *bevel, squareAtLevel(2));
    EXPECT_EQ(bevel->auxStorage()->identifier(), first);
    runDirectly(jar, *bevel, squareAtLevel(1));
    EXPECT_NE(bevel->auxStorage()->identifier(), first);
    EXPECT_EQ(angle.gaussCurveStorage()->identifier(), bevel->auxStorage()->identifier()) << "asked again, not rebuilt";
}

// Band pixels of a 12 x 12 square lit from 30 degrees, as the bevel draws it inside by default.
class BevelShadingTest : public DistanceAngleOperationTest {
protected:
    void SetUp() override
    {
        set("radius", 3);
        set("position", 2);
        set("angle", 0.5235988);
        set("shadowsOpacity", 1);
        set("highlightsOpacity", 1);
    }
    Bytes shaded(int level = 1)
    {
        return Bytes(*runDirectly(jar, *bevel, paintedStorage(jar, 20, 20, [](int x, int y) {
            return x >= 4 && x < 16 && y >= 4 && y < 16 ? kCovered : Pixel{};
        }, level)));
    }
};

TEST_F(BevelShadingTest, EdgesFacingTheLightAreLitAndTheOthersShadowed)
{
    for (const int blur : {0, 3}) {
        set("blurRadius", blur);
        const Bytes out = shaded();
        // Top and right face the light, bottom and left face away: never both amounts at once.
        for (const auto& [x, y, lit] : {std::tuple{10, 5, true}, {14, 10, true}, {10, 14, false}, {5, 10, false}}) {
            const Pixel p = out.at(x, y);
            EXPECT_GT(lit ? p[1] : p[0], 40) << x << "," << y << " blur " << blur;
            EXPECT_EQ(lit ? p[0] : p[1], 0) << x << "," << y << " blur " << blur;
        }
    }
    // Without blur the straight edges carry the triangle's value: 2/3 at top and bottom, 1/3 at
    // the sides.
    set("blurRadius", 0);
    const Bytes sharp = shaded();
    EXPECT_NEAR(sharp.at(10, 5)[1], 170, 2);
    EXPECT_NEAR(sharp.at(10, 14)[0], 170, 2);
    EXPECT_NEAR(sharp.at(14, 10)[1], 85, 2);
    EXPECT_NEAR(sharp.at(5, 10)[0], 85, 2);

    set("shadowsOpacity", 0);
    const Bytes unshadowed = shaded();
    EXPECT_EQ(unshadowed.at(10, 14)[0], 0);
    EXPECT_EQ(unshadowed.at(10, 14)[3], 0) << "a shadowed pixel stays transparent";
    EXPECT_NEAR(unshadowed.at(10, 5)[1], 170, 2);
}

TEST_F(BevelShadingTest, OffsetShrinksTheShadowHalfToPiMinusTwiceIt)
{
    // The bottom edge faces pi/2 + angle: it is shadowed for angles within (pi - 1) around 0.
    set("blurRadius", 0);
    set("offset", 0.5);
    const double end = std::numbers::pi / 2 - 0.5;
    for (const auto& [a, shadowed] : {std::pair{end - 0.05, true}, {end + 0.05, false}, {-end + 0.05, true}, {-end - 0.05, false}}) {
        set("angle", a);
        const Pixel p = shaded().at(10, 14);
        EXPECT_GT(shadowed ? p[0] : p[1], 4) << "angle " << a;
        EXPECT_EQ(shadowed ? p[1] : p[0], 0) << "angle " << a;
    }
}

TEST_F(BevelShadingTest, BelowATenthOfAPixelOfBlurTheLastStepRunsTwice)
{
    // At level 5 a blur radius of 1 is 1/16 pixel: phase 5 already ends the shading, and phase 6
    // applies the opacity again to its result.
    set("radius", 48);
    set("shadowsOpacity", 0.5);
    set("highlightsOpacity", 0.5);
    set("blurRadius", 0);
    const Bytes five = shaded(5);
    set("blurRadius", 1);
    const Bytes six = shaded(5);
    for (const auto& [x, y, channel] : {std::tuple{10, 5, 1}, {10, 14, 0}}) {
        ASSERT_GT(five.at(x, y)[size_t(channel)], 40);
        EXPECT_NEAR(six.at(x, y)[size_t(channel)], five.at(x, y)[size_t(channel)] / 2.0, 1) << x << "," << y;
    }
}

}  // namespace
