// The generator kernels (clouds, stripes, checkerboard, vignette) run through the layer graph as
// the render filters run them: the clouds' octaves, opacity, grey channels, seamless period and
// blend modes, and their CPU rows beside the GL pass; the stripes' bands and ramps; the checkerboard's first square; the vignette's
// untouched inside and its fit to the area.

#include "KernelTestSupport.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

using namespace kerneltest;

using Parameters = std::vector<std::pair<const char*, QVariant>>;

Kernel generator(const char* name, const Parameters& parameters)
{
    const Kernel k = kernelNamed(name);
    for (const auto& [key, value] : parameters) k->setParameterForName(value, QLatin1String(key));
    return k;
}

Bytes tileOf(const TavRect& layer, const std::function<Pixel(int, int)>& pixel, const Kernel& kernel)
{
    KernelGraph graph(layer, pixel, kernel);
    const Storage out = graph.tile(TavPoint(0, 0));
    EXPECT_TRUE(out);
    return Bytes(*out);
}

std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

void expectNear(const Pixel& actual, const Pixel& expected, int tolerance, const std::string& where)
{
    for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(int(actual[c]), int(expected[c]), tolerance) << where << " channel " << c;
}

Pixel translucent(int x, int y) { return {uint8_t(x * 3), uint8_t(y * 2), 140, uint8_t((x * 7 + y * 5) % 256)}; }

// A 64 x 64 image of clouds with 16-pixel cells.
Parameters clouds(Parameters more)
{
    Parameters p{{"size", 16.0}, {"octaves", 1}, {"details", 0.5}, {"imageWidth", 64}, {"imageHeight", 64}, {"randomSeed", 0.517}};
    for (const auto& [key, value] : more) {
        const auto same = std::find_if(p.begin(), p.end(), [&, key = key](const auto& entry) { return std::string(entry.first) == key; });
        if (same != p.end()) same->second = value;
        else p.emplace_back(key, value);
    }
    return p;
}

TEST(GeneratorKernelTest, CloudsAreOpaqueGreySmoothAndWithoutDetailsOneOctaveWhateverTheCount)
{
    const TavRect layer(0, 0, 64, 64);
    const Bytes one = tileOf(layer, translucent, generator("TavCloudsOperation", clouds({{"details", 0.0}})));
    const Bytes many = tileOf(layer, translucent, generator("TavCloudsOperation", clouds({{"octaves", 7}, {"details", 0.0}})));
    const Bytes detailed = tileOf(layer, translucent, generator("TavCloudsOperation", clouds({{"octaves", 7}})));
    std::set<int> levels;
    int unlikeDetailed = 0, steepest = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Pixel p = one.at(x, y);
            if (x > 0) steepest = std::max(steepest, std::abs(p[0] - one.at(x - 1, y)[0]));
            if (y > 0) steepest = std::max(steepest, std::abs(p[0] - one.at(x, y - 1)[0]));
            ASSERT_EQ(p[3], 255) << at(x, y);
            ASSERT_EQ(p[0], p[1]) << at(x, y);
            ASSERT_EQ(p[0], p[2]) << at(x, y);
            ASSERT_EQ(many.at(x, y), p) << at(x, y);
            levels.insert(p[0]);
            unlikeDetailed += std::abs(detailed.at(x, y)[0] - p[0]) > 2;
        }
    // A cloud, not a flat fill, without a step where cells meet; and details do add octaves.
    EXPECT_GT(levels.size(), 40u);
    EXPECT_LE(steepest, 40);
    EXPECT_GT(unlikeDetailed, 1000);
}

TEST(GeneratorKernelTest, ColouredCloudsDifferByChannel)
{
    const Bytes out = tileOf(TavRect(0, 0, 64, 64), translucent, generator("TavCloudsOperation", clouds({{"colors", true}})));
    int unequal = 0;
    for (int y = 0; y < 64; y += 2)
        for (int x = 0; x < 64; x += 2) unequal += out.at(x, y)[0] != out.at(x, y)[1] && out.at(x, y)[1] != out.at(x, y)[2];
    EXPECT_GT(unequal, 500);
}

