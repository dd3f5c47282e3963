// The motion, radial and zoom blurs: the weights and reach of their streaks at levels 1 and 3, in
// the preview and applied, the pixels they keep, the zoom's radius limit and their source rects.

#include "KernelTestSupport.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/filters/blur/TavZoomBlurOperation.h"

#include <QPointF>
#include <QTransform>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using namespace kerneltest;

constexpr Pixel kBlack = {0, 0, 0, 255};
constexpr Pixel kWhite = {255, 255, 255, 255};

struct TextureLimit {
    explicit TextureLimit(int size) { TavGPUContext::setMaxTextureSizeForTesting(size); }
    ~TextureLimit() { TavGPUContext::setMaxTextureSizeForTesting(0); }
};

Kernel streakKernel(const char* name, QVariantMap parameters)
{
    const Kernel kernel = kernelNamed(name);
    for (auto it = parameters.begin(); it != parameters.end(); ++it) kernel->setParameterForName(it.value(), it.key());
    return kernel;
}

// The red channel of the tile pixels at (x, y) of the level, drawn from the picture.
std::vector<int> redAt(const Kernel& kernel, const TavRect& layer, const std::function<Pixel(int, int)>& picture, int level,
                       const std::vector<std::pair<int, int>>& pixels)
{
    KernelGraph graph(layer, picture, kernel, level);
    const Storage tile = graph.tile(TavPoint(0, 0), level);
    EXPECT_TRUE(tile);
    if (!tile) return {};
    const Bytes out(*tile);
    std::vector<int> reds;
    for (const auto& [x, y] : pixels) {
        EXPECT_EQ(out.alpha(x, y), 255) << x << "," << y;
        reds.push_back(out.at(x, y)[0]);
    }
    return reds;
}

// A white row 256 on black, streaked along y ("angle" 0): each pixel above or below it shows the
// weight of the sample that reads the row.
TEST(StreakBlurTest, MotionStreakWeightsFollowTheReachAndTheSpacing)
{
    struct Case {
        const char* name;
        double radius;
        bool highestQuality;
        int level;
        std::vector<std::pair<int, int>> offsetAndRed;
    };
    const std::vector<Case> cases = {
        // L = 0.05: the centre 1 / 1.1, one pair at offset 1 weighing 0.05 / 1.1.
        {"radius 0.1", 0.1, true, 1, {{0, 232}, {1, 12}, {2, 0}, {-1, 12}}},
        // L = 20: 41 equal samples.
        {"radius 40", 40, true, 1, {{0, 6}, {13, 6}, {20, 6}, {-20, 6}, {21, 0}, {-21, 0}}},
        // L = 5 at level 3: 11 samples of level pixels.
        {"radius 40 at level 3", 40, true, 3, {{0, 23}, {5, 23}, {-5, 23}, {6, 0}}},
        // L = 250 in the preview: s = 5, pairs at 1, 6 … 246 over a divider of 501 / 5.
        {"radius 500 preview", 500, false, 1, {{0, 1}, {1, 3}, {2, 0}, {6, 3}, {246, 3}, {-246, 3}, {247, 0}, {251, 0}}},
    };
    for (const Case& streak : cases) {
        SCOPED_TRACE(streak.name);
        const int row = 256 >> (streak.level - 1);
        const Kernel kernel = streakKernel("TavMotionBlurOperation", {{"radius", streak.radius}, {"angle", 0.0},
                                                                        {"highestQuality", streak.highestQuality}, {"edgeMode", 2}});
        std::vector<std::pair<int, int>> pixels;
        for (const auto& [offset, red] : streak.offsetAndRed) pixels.push_back({17, row + offset});
        const auto reds = redAt(kernel, TavRect(0, 0, 1024, 1024), [row](int, int y) { return y == row ? kWhite : kBlack; }, streak.level,
                                pixels);
        ASSERT_EQ(reds.size(), streak.offsetAndRed.size());
        for (size_t i = 0; i < reds.size(); ++i) EXPECT_NEAR(reds[i], streak.offsetAndRed[i].second, 1) << "offset " << streak.offsetAndRed[i].first;
    }
}

TEST(StreakBlurTest, MotionSmearsAlongYAtZeroAndAlongXAtNinetyDegrees)
{
    for (const auto& [angle, redBesideColumn] : {std::pair{0.0, 0}, std::pair{std::numbers::pi / 2, 6}}) {
        SCOPED_TRACE(angle);
        const Kernel kernel = streakKernel("TavMotionBlurOperation", {{"radius", 40.0}, {"angle", angle}, {"highestQuality", true}, {"edgeMode", 2}});
        const auto reds = redAt(kernel, TavRect(0, 0, 512, 512), [](int x, int) { return x == 100 ? kWhite : kBlack; }, 1, {{110, 17}, {100, 17}});
        ASSERT_EQ(reds.size(), 2u);
        EXPECT_NEAR(reds[0], redBesideColumn, 1);
        EXPECT_NEAR(reds[1], angle == 0 ? 255 : 6, 1);
    }
}

