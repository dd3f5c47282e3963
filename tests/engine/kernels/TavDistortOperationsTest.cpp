// The twirl, pinch and circle waves kernels (their mappings, source rects, GPU pass and the
// twirl's CPU pass), the offset's shift and edges, and the polar remapping in both directions.

#include "KernelTestSupport.h"

#include "engine/filters/distort/TavEllipticDistortOperation.h"
#include "platform/TavParallel.h"

#include <QPointF>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using namespace kerneltest;

using Elliptic = std::shared_ptr<TavEllipticDistortOperation>;

struct DistortCase {
    const char* name;
    const char* prefix;
    const char* strength;
};
const DistortCase kTwirl{"TavTwirlOperation", "twirl", "angle"};
const DistortCase kPinch{"TavPinchOperation", "pinch", "amount"};
const DistortCase kCircleWaves{"TavCircleWavesOperation", "circleWaves", "angle"};

// The kernel with its area about centre over a width × height box, its cache filled by a source
// rect.
Elliptic ellipticKernel(const DistortCase& kind, double strength, TavPoint centre, double width, double height, double scale = 1,
                        bool proportional = true, QVariantMap more = {})
{
    const Elliptic kernel = std::dynamic_pointer_cast<TavEllipticDistortOperation>(kernelNamed(kind.name));
    EXPECT_TRUE(kernel);
    const QString prefix = QLatin1String(kind.prefix);
    kernel->setParameterForName(strength, QLatin1String(kind.strength));
    kernel->setParameterForName(QPointF(centre.x, centre.y), prefix + "Center");
    kernel->setParameterForName(width, prefix + "Width");
    kernel->setParameterForName(height, prefix + "Height");
    kernel->setParameterForName(scale, "scale");
    kernel->setParameterForName(proportional, "proportional");
    kernel->setParameterForName(true, "interpolation");
    kernel->setParameterForName(2, "edgeMode");
    for (auto it = more.begin(); it != more.end(); ++it) kernel->setParameterForName(it.value(), it.key());
    kernel->sourceRectFromRectInLevel(TavRect(0, 0, 8, 8), 1);
    return kernel;
}

void expectPoint(TavPoint actual, TavPoint expected, const std::string& where, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << where;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << where;
}

// The turn about the centre that the mapping gives a point on the x axis of the area, r from it.
double turnAt(const TavEllipticDistortOperation& kernel, double r)
{
    const auto& c = kernel.cache();
    const TavPoint q = kernel.undistorted(TavPoint(c.center.x + r * c.halfAxes.x, c.center.y));
    return std::atan2(-(q.y - c.center.y) / c.halfAxes.y, (q.x - c.center.x) / c.halfAxes.x);
}

TEST(DistortKernelsTest, NoStrengthMapsEveryPointToItself)
{
    for (const DistortCase& kind : {kTwirl, kPinch, kCircleWaves}) {
        SCOPED_TRACE(kind.name);
        const auto kernel = ellipticKernel(kind, 0, TavPoint(100, 80), 200, 120, 1, true, {{"count", 10.0}});
        for (const TavPoint p : {TavPoint(100.5, 80.5), TavPoint(30, 60), TavPoint(150.25, 101), TavPoint(500, 3)})
            expectPoint(kernel->undistorted(p), p, std::to_string(p.x) + "," + std::to_string(p.y));
    }
}

TEST(DistortKernelsTest, TheTwirlTurnsByTheAngleAtTheCentreAndNotAtTheRim)
{
    const auto kernel = ellipticKernel(kTwirl, 1.2, TavPoint(100, 100), 200, 100);
    EXPECT_NEAR(turnAt(*kernel, 1e-6), 1.2, 1e-5);
    EXPECT_NEAR(turnAt(*kernel, 0.5), 1.2 * 0.25, 1e-6);
    expectPoint(kernel->undistorted(TavPoint(200, 100)), TavPoint(200, 100), "rim");
    expectPoint(kernel->undistorted(TavPoint(100, 150)), TavPoint(100, 150), "rim");
}