// A layer of twice the image in each direction: a seamless cloud repeats with the image size
// (within the rounding of the lattice's float arithmetic), a plain one does not; on the GL pass and
// in the CPU rows, which hash the wrapped corners each in their own way.
TEST(GeneratorKernelTest, SeamlessCloudsRepeatWithTheImageSize)
{
    for (const bool rows : {false, true})
        for (const bool seamless : {true, false}) {
            SCOPED_TRACE(std::string(rows ? "rows" : "GL") + (seamless ? ", seamless" : ""));
            const RowsPreference preference(rows);
            const Parameters p = clouds({{"seamless", seamless}, {"octaves", 4}, {"size", 20.0}, {"ratio", 0.3}, {"colors", true}});
            const Bytes out = tileOf(TavRect(0, 0, 128, 128), translucent, generator("TavCloudsOperation", p));
            int unlike = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    for (const auto& [dx, dy] : {std::pair{64, 0}, std::pair{0, 64}, std::pair{64, 64}})
                        for (size_t c = 0; c < 3; ++c) unlike += std::abs(out.at(x + dx, y + dy)[c] - out.at(x, y)[c]) > 1;
            if (seamless) {
                EXPECT_EQ(unlike, 0);
            } else {
                EXPECT_GT(unlike, 10000);
            }
        }
}

// A flat image whose short side is far less than half a cell still gets one cell across it:
// without that the lattice would divide by zero and every pixel would be the same.
TEST(GeneratorKernelTest, SeamlessCloudsOfAnImageNarrowerThanHalfACellKeepOneCell)
{
    for (const bool rows : {false, true}) {
        SCOPED_TRACE(rows ? "rows" : "GL");
        const RowsPreference preference(rows);
        const Parameters p = clouds({{"seamless", true}, {"size", 200.0}, {"imageWidth", 256}, {"imageHeight", 8}});
        const Bytes out = tileOf(TavRect(0, 0, 256, 16), translucent, generator("TavCloudsOperation", p));
        std::set<int> row;
        for (int x = 0; x < 256; ++x) row.insert(out.at(x, 3)[0]);
        EXPECT_GT(row.size(), 20u);
        // Periodic with the image height as well.
        for (int x = 0; x < 256; x += 5) EXPECT_NEAR(out.at(x, 11)[0], out.at(x, 3)[0], 1) << x;
    }
}

TEST(GeneratorKernelTest, CloudBlendModesMixTheCloudWithTheLayersColour)
{
    const TavRect layer(0, 0, 64, 64);
    const Bytes cloud = tileOf(layer, translucent, generator("TavCloudsOperation", clouds({{"colors", true}, {"blending", 1}})));
    // Multiply over white is the cloud itself.
    const Bytes overWhite = tileOf(layer, [](int, int) { return opaque(255, 255, 255); },
                                   generator("TavCloudsOperation", clouds({{"colors", true}, {"blending", 4}})));
    for (int y = 0; y < 64; y += 3)
        for (int x = 0; x < 64; x += 3) expectNear(overWhite.at(x, y), cloud.at(x, y), 1, at(x, y));
    // Over a layer of one colour (its alpha ignored) with a channel on each side of the middle.
    const Pixel ground{51, 153, 230, 90};
    using Formula = double (*)(double b, double f);
    const struct {
        int blending;
        Formula formula;
    } modes[] = {
        {20, [](double b, double f) { return std::abs(b - f); }},
        {3, [](double b, double f) { return std::min(b, f); }},
        {4, [](double b, double f) { return b * f; }},
        {8, [](double b, double f) { return std::max(b, f); }},
        {9, [](double b, double f) { return b + f - b * f; }},
        {13, [](double b, double f) { return b < 0.5 ? 2 * b * f : 1 - 2 * (1 - b) * (1 - f); }},
        {1, [](double, double f) { return f; }},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.blending);
        const Bytes out = tileOf(layer, [&](int, int) { return ground; },
                                 generator("TavCloudsOperation", clouds({{"colors", true}, {"blending", mode.blending}})));
        for (int y = 1; y < 64; y += 9)
            for (int x = 2; x < 64; x += 7) {
                const Pixel f = cloud.at(x, y);
                Pixel expected{0, 0, 0, 255};
                for (size_t c = 0; c < 3; ++c) expected[c] = uint8_t(std::lround(255 * mode.formula(ground[c] / 255.0, f[c] / 255.0)));
                expectNear(out.at(x, y), expected, 2, at(x, y));
            }
    }
}