TEST(StreakBlurTest, AFullyTransparentNeighbourhoodStaysTransparentInEveryKernel)
{
    const QPointF centre(100, 100);
    for (const char* name : {"TavMotionBlurOperation", "TavRadialBlurOperation", "TavZoomBlurOperation"}) {
        for (const bool applied : {false, true}) {
            SCOPED_TRACE(std::string(name) + (applied ? " applied" : " preview"));
            const Kernel kernel = streakKernel(name, {{"radius", 40.0}, {"angle", 0.3}, {"blurCenter", centre}, {"imageWidth", 512},
                                                     {"imageHeight", 512}, {"highestQuality", applied}, {"edgeMode", 1}});
            KernelGraph graph(TavRect(0, 0, 512, 512), [](int x, int) { return x > 400 ? kWhite : Pixel{255, 0, 0, 0}; }, kernel);
            const Storage tile = graph.tile(TavPoint(0, 0));
            ASSERT_TRUE(tile);
            const Bytes out(*tile);
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{100, 100}, std::pair{250, 300}, std::pair{300, 17}})
                EXPECT_EQ(out.alpha(x, y), 0) << x << "," << y;
        }
    }
}

// The centre pixels of the radial and zoom blurs keep their colour: every sample is the pixel.
TEST(StreakBlurTest, ThePixelAtTheCentreKeepsItsColour)
{
    const QPointF centre(300.5, 200.5);
    for (const char* name : {"TavRadialBlurOperation", "TavZoomBlurOperation"}) {
        SCOPED_TRACE(name);
        const Kernel kernel = streakKernel(name, {{"radius", 200.0}, {"angle", 0.5}, {"blurCenter", centre}, {"imageWidth", 512},
                                                 {"imageHeight", 512}, {"highestQuality", true}, {"edgeMode", 2}});
        KernelGraph graph(TavRect(0, 0, 512, 512), photoPixel, kernel);
        const Storage tile = graph.tile(TavPoint(0, 0));
        ASSERT_TRUE(tile);
        const Bytes out(*tile);
        const Pixel kept = photoPixel(300, 200);
        for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(out.at(300, 200)[c], kept[c], 1) << c;
        // Away from the centre the picture is blurred.
        EXPECT_NE(out.at(40, 450), photoPixel(40, 450));
    }
}

// 100 document pixels right of the centre, a 5° sweep reaches L = 4.36 samples a side, one pixel
// of arc apart (nearly straight down and up): with the rows from 305 on white only the partial
// fifth pair reads white, from 304 on the fourth too.
TEST(StreakBlurTest, RadialReachGrowsWithTheDistanceFromTheCentre)
{
    const QPointF centre(200.5, 300.5);
    for (const auto& [firstWhiteRow, red] : {std::pair{305, 9}, std::pair{304, 36}, std::pair{306, 0}}) {
        SCOPED_TRACE(firstWhiteRow);
        const Kernel kernel = streakKernel("TavRadialBlurOperation", {{"angle", 0.0872665}, {"blurCenter", centre},
                                                                        {"highestQuality", true}, {"edgeMode", 2}});
        const auto reds = redAt(kernel, TavRect(0, 0, 512, 512), [&, firstWhiteRow = firstWhiteRow](int, int y) { return y >= firstWhiteRow ? kWhite : kBlack; }, 1, {{300, 300}});
        ASSERT_EQ(reds.size(), 1u);
        EXPECT_NEAR(reds[0], red, 1);
    }
}