TEST(DistortKernelsTest, TheAreaFollowsTheScaleAndTheShape)
{
    struct Case {
        const char* name;
        double scale;
        bool proportional;
        TavPoint halfAxes;
    };
    for (const Case& c : {Case{"full", 1, true, TavPoint(200, 50)}, Case{"half", 0.5, true, TavPoint(100, 25)},
                          Case{"circle", 1, false, TavPoint(50, 50)}, Case{"half circle", 0.5, false, TavPoint(25, 25)}}) {
        SCOPED_TRACE(c.name);
        // The box's sides are read as whole pixels.
        const auto kernel = ellipticKernel(kTwirl, 2, TavPoint(300, 300), 400.7, 100.9, c.scale, c.proportional);
        expectPoint(kernel->cache().halfAxes, c.halfAxes, "half-axes");
        // Just beyond the area nothing moves; just inside it does.
        expectPoint(kernel->undistorted(TavPoint(300, 300 + c.halfAxes.y + 0.01)), TavPoint(300, 300 + c.halfAxes.y + 0.01), "outside");
        EXPECT_GT(std::abs(kernel->undistorted(TavPoint(300, 300 + c.halfAxes.y * 0.9)).x - 300), 0.01);
    }
}

TEST(DistortKernelsTest, ANegativePinchDoublesItsAmount)
{
    const auto kernel = ellipticKernel(kPinch, -0.5, TavPoint(50, 50), 100, 100);
    EXPECT_DOUBLE_EQ(kernel->cache().strength, -1.0);
    for (const double r : {0.1, 0.5, 0.9}) {
        const double f = std::sin(3.14159 * 0.5 * r);
        expectPoint(kernel->undistorted(TavPoint(50 + 50 * r, 50)), TavPoint(50 + 50 * r * f, 50), std::to_string(r), 1e-4);
    }
    // A positive amount draws from farther out, and keeps the centre where it is.
    const auto pinch = ellipticKernel(kPinch, 0.5, TavPoint(50, 50), 100, 100);
    EXPECT_GT(pinch->undistorted(TavPoint(60, 50)).x, 60);
    expectPoint(pinch->undistorted(TavPoint(50, 50)), TavPoint(50, 50), "centre");
}

TEST(DistortKernelsTest, TenCircleWavesChangeTheirTurnNineteenTimes)
{
    const auto kernel = ellipticKernel(kCircleWaves, 0.5, TavPoint(200, 200), 400, 400, 1, true, {{"count", 10.0}});
    std::vector<double> changes;
    double last = turnAt(*kernel, 0.001);
    for (double r = 0.002; r < 1; r += 0.001) {
        const double turn = turnAt(*kernel, r);
        if ((turn > 0) != (last > 0) && std::abs(turn) > 1e-12) changes.push_back(r);
        if (std::abs(turn) > 1e-12) last = turn;
    }
    ASSERT_EQ(changes.size(), 19u);
    for (size_t k = 0; k < changes.size(); ++k) EXPECT_NEAR(changes[k], 0.05 * double(k + 1), 0.002) << k;
}

TEST(DistortKernelsTest, SourceRectsHoldTheTileAndFollowTheCurrentParameters)
{
    struct Case {
        TavPoint centre;
        double size;
        TavRect tile;
    };
    for (const DistortCase& kind : {kTwirl, kPinch, kCircleWaves}) {
        for (const Case& c : {Case{TavPoint(256, 256), 300, TavRect(0, 0, 512, 512)}, Case{TavPoint(700, 100), 900, TavRect(512, 0, 512, 512)},
                              Case{TavPoint(10, 10), 50, TavRect(0, 512, 512, 512)}, Case{TavPoint(3, 1000), 4000, TavRect(0, 0, 512, 512)}}) {
            SCOPED_TRACE(std::string(kind.name) + " centre " + std::to_string(c.centre.x) + " size " + std::to_string(c.size));
            const auto kernel = ellipticKernel(kind, kind.strength == std::string("amount") ? 0.8 : 3.0, c.centre, c.size, c.size * 0.7, 1, true,
                                               {{"count", 3.0}});
            const TavRect source = kernel->sourceRectFromRectInLevel(c.tile, 1);
            EXPECT_TRUE(source.containsRect(c.tile));
            EXPECT_EQ(source, source.integral());
        }
        // A tile wholly outside the area reads itself and 2 pixels around it.
        const auto kernel = ellipticKernel(kind, 1.0, TavPoint(100, 100), 100, 100, 1, true, {{"count", 3.0}});
        EXPECT_EQ(kernel->sourceRectFromRectInLevel(TavRect(512, 512, 512, 512), 1), TavRect(510, 510, 516, 516));
        // Each call reads the parameters again.
        kernel->setParameterForName(QPointF(40, 60), QLatin1String(kind.prefix) + "Center");
        kernel->sourceRectFromRectInLevel(TavRect(0, 0, 512, 512), 1);
        expectPoint(kernel->cache().center, TavPoint(40, 60), "centre");
    }
}