// Seed 0 hashes every lattice corner to the same gradient on any sine, so what is left to differ
// between the GL pass and the CPU rows is all the rest: the lattice's geometry at each level and
// tile, the octaves, the tone and the blend with the layer.
TEST(GeneratorKernelTest, CloudRowsDrawTheGLPixelsWhereTheirHashesAgree)
{
    const Parameters cases[] = {
        {{"size", 37.0}, {"octaves", 4}, {"details", 0.6}, {"ratio", 0.3}},
        {{"size", 90.0}, {"octaves", 10}, {"details", 0.5}, {"turbulence", true}, {"brightness", -0.2}, {"contrast", 0.6}},
        {{"size", 20.0}, {"octaves", 1}, {"colors", true}, {"contrast", -0.4}, {"blending", 13}},
        {{"size", 64.0}, {"octaves", 3}, {"details", 0.8}, {"seamless", true}, {"ratio", -0.6}, {"contrast", 0.95}, {"blending", 20}},
    };
    for (const Parameters& parameters : cases)
        for (const int level : {1, 2}) {
            SCOPED_TRACE("size " + std::to_string(parameters.front().second.toDouble()) + " level " + std::to_string(level));
            Parameters p = parameters;
            p.insert(p.end(), {{"imageWidth", 1000}, {"imageHeight", 700}, {"randomSeed", 0.0}});
            expectRowsDrawTheGLPixels([&] { return generator("TavCloudsOperation", p); }, level);
        }
}

// A pixel's cloud depends on its document position alone: two layers of different extents give
// their shared pixels the same colours, from the first octave's cells to the ones far narrower
// than a pixel, on the GL pass and in the CPU rows.
TEST(GeneratorKernelTest, CloudsOfADocumentPixelAreAlikeWhateverTheLayersExtent)
{
    for (const bool rows : {false, true})
        for (const bool seamless : {false, true}) {
            SCOPED_TRACE(std::string(rows ? "rows" : "GL") + (seamless ? ", seamless" : ""));
            const RowsPreference preference(rows);
            const Parameters p = clouds({{"octaves", 10}, {"colors", true}, {"seamless", seamless}, {"ratio", -0.2}});
            const Bytes wide = tileOf(TavRect(0, 0, 256, 160), translucent, generator("TavCloudsOperation", p));
            const Bytes inset = tileOf(TavRect(37, 21, 150, 100), translucent, generator("TavCloudsOperation", p));
            for (int y = 21; y < 121; ++y)
                for (int x = 37; x < 187; ++x) ASSERT_EQ(inset.at(x, y), wide.at(x, y)) << at(x, y);
        }
}

const TavColor kRed(1, 0, 0, 1);
const TavColor kBlue(0, 0, 1, 1);
const Pixel kGround = opaque(100, 100, 100);
Pixel ground(int, int) { return kGround; }

Parameters stripes(double angle, double opacity = 1)
{
    return {{"origin", QVariant::fromValue(TavPoint(3, 5))}, {"thickness", 4.0}, {"spacing", 6.0},
            {"angle", angle}, {"stripeOpacity", opacity}, {"color", QVariant::fromValue(kRed)}};
}

TEST(GeneratorKernelTest, StripesAtAngleZeroAreWholeRowsFromTheOrigin)
{
    const Bytes out = tileOf(TavRect(0, 0, 64, 64), ground, generator("TavStripesOperation", stripes(0)));
    for (int y = 0; y < 64; ++y) {
        const bool band = ((y - 5) % 10 + 10) % 10 < 4;
        for (int x = 0; x < 64; x += 7) ASSERT_EQ(out.at(x, y), band ? opaque(255, 0, 0) : kGround) << at(x, y);
    }
}

// Across a band's edge, at most one pixel lies between untouched and fully covered, and some
// pixels are partly covered.
TEST(GeneratorKernelTest, SlantedStripesHaveOnePixelRampsOnBothEdges)
{
    for (const double angle : {0.3, -0.6, 1.2, -1.4}) {
        SCOPED_TRACE(angle);
        const Bytes out = tileOf(TavRect(0, 0, 64, 64), ground, generator("TavStripesOperation", stripes(angle)));
        const bool alongColumns = std::abs(angle) <= 0.25 * 3.14159265;
        int partial = 0;
        for (int line = 0; line < 64; line += 5) {
            int run = 0;
            for (int step = 0; step < 64; ++step) {
                const int red = alongColumns ? out.at(line, step)[0] : out.at(step, line)[0];
                const bool between = red > kGround[0] + 2 && red < 253;
                partial += between;
                run = between ? run + 1 : 0;
                ASSERT_LE(run, 1) << line << " " << step;
            }
        }
        EXPECT_GT(partial, 30);
    }
}