// 500 document pixels right of the centre in a 1000-wide document with "radius" 80 the ray reaches
// 40 level pixels a side at level 1 (81 samples), 10 at level 3 (21 samples), along x.
TEST(StreakBlurTest, ZoomRayReachesInTheLevelsPixelGrid)
{
    struct Case {
        int level;
        QPointF centre;
        int x;   // the level pixel 500 document pixels right of the centre
        int reach;
        int red;
    };
    for (const Case& zoom : {Case{1, QPointF(0.5, 400.5), 500, 40, 3}, Case{3, QPointF(2, 402), 125, 10, 12}}) {
        SCOPED_TRACE("level " + std::to_string(zoom.level));
        const int y = 400 >> (zoom.level - 1);
        for (const int column : {zoom.x + zoom.reach, zoom.x - zoom.reach, zoom.x + zoom.reach + 1}) {
            const Kernel kernel = streakKernel("TavZoomBlurOperation", {{"radius", 80.0}, {"blurCenter", zoom.centre}, {"imageWidth", 1000},
                                                                          {"imageHeight", 800}, {"highestQuality", true}, {"edgeMode", 2}});
            const auto reds = redAt(kernel, TavRect(0, 0, 1200, 800), [column](int x, int) { return x == column ? kWhite : kBlack; },
                                    zoom.level, {{zoom.x, y}});
            ASSERT_EQ(reds.size(), 1u);
            EXPECT_NEAR(reds[0], column == zoom.x + zoom.reach + 1 ? 0 : zoom.red, 1) << "white column " << column;
        }
    }
}

TEST(StreakBlurTest, ZoomRadiusIsLimitedSoTheLongestRayFitsATexture)
{
    struct Case {
        const char* name;
        int textureLimit;   // 0: the device's
        TavSize document;
        QPointF centre;
        double radius;
        float fixed;
    };
    for (const Case& zoom : {Case{"farthest corner n = 52", 0, TavSize(1000, 800), QPointF(500, 400), 80, 80},
                             Case{"limit 1792 against n = 2829", 4096, TavSize(10000, 10000), QPointF(0, 0), 2000, 1265}}) {
        SCOPED_TRACE(zoom.name);
        const TextureLimit limit(zoom.textureLimit);
        const auto kernel = std::dynamic_pointer_cast<TavZoomBlurOperation>(
            streakKernel("TavZoomBlurOperation", {{"radius", zoom.radius}, {"blurCenter", zoom.centre},
                                                  {"imageWidth", int(zoom.document.width)}, {"imageHeight", int(zoom.document.height)}}));
        ASSERT_TRUE(kernel);
        EXPECT_FLOAT_EQ(kernel->fixedRadius(), zoom.fixed);
    }
}

TEST(StreakBlurTest, SourceRectsCoverTheReachOfEachKernel)
{
    const TavRect rect(900, 0, 100, 100);
    // The motion streak at 30°: g = ceil(41 / 2) = 21 spread over both axes, 10.5 across and 18.19
    // down, in whole pixels of the level.
    {
        const Kernel motion = streakKernel("TavMotionBlurOperation", {{"radius", 41.0}, {"angle", std::numbers::pi / 6}});
        EXPECT_EQ(motion->sourceRectFromRectInLevel(rect, 1), TavRect(889, -19, 122, 138));
        EXPECT_EQ(motion->sourceRectFromRectInLevel(rect, 3), TavRect(888, -20, 124, 140));
        EXPECT_EQ(motion->destRectFromRect(rect), motion->sourceRectFromRectInLevel(rect, 1));
    }
    // The radial rect holds the corners turned by ±angle about the centre, and 5 pixels more.
    {
        const double angle = 0.1;
        const Kernel radial = streakKernel("TavRadialBlurOperation", {{"angle", angle}, {"blurCenter", QPointF(0, 0)}});
        const TavRect source = radial->sourceRectFromRectInLevel(rect, 2);
        EXPECT_TRUE(source.containsRect(rect));
        EXPECT_EQ(source, source.integral());
        for (const double turn : {-angle, angle}) {
            const QTransform rotation = QTransform().rotateRadians(turn);
            for (const QPointF corner : {QPointF(1000, 0), QPointF(1000, 100), QPointF(900, 100)}) {
                const QPointF turned = rotation.map(corner);
                EXPECT_TRUE(source.insetBy(5, 5).containsPoint(TavPoint(turned.x(), turned.y()))) << turned.x() << "," << turned.y();
            }
        }
        // (1000, 100) turned by −0.1 lies at x = 1004.98.
        EXPECT_EQ(source.maxX(), 1010);
    }
    // The zoom rect grows by the longest ray at its corners, beyond fixedRadius.
    {
        const Kernel zoom = streakKernel("TavZoomBlurOperation", {{"radius", 80.0}, {"blurCenter", QPointF(0, 0)}, {"imageWidth", 1000},
                                                                    {"imageHeight", 1000}});
        // The far corner (1000, 100): ceil(1004.99 / 1000 · 80) = 81, 84 at level 3.
        EXPECT_EQ(zoom->sourceRectFromRectInLevel(rect, 1), rect.insetBy(-81, -81));
        EXPECT_EQ(zoom->sourceRectFromRectInLevel(rect, 3), rect.insetBy(-84, -84));
        const TavRect near(0, 0, 100, 100);
        EXPECT_EQ(zoom->sourceRectFromRectInLevel(near, 1), near.insetBy(-80, -80));
    }
}