constexpr Pixel kClear = {0, 0, 0, 0};

// The tile (0, 0) of the kernel over a width × height layer of the picture.
std::vector<uint8_t> tileBytes(const Kernel& kernel, int width, int height, const std::function<Pixel(int, int)>& picture)
{
    KernelGraph graph(TavRect(0, 0, width, height), picture, kernel);
    const Storage tile = graph.tile(TavPoint(0, 0));
    EXPECT_TRUE(tile);
    return tile ? Bytes(*tile).all() : std::vector<uint8_t>{};
}

TEST(DistortKernelsTest, WithoutStrengthThePassesReproduceTheInput)
{
    for (const DistortCase& kind : {kTwirl, kPinch, kCircleWaves}) {
        for (const bool interpolation : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (interpolation ? " bilinear" : " nearest"));
            const auto kernel = ellipticKernel(kind, 0, TavPoint(256, 256), 512, 512, 1, true, {{"count", 10.0}, {"interpolation", interpolation}});
            KernelGraph graph(TavRect(0, 0, 512, 512), photoPixel, kernel);
            const Storage tile = graph.tile(TavPoint(0, 0));
            ASSERT_TRUE(tile);
            const Bytes out(*tile);
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{256, 256}, std::pair{100, 300}, std::pair{511, 17}})
                EXPECT_EQ(out.at(x, y), photoPixel(x, y)) << x << "," << y;
        }
    }
}

// An odd canvas puts a pixel centre on the default centre: a positive pinch keeps it.
TEST(DistortKernelsTest, APositivePinchKeepsThePixelAtTheCentre)
{
    const auto kernel = ellipticKernel(kPinch, 1.0, TavPoint(100.5, 100.5), 201, 201);
    KernelGraph graph(TavRect(0, 0, 201, 201), photoPixel, kernel);
    const Storage tile = graph.tile(TavPoint(0, 0));
    ASSERT_TRUE(tile);
    EXPECT_EQ(Bytes(*tile).at(100, 100), photoPixel(100, 100));
}

TEST(DistortKernelsTest, TheTwirlCPUPassMatchesTheGPUPassOnEveryWorkerCount)
{
    for (const bool interpolation : {true, false}) {
        SCOPED_TRACE(interpolation ? "bilinear" : "nearest");
        const QVariantMap more{{"interpolation", interpolation}, {"edgeMode", 2}};
        const auto gpu = tileBytes(ellipticKernel(kTwirl, std::numbers::pi, TavPoint(230, 270), 400, 300, 1, true, more), 512, 512, photoPixel);
        std::vector<std::vector<uint8_t>> cpu;
        for (const int workers : {1, 8}) {
            TavParallel::setWorkerCount(workers);
            QVariantMap applied = more;
            applied.insert("highestQuality", true);
            cpu.push_back(tileBytes(ellipticKernel(kTwirl, std::numbers::pi, TavPoint(230, 270), 400, 300, 1, true, applied), 512, 512, photoPixel));
        }
        TavParallel::setWorkerCount(0);
        ASSERT_EQ(gpu.size(), cpu[0].size());
        EXPECT_EQ(cpu[0], cpu[1]) << "1 and 8 workers";
        int worst = 0;
        size_t differing = 0;
        for (size_t i = 0; i < gpu.size(); ++i) {
            const int d = std::abs(int(gpu[i]) - int(cpu[0][i]));
            worst = std::max(worst, d);
            differing += d > 2;
        }
        // Nearest reads may fall on the other side of a pixel edge for a point on it.
        if (interpolation)
            EXPECT_LE(worst, 2);
        else
            EXPECT_LT(differing, gpu.size() / 1000);
        // Beyond the area the pixels are the input's own, exactly; halfway out the picture turned.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{500, 500}, std::pair{440, 270}})
            EXPECT_EQ(graphtest::at(cpu[0], 512, x, y), photoPixel(x, y)) << x << "," << y;
        const Pixel halfway = graphtest::at(cpu[0], 512, 330, 270);
        EXPECT_NE(halfway, photoPixel(330, 270));
    }
}