TEST(GeneratorKernelTest, PaintingAtOpacityZeroLeavesTheLayer)
{
    const struct {
        const char* kernel;
        Parameters parameters;
    } cases[] = {
        {"TavStripesOperation", stripes(0.4, 0)},
        {"TavVignetteOperation", {{"radius", 0.5}, {"hardness", 0.0}, {"vignetteOpacity", 0.0}, {"proportional", true},
                                  {"color", QVariant::fromValue(kRed)}, {"vignetteCenter", QVariant::fromValue(TavPoint(20, 20))},
                                  {"vignetteWidth", 64.0}, {"vignetteHeight", 64.0}}},
        {"TavCheckerboardOperation", {{"size", 8.0}, {"checkerboardOpacity", 0.0}, {"checkerboardOpacity2", 0.0},
                                      {"color", QVariant::fromValue(kRed)}, {"color2", QVariant::fromValue(kBlue)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kernel);
        const Bytes out = tileOf(TavRect(0, 0, 64, 64), translucent, generator(c.kernel, c.parameters));
        for (int y = 0; y < 64; y += 3)
            for (int x = 0; x < 64; x += 3) ASSERT_EQ(out.at(x, y), translucent(x, y)) << at(x, y);
    }
}

TEST(GeneratorKernelTest, TheCheckerboardSquareAtTheOriginTakesTheFirstColourUnlessInverted)
{
    for (const bool invert : {false, true}) {
        SCOPED_TRACE(invert);
        const Parameters p{{"origin", QVariant::fromValue(TavPoint(3, 5))}, {"size", 4.0}, {"checkerboardOpacity", 1.0},
                           {"checkerboardOpacity2", 0.5}, {"invert", invert}, {"color", QVariant::fromValue(kRed)},
                           {"color2", QVariant::fromValue(kBlue)}};
        const Bytes out = tileOf(TavRect(0, 0, 32, 32), ground, generator("TavCheckerboardOperation", p));
        const Pixel first = opaque(255, 0, 0), second = opaque(50, 50, 178);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool firstKind = ((((x - 3) + 8) / 4) + (((y - 5) + 8) / 4)) % 2 == 0;
                expectNear(out.at(x, y), firstKind != invert ? first : second, 1, at(x, y));
            }
    }
}

Parameters vignette(double hardness, TavPoint centre, double width, double height)
{
    return {{"radius", 1.0}, {"hardness", hardness}, {"vignetteOpacity", 0.5}, {"proportional", true},
            {"color", QVariant::fromValue(kRed)}, {"vignetteCenter", QVariant::fromValue(centre)},
            {"vignetteWidth", width}, {"vignetteHeight", height}};
}

// With full hardness the ellipse fitted to the whole 64 x 48 image is left as it is and all
// beyond takes half the colour; the ellipse touches the sides at their middles only.
TEST(GeneratorKernelTest, AHardVignetteFittedToTheImageTouchesTheMiddlesOfItsSides)
{
    const Bytes out = tileOf(TavRect(0, 0, 64, 48), ground, generator("TavVignetteOperation", vignette(1, TavPoint(32, 24), 64, 48)));
    const Pixel painted = opaque(178, 50, 50);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const double n = std::hypot((x + 0.5 - 32) / 32, (y + 0.5 - 24) / 24);
            if (std::abs(n - 1) < 0.01) continue;
            expectNear(out.at(x, y), n < 1 ? kGround : painted, 1, at(x, y));
        }
    for (const auto& [x, y] : {std::pair{0, 23}, std::pair{63, 24}, std::pair{31, 0}, std::pair{32, 47}}) EXPECT_EQ(out.at(x, y), kGround) << at(x, y);
    for (const auto& [x, y] : {std::pair{0, 10}, std::pair{63, 37}, std::pair{16, 0}, std::pair{48, 47}}) EXPECT_EQ(out.at(x, y), painted) << at(x, y);
}

TEST(GeneratorKernelTest, ASoftVignetteRisesSmoothlyFromTheHardnessShareOutwards)
{
    const Bytes out = tileOf(TavRect(0, 0, 64, 64), ground, generator("TavVignetteOperation", vignette(0.5, TavPoint(32, 32), 64, 64)));
    int last = kGround[0];
    for (int x = 32; x < 64; ++x) {
        const int red = out.at(x, 32)[0];
        EXPECT_GE(red, last) << x;
        last = red;
        const double n = (x + 0.5 - 32) / 32;
        if (n <= 0.5) {
            EXPECT_EQ(red, kGround[0]) << x;
        }
        const double t = std::clamp((n - 0.5) / 0.5, 0.0, 1.0);
        const double coverage = (0.5 - 0.5 * std::cos(t * 3.14159265)) * 0.5;
        EXPECT_NEAR(red, kGround[0] + coverage * (255 - kGround[0]), 1) << x;
    }
}

}  // namespace