// The GL pass and the rows over a photograph with translucent parts, previewed and applied, at
// levels 1 and 3.
TEST(StreakBlurTest, RowsGiveThePixelsOfTheGLPassWithinOneLevel)
{
    struct Case {
        const char* name;
        QVariantMap parameters;
        int level;
    };
    const QPointF middle(600.5, 430.25);
    const std::vector<Case> cases = {
        {"TavMotionBlurOperation", {{"radius", 40.0}, {"angle", 0.7}, {"highestQuality", true}, {"edgeMode", 2}}, 1},
        {"TavMotionBlurOperation", {{"radius", 300.0}, {"angle", 2.0}, {"highestQuality", false}, {"edgeMode", 1}}, 3},
        {"TavRadialBlurOperation", {{"angle", 0.1745}, {"blurCenter", middle}, {"highestQuality", true}, {"edgeMode", 2}}, 1},
        {"TavRadialBlurOperation", {{"angle", 0.6}, {"blurCenter", middle}, {"highestQuality", false}, {"edgeMode", 1}}, 1},
        {"TavRadialBlurOperation", {{"angle", 0.08}, {"blurCenter", middle}, {"highestQuality", true}, {"edgeMode", 2}}, 3},
        {"TavZoomBlurOperation", {{"radius", 80.0}, {"blurCenter", middle}, {"highestQuality", true}, {"edgeMode", 2}}, 1},
        {"TavZoomBlurOperation", {{"radius", 160.0}, {"blurCenter", QPointF(-300, 2000)}, {"highestQuality", true}, {"edgeMode", 2}}, 3},
    };
    for (const Case& run : cases) {
        SCOPED_TRACE(std::string(run.name) + " level " + std::to_string(run.level) +
                     (run.parameters.value("highestQuality").toBool() ? " applied" : " preview"));
        QVariantMap parameters = run.parameters;
        parameters.insert("imageWidth", 1024 << (run.level - 1));
        parameters.insert("imageHeight", 1024 << (run.level - 1));
        expectRowsDrawTheGLPixels([&] { return streakKernel(run.name, parameters); }, run.level);
    }
}

}  // namespace

namespace {

using namespace kerneltest;

// A radial blur of 10° about the middle of a photograph: the middle stays sharp, the corners are
// swept along arcs, and the preview differs from the apply only in smoothness.
TEST(StreakBlurTest, RadialBlurKeepsTheMiddleSharpAndSweepsTheCorners)
{
    const QPointF middle(512, 512);
    std::vector<Bytes> drawn;
    for (const bool applied : {true, false}) {
        const Kernel kernel = kernelNamed("TavRadialBlurOperation");
        for (const auto& [key, value] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"angle", 10 * std::numbers::pi / 180}, {"blurCenter", middle}, {"highestQuality", applied}, {"edgeMode", 2}})
            kernel->setParameterForName(value, key);
        KernelGraph graph(TavRect(0, 0, 1024, 1024), photoPixel, kernel);
        const Storage tile = graph.tile(TavPoint(0, 0));
        ASSERT_TRUE(tile);
        drawn.emplace_back(*tile);
    }
    const Bytes& applied = drawn[0];
    const Bytes& preview = drawn[1];
    double cornerChange = 0, previewDifference = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const int r = std::abs(int(applied.at(x, y)[0]) - int(photoPixel(x, y)[0]));
            if (std::hypot(511.5 - x, 511.5 - y) < 6) {
                ASSERT_LE(r, 12) << "the middle at " << x << "," << y;
            }
            if (x < 64 && y < 64) cornerChange += r / (64.0 * 64.0);
            previewDifference += std::abs(int(applied.at(x, y)[0]) - int(preview.at(x, y)[0])) / (512.0 * 512.0);
        }
    EXPECT_GT(cornerChange, 15);
    EXPECT_LT(previewDifference, 3);
    // Along an arc about the middle a corner pixel keeps the colour of its neighbours on the arc,
    // not of those across it: the arc through (40, 40) runs along the diagonal's normal.
    const auto red = [&](int x, int y) { return int(applied.at(x, y)[0]); };
    int along = 0, across = 0;
    for (int d = 1; d <= 4; ++d) {
        along += std::abs(red(40 + d, 40 - d) - red(40, 40)) + std::abs(red(40 - d, 40 + d) - red(40, 40));
        across += std::abs(red(40 + d, 40 + d) - red(40, 40)) + std::abs(red(40 - d, 40 - d) - red(40, 40));
    }
    EXPECT_LT(along, across);
}

}  // namespace