// The CPU pass straight over a 64 × 64 input: a twirl about its corner reads beyond it, where the
// sampler's edge mode answers.
TEST(DistortKernelsTest, TheTwirlCPUPassReadsBeyondItsInputByTheEdgeMode)
{
    StorageJar jar;
    const Storage input = paintedStorage(jar, 64, 64, [](int, int) { return opaque(200, 100, 50); });
    for (const auto& [edgeMode, expected] : {std::pair{1, kClear}, std::pair{2, opaque(200, 100, 50)}, std::pair{4, opaque(0, 0, 0)}}) {
        SCOPED_TRACE(edgeMode);
        const auto kernel = ellipticKernel(kTwirl, std::numbers::pi / 2, TavPoint(0, 0), 128, 128, 1, true,
                                           {{"edgeMode", edgeMode}, {"highestQuality", true}});
        kernel->sourceRectFromRectInLevel(TavRect(0, 0, 64, 64), 1);
        const Bytes out(*runDirectly(jar, *kernel, input));
        // (20, 4) turns by about 70° to a point left of the input; (60, 60) lies outside the area.
        EXPECT_EQ(out.at(20, 4), expected);
        EXPECT_EQ(out.at(60, 60), opaque(200, 100, 50));
    }
}

// Without "highestQuality" a tile the graph sends to the CPU shows its input as it is.
TEST(DistortKernelsTest, APreviewTileOnTheCPUShowsTheInputUnchanged)
{
    StorageJar jar;
    const Storage input = paintedStorage(jar, 64, 64, photoPixel);
    const auto kernel = ellipticKernel(kTwirl, 3.0, TavPoint(32, 32), 64, 64);
    kernel->setForceCPUProcessing(true);
    const Bytes out(*runDirectly(jar, *kernel, input));
    EXPECT_EQ(out.all(), Bytes(*input).all());
}

Kernel offsetKernel(int x, int y, int edgeMode)
{
    const Kernel kernel = kernelNamed("TavOffsetOperation");
    kernel->setParameterForName(x, "offsetX");
    kernel->setParameterForName(y, "offsetY");
    kernel->setParameterForName(edgeMode, "edgeMode");
    return kernel;
}

TEST(OffsetKernelTest, TheShiftBringsInWhatTheEdgeModeGives)
{
    EXPECT_EQ(tileBytes(offsetKernel(0, 0, 2), 512, 512, photoPixel), tileBytes(kernelNamed("TavCopyOperation"), 512, 512, photoPixel));
    struct Case {
        int edgeMode;
        std::function<Pixel(int y)> left;   // what column 3 shows
    };
    for (const Case& c : {Case{1, [](int) { return kClear; }}, Case{2, [](int y) { return photoPixel(0, y); }},
                          Case{3, [](int y) { return photoPixel(505, y); }}, Case{4, [](int) { return opaque(0, 0, 0); }}}) {
        SCOPED_TRACE(c.edgeMode);
        const auto out = tileBytes(offsetKernel(10, 0, c.edgeMode), 512, 512, photoPixel);
        for (const int y : {0, 200, 511}) {
            EXPECT_EQ(graphtest::at(out, 512, 3, y), c.left(y)) << y;
            EXPECT_EQ(graphtest::at(out, 512, 10, y), photoPixel(0, y)) << y;
            EXPECT_EQ(graphtest::at(out, 512, 300, y), photoPixel(290, y)) << y;
        }
    }
}

TEST(OffsetKernelTest, TheSourceRectReachesBackByTheShift)
{
    const TavRect tile(512, 512, 512, 512);
    const TavRect source = offsetKernel(30, -20, 3)->sourceRectFromRectInLevel(tile, 1);
    EXPECT_EQ(source, TavRect(482, 512, 542, 532));
    EXPECT_TRUE(source.containsRect(tile));
}

// The position picture: red the column, green the row, of a source at most 256 pixels a side.
Pixel positionPixel(int x, int y) { return opaque(uint8_t(x), uint8_t(y), 0); }

// The polar pass over the width × height source at the document origin, into an output of the
// same place at the level.
Bytes polar(StorageJar& jar, int coordinateChange, int edgeMode, int width, int height, int level = 1)
{
    const Kernel kernel = kernelNamed("TavPolarCoordinatesOperation");
    kernel->setParameterForName(coordinateChange, "coordinateChange");
    kernel->setParameterForName(false, "interpolation");
    kernel->setParameterForName(edgeMode, "edgeMode");
    kernel->setPlainStorage(paintedStorage(jar, width, height, positionPixel));
    const int scale = 1 << (level - 1);
    const Storage output = paintedStorage(jar, width / scale, height / scale, [](int, int) { return Pixel{1, 2, 3, 4}; }, level);
    kernel->setInputStorage1(output);
    kernel->setOutputStorage(output);
    kernel->process();
    kernel->setInputStorage1(nullptr);
    kernel->setOutputStorage(nullptr);
    kernel->setPlainStorage(nullptr);
    return Bytes(*output);
}

TEST(PolarKernelTest, RectangularToPolarGathersRowZeroAtTheCentre)
{
    StorageJar jar;
    for (const auto& [edgeMode, corner] : {std::pair{2, opaque(25, 100, 0)}, std::pair{1, kClear}}) {
        SCOPED_TRACE(edgeMode);
        const Bytes out = polar(jar, 1, edgeMode, 201, 101);
        EXPECT_EQ(out.at(100, 50), positionPixel(0, 0));
        // Straight up from the centre: column 0, the row twice the distance.
        EXPECT_EQ(out.at(100, 20), positionPixel(0, 60));
        // Down from the centre half way round, right of it a quarter.
        EXPECT_EQ(out.at(100, 80), positionPixel(100, 60));
        EXPECT_EQ(out.at(160, 50), positionPixel(150, 60));
        // The corners lie beyond the inscribed ellipse: rows beyond the source.
        EXPECT_EQ(out.at(0, 0), corner);
    }
}

TEST(PolarKernelTest, PolarToRectangularUnrollsFromTheCentre)
{
    StorageJar jar;
    const Bytes out = polar(jar, 2, 2, 201, 101);
    for (const int x : {0, 57, 200}) EXPECT_EQ(out.at(x, 0), positionPixel(100, 50)) << x;
    // Column 0 is the ray straight up from the centre, which the wrap makes column 0.
    EXPECT_EQ(out.at(0, 20), positionPixel(100, 40));
    EXPECT_EQ(out.at(0, 41), positionPixel(100, 30));
    for (const int other : {0, 3}) EXPECT_EQ(polar(jar, other, 2, 201, 101).all(), out.all()) << other;
}

TEST(PolarKernelTest, APreviewPixelShowsTheFullSizeSampleAtTheTopLeftOfItsBlock)
{
    StorageJar jar;
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        const Bytes full = polar(jar, mode, 2, 200, 100);
        const Bytes preview = polar(jar, mode, 2, 200, 100, 2);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{50, 25}, std::pair{13, 40}, std::pair{99, 49}})
            EXPECT_EQ(preview.at(x, y), full.at(2 * x, 2 * y)) << x << "," << y;
    }
}

}  // namespace
