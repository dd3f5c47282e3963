// The stylize kernels (diffuse, emboss, bump map, wind, halftone, pixelize) run through the layer
// graph as the filters run them: their identities, the reach of a diffused pixel and the seed's
// anchoring, the relief's mid grey, the wind's streaks (its CPU rows held to its GL phase over one
// random map), the halftone's paper and dot radius, the pixelize cells and their anchoring, and the
// rects and phases each kernel asks of the graph.

#include "KernelTestSupport.h"

#include "engine/gpu/TavCPURows.h"
#include "engine/storage/TavStorageLock.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

using namespace kerneltest;

using Parameters = std::vector<std::pair<const char*, QVariant>>;

Kernel stylize(const char* name, const Parameters& parameters)
{
    const Kernel k = kernelNamed(name);
    for (const auto& [key, value] : parameters) k->setParameterForName(value, QLatin1String(key));
    return k;
}

// The tile of the layer at the document origin, run through the graph at the level.
Bytes tileOf(const TavRect& layer, const std::function<Pixel(int, int)>& pixel, const Kernel& kernel, int level = 1,
             TavPoint tile = TavPoint(0, 0))
{
    KernelGraph graph(layer, pixel, kernel, level);
    const Storage out = graph.tile(tile, level);
    EXPECT_TRUE(out);
    return Bytes(*out);
}

void expectNear(const Pixel& actual, const Pixel& expected, int tolerance, const std::string& where)
{
    for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(int(actual[c]), int(expected[c]), tolerance) << where << " channel " << c;
}

// Gives the choice between rows and GL passes back to the device when a test ends.
struct RowsPreference {
    explicit RowsPreference(bool preferred) { TavOperation2::setCPURowsPreferred(preferred); }
    ~RowsPreference() { TavOperation2::setCPURowsPreferred(std::nullopt); }
};

// A picture whose every pixel names its own position: red x, green y.
Pixel positional(int x, int y) { return {uint8_t(x), uint8_t(y), 90, 255}; }

TEST(StylizeKernelTest, ParametersThatChangeNothingReturnTheInput)
{
    const TavRect layer(0, 0, 96, 80);
    const struct {
        const char* kernel;
        Parameters parameters;
    } cases[] = {
        {"TavDiffuseOperation", {{"amount", 0}, {"randomSeed", 0.42}, {"edgeMode", 2}}},
        {"TavBumpmapOperation", {{"amount", 0.0}, {"height", 6}, {"angle", 0.7}, {"edgeMode", 2}}},
        {"TavWindOperation", {{"length", 40}, {"mode", 1}, {"angle", 0.3}, {"randomSeed", 0.3}, {"edgeMode", 2}}},
        {"TavPixelizeOperation", {{"size", 1.0}, {"ratio", 0.0}, {"edgeMode", 2}}},
    };
    const auto translucent = [](int x, int y) { return Pixel{uint8_t(x * 2), uint8_t(y * 3), 77, uint8_t(60 + x)}; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kernel);
        // The wind over a uniform picture: no pixel beats the threshold.
        const bool wind = std::string(c.kernel) == "TavWindOperation";
        const auto picture = wind ? std::function<Pixel(int, int)>([](int, int) { return Pixel{90, 140, 30, 200}; }) : translucent;
        const Bytes out = tileOf(layer, picture, stylize(c.kernel, c.parameters));
        for (int y = 0; y < 80; y += 3)
            for (int x = 0; x < 96; x += 3) expectNear(out.at(x, y), picture(x, y), 1, std::to_string(x) + "," + std::to_string(y));
    }
}

// On the GL and in the CPU rows, whose noise has other bits: each takes pixels from at most the
// amount away (in document pixels at every level), as far on average as the other, and scatters
// overlapping tiles alike.
TEST(StylizeKernelTest, DiffuseTakesPixelsFromAtMostAmountAwayAndOneSeedScattersOverlappingTilesAlike)
{
    const int amount = 6;
    const Parameters diffuse{{"amount", amount}, {"randomSeed", 0.618}, {"edgeMode", 2}};
    double meanDistance[2] = {0, 0};
    for (const bool rows : {false, true}) {
        SCOPED_TRACE(rows ? "rows" : "GL");
        const RowsPreference preference(rows);
        const Bytes out = tileOf(TavRect(0, 0, 200, 200), positional, stylize("TavDiffuseOperation", diffuse));
        int moved = 0, counted = 0;
        for (int y = amount; y < 200 - amount; ++y)
            for (int x = amount; x < 200 - amount; ++x) {
                const Pixel p = out.at(x, y);
                const int dx = p[0] - x, dy = p[1] - y;
                ASSERT_LE(std::abs(dx), amount) << x << "," << y;
                ASSERT_LE(std::abs(dy), amount) << x << "," << y;
                ASSERT_LE(std::hypot(dx, dy), amount + std::sqrt(0.5)) << x << "," << y;
                moved += dx != 0 || dy != 0;
                meanDistance[rows] += std::hypot(dx, dy);
                ++counted;
            }
        EXPECT_GT(moved, 30000);
        meanDistance[rows] /= counted;
        // At level 2 (painted in its own pixels) the amount is still in document pixels: half as
        // many level pixels.
        const Bytes level2 = tileOf(TavRect(0, 0, 200, 200), positional, stylize("TavDiffuseOperation", diffuse), 2);
        for (int y = amount; y < 100 - amount; ++y)
            for (int x = amount; x < 100 - amount; ++x) {
                ASSERT_LE(std::abs(level2.at(x, y)[0] - x), amount / 2) << x << "," << y;
                ASSERT_LE(std::abs(level2.at(x, y)[1] - y), amount / 2) << x << "," << y;
            }
        // The same document pixels in a second tile of a layer placed elsewhere scatter alike.
        const auto shifted = [](int x, int y) { return positional(x + 600, y); };
        KernelGraph second(TavRect(-600, 0, 1200, 200), shifted, stylize("TavDiffuseOperation", diffuse));
        const Storage tile = second.tile(TavPoint(0, 0));
        ASSERT_TRUE(tile);
        ASSERT_EQ(tile->rectInDocumentSpace().origin.x, 0);
        const Bytes other(*tile);
        for (int y = amount; y < 194; y += 2)
            for (int x = amount; x < 194; x += 2) ASSERT_EQ(other.at(x, y), shifted(out.at(x, y)[0], out.at(x, y)[1])) << x << "," << y;
    }
    // 36 000 pixels: the means of two scatters alike differ by a few hundredths of a pixel.
    EXPECT_NEAR(meanDistance[0], meanDistance[1], 0.1);
}

TEST(StylizeKernelTest, EmbossOfAFlatAreaAndAtAmountZeroIsMidGreyWithTheInputsAlpha)
{
    const auto flat = [](int, int) { return Pixel{200, 40, 90, 170}; };
    const auto edges = [](int x, int y) { return Pixel{uint8_t(x * 5), uint8_t(y * 7), uint8_t((x * y) % 256), uint8_t(100 + x)}; };
    for (const bool color : {false, true}) {
        SCOPED_TRACE(color);
        const Parameters emboss{{"angle", 0.8}, {"height", 4}, {"amount", 1.5}, {"color", color}, {"edgeMode", 2}};
        const Bytes out = tileOf(TavRect(0, 0, 48, 48), flat, stylize("TavEmbossOperation", emboss));
        for (int y = 0; y < 48; y += 5)
            for (int x = 0; x < 48; x += 5) expectNear(out.at(x, y), {128, 128, 128, 170}, 1, std::to_string(x) + "," + std::to_string(y));
        Parameters none = emboss;
        none[2].second = 0.0;
        const Bytes zero = tileOf(TavRect(0, 0, 48, 48), edges, stylize("TavEmbossOperation", none));
        for (int y = 0; y < 48; y += 5)
            for (int x = 0; x < 48; x += 5)
                expectNear(zero.at(x, y), {128, 128, 128, edges(x, y)[3]}, 1, std::to_string(x) + "," + std::to_string(y));
    }
    // At angle 0 a step rising along x gets a light edge.
    const auto step = [](int x, int) { return x < 24 ? opaque(40, 40, 40) : opaque(220, 220, 220); };
    const Bytes relief = tileOf(TavRect(0, 0, 48, 48), step,
                                stylize("TavEmbossOperation", {{"angle", 0.0}, {"height", 4}, {"amount", 1.0}, {"edgeMode", 2}}));
    EXPECT_GT(relief.at(24, 10)[0], 220);
    EXPECT_NEAR(relief.at(10, 10)[0], 128, 1);
}

// One bright pixel on a dark ground; the wind's streak from it.
struct StreakCase {
    double angle;
    int dx, dy;   // the direction the streak runs from the bright pixel
};

TEST(StylizeKernelTest, WindStreaksRunDownwindFromABrightPixelNoLongerThanTheLengthAndFadeLinearly)
{
    const int length = 24;
    const Pixel ground = opaque(20, 20, 20);
    const double pi = std::numbers::pi;
    // The streak crosses from one tile into the next, whose walks read the map in the first one.
    const int side = 1024, tile = 512;
    for (const bool rows : {false, true})
        for (const StreakCase& c : {StreakCase{0, 0, -1}, StreakCase{pi / 2, 1, 0}, StreakCase{pi, 0, 1}, StreakCase{-pi / 2, -1, 0}}) {
            SCOPED_TRACE(std::to_string(c.angle) + (rows ? " rows" : " GL"));
            const RowsPreference preference(rows);
            const int bx = tile + (c.dx > 0 ? -7 : c.dx < 0 ? 6 : 40), by = tile + (c.dy > 0 ? -7 : c.dy < 0 ? 6 : 40);
            const auto picture = [&](int x, int y) { return x == bx && y == by ? opaque(250, 250, 250) : ground; };
            const Parameters wind{{"length", length}, {"mode", 1}, {"angle", c.angle}, {"forceNearest", true}, {"randomSeed", 0.37}, {"edgeMode", 2}};
            KernelGraph graph(TavRect(0, 0, side, side), picture, stylize("TavWindOperation", wind));
            std::vector<Bytes> tiles;
            for (const TavPoint at : {TavPoint(0, 0), TavPoint(1, 0), TavPoint(0, 1), TavPoint(1, 1)}) {
                const Storage out = graph.tile(at);
                ASSERT_TRUE(out);
                tiles.emplace_back(*out);
            }
            const auto pixel = [&](int x, int y) { return tiles[size_t(x / tile + 2 * (y / tile))].at(x % tile, y % tile); };
            std::vector<int> lift;
            for (int k = 1; k <= length + 4; ++k) lift.push_back(pixel(bx + k * c.dx, by + k * c.dy)[0] - ground[0]);
            ASSERT_GT(lift[0], 8) << "no streak";
            int last = 0;
            while (last < int(lift.size()) && lift[size_t(last)] > 0) ++last;
            EXPECT_LE(last, length);
            EXPECT_GE(last, length / 5 - 1);   // at least the shortest random fraction
            for (int k = 1; k + 1 < last; ++k) {
                EXPECT_LE(lift[size_t(k)], lift[size_t(k - 1)]) << k;
                EXPECT_NEAR(lift[size_t(k - 1)] - 2 * lift[size_t(k)] + lift[size_t(k + 1)], 0, 2) << k;   // linear
            }
            // Nothing elsewhere.
            int changed = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) changed += pixel(x, y) != ground;
            EXPECT_EQ(changed, last + 1);
        }
}

// A storage placed like another, cleared.
Storage placedLike(StorageJar& jar, const Storage& other)
{
    Storage s = jar.keep(TavStorage2::createWithSizeColorFormat(other->size(), TavColor::clear(), 5));
    s->setLevel(other->level());
    s->setRectInDocumentSpace(other->rectInDocumentSpace());
    s->setUntrimmedRectInDocumentSpace(other->untrimmedRectInDocumentSpace());
    return s;
}

// One pass of the wind's CPU rows over the whole target, from input 1 (and the gathered source
// as input 2), as the framework runs them.
Storage windRowsPass(StorageJar& jar, TavOperation2& wind, int pass, const Storage& input, const Storage& gathered = nullptr)
{
    const Storage target = placedLike(jar, input);
    wind.setInputStorage1(input);
    EXPECT_TRUE(wind.prepareCPURows());
    {
        const TavStorageLock reading(*input, TavStorageLock::Kind::Read), writing(*target, TavStorageLock::Kind::Overwrite);
        std::optional<TavStorageLock> readingGathered;
        if (gathered) readingGathered.emplace(*gathered, TavStorageLock::Kind::Read);
        const TavCPURowPass rows{pass, 2, TavCPUPixels::of(*input), TavCPUPixels::of(*target),
                                 gathered ? TavCPUPixels::of(*gathered) : TavCPUPixels{}, {0, 0, int(target->width()), int(target->height())}};
        for (int y = 0; y < rows.area.height; ++y) wind.processCPURow(rows, y);
    }
    wind.setInputStorage1(nullptr);
    return target;
}

// The random map is the one part of the wind whose bits differ between the GL and the rows (their
// sines differ): over one map, the rows streak as the GL phase 2 does, in every mode and sampling.
// Nearest reads give the same pixels; bilinear ones mix a continuous lightness, and a step whose
// lead over the nearer ones lies within rounding of the threshold may start a streak on one path
// and not on the other: a pixel in a thousand may differ there.
TEST(StylizeKernelTest, WindRowsStreakOverARandomMapAsTheGLPhaseDoes)
{
    // Light and dark dots of full alpha over a translucent ramp: streaks start, cross and fade.
    const auto picture = [](int x, int y) {
        const bool dot = (x * 7 + y * 13) % 29 == 0;
        const uint8_t v = dot ? (x % 2 ? 250 : 10) : uint8_t(60 + (x + 2 * y) % 90);
        return Pixel{v, uint8_t(v / 2 + y), uint8_t(255 - v), uint8_t(dot ? 255 : 120 + (x * y) % 136)};
    };
    const auto map = [](int x, int y) { return Pixel{uint8_t(51 + (x * 37 + y * 11) % 205), uint8_t((x * 5 + y * 23) % 230), 0, 255}; };
    const double pi = std::numbers::pi;
    const struct {
        const char* what;
        Parameters parameters;
        int level;
        bool nearest;
    } cases[] = {
        {"linear along x, nearest", {{"mode", 1}, {"angle", pi / 2}}, 1, true},
        {"linear at an angle, bilinear", {{"mode", 1}, {"angle", 0.5}}, 1, false},
        {"linear at an angle, nearest", {{"mode", 1}, {"angle", -2.0}, {"forceNearest", true}}, 1, true},
        {"linear, dark", {{"mode", 1}, {"angle", pi}, {"dark", true}}, 1, true},
        {"linear at level 2", {{"mode", 1}, {"angle", 0.9}}, 2, false},
        {"inward", {{"mode", 2}, {"windCenter", QVariant::fromValue(TavPoint(30, 40))}}, 1, false},
        {"outward, nearest", {{"mode", 3}, {"windCenter", QVariant::fromValue(TavPoint(80, 10))}, {"forceNearest", true}}, 1, true},
    };
    const int side = 96;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StorageJar jar;
        Parameters parameters{{"length", 24}, {"imageWidth", 48}, {"imageHeight", 40}, {"edgeMode", 2}};
        parameters.insert(parameters.end(), c.parameters.begin(), c.parameters.end());
        const Kernel wind = stylize("TavWindOperation", parameters);
        const Storage source = paintedStorage(jar, side, side, picture, c.level);
        const Storage streaks = paintedStorage(jar, side, side, map, c.level);
        wind->setInputStorage2(source);
        const Bytes gl(*runPhase(jar, *wind, streaks, 2));
        wind->setInputStorage2(nullptr);
        const Bytes rows(*windRowsPass(jar, *wind, 2, streaks, source));
        int off = 0, streaked = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                int most = 0, apart = 0;
                for (size_t ch = 0; ch < 4; ++ch) {
                    apart = std::max(apart, std::abs(int(gl.at(x, y)[ch]) - int(rows.at(x, y)[ch])));
                    most = std::max(most, std::abs(int(rows.at(x, y)[ch]) - int(picture(x, y)[ch])));
                }
                off += apart > 1;
                streaked += most > 8;
            }
        EXPECT_LE(off, c.nearest ? 0 : side * side / 1000);
        EXPECT_GT(streaked, side * side / 10);
    }
}

// The rows' random map: the shader's noise formula at each pixel's document position, so one seed
// gives overlapping tiles the same values; spread evenly over the factors' ranges, as the GL map.
TEST(StylizeKernelTest, WindRowsRandomMapIsAnchoredToTheDocumentAndSpreadLikeTheGLMap)
{
    StorageJar jar;
    const Kernel wind = stylize("TavWindOperation", {{"length", 40}, {"randomSeed", 0.37}});
    const auto mapOf = [&](const TavRect& placed) {
        Storage s = jar.keep(TavStorage2::createWithSizeColorFormat(placed.size, TavColor::clear(), 5));
        s->setRectInDocumentSpace(placed);
        s->setUntrimmedRectInDocumentSpace(placed);
        return s;
    };
    const Storage first = mapOf(TavRect(0, 0, 128, 128)), overlapping = mapOf(TavRect(64, 32, 128, 128));
    const Bytes a(*windRowsPass(jar, *wind, 1, first)), b(*windRowsPass(jar, *wind, 1, overlapping));
    for (int y = 32; y < 128; y += 3)
        for (int x = 64; x < 128; x += 3) ASSERT_EQ(a.at(x, y), b.at(x - 64, y - 32)) << x << "," << y;

    // Length factor 0.2 … 1 in red, opacity factor 0 … 0.9 in green, evenly: means and spreads of
    // the uniform laws, on the GL and in the rows alike.
    const auto expectEven = [](const Bytes& map, const std::string& path) {
        double sum[2] = {0, 0}, squares[2] = {0, 0};
        const double n = 128.0 * 128.0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                for (size_t ch = 0; ch < 2; ++ch) {
                    const double v = map.at(x, y)[ch] / 255.0;
                    sum[ch] += v;
                    squares[ch] += v * v;
                }
        const double low[2] = {0.2, 0.0}, high[2] = {1.0, 0.9};
        for (size_t ch = 0; ch < 2; ++ch) {
            const double mean = sum[ch] / n, spread = std::sqrt(squares[ch] / n - mean * mean);
            EXPECT_NEAR(mean, (low[ch] + high[ch]) / 2, 0.01) << path << " channel " << ch;
            EXPECT_NEAR(spread, (high[ch] - low[ch]) / std::sqrt(12.0), 0.01) << path << " channel " << ch;
        }
    };
    expectEven(a, "rows");
    expectEven(Bytes(*runPhase(jar, *wind, first, 1)), "GL");

    // Another seed, another map.
    wind->setParameterForName(0.81, QStringLiteral("randomSeed"));
    const Bytes other(*windRowsPass(jar, *wind, 1, first));
    int same = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) same += other.at(x, y) == a.at(x, y);
    EXPECT_LT(same, 128 * 128 / 50);
}

double darkness(const Bytes& out, int width, int height)
{
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) sum += 1 - out.at(x, y)[0] / 255.0;
    return sum / (width * height);
}

TEST(StylizeKernelTest, HalftonePaperDotRadiusAndTheSmallestSize)
{
    const TavRect layer(0, 0, 64, 64);
    const auto halftone = [](double size, bool color, bool transparent) {
        return stylize("TavHalftoneOperation",
                       {{"size", size}, {"angle", 0.0}, {"color", color}, {"transparent", transparent}, {"imageWidth", 64}, {"imageHeight", 64}});
    };
    const auto white = [](int, int) { return opaque(255, 255, 255); };
    for (const bool color : {false, true})
        for (const bool transparent : {false, true}) {
            SCOPED_TRACE(std::to_string(color) + " " + std::to_string(transparent));
            const Bytes out = tileOf(layer, white, halftone(10, color, transparent));
            const Pixel paper = !transparent ? Pixel{255, 255, 255, 255} : color ? Pixel{255, 255, 255, 0} : Pixel{0, 0, 0, 0};
            for (int y = 0; y < 64; y += 3)
                for (int x = 0; x < 64; x += 3) expectNear(out.at(x, y), paper, 1, std::to_string(x) + "," + std::to_string(y));
        }
    // One black cell of the screen (angle 0 about the middle: cells on multiples of the size):
    // its dot has a radius of 0.707 × size with a one-pixel rim, over the neighbouring cells too.
    const auto blackCell = [](int x, int y) { return x >= 20 && x < 30 && y >= 20 && y < 30 ? opaque(0, 0, 0) : opaque(255, 255, 255); };
    const Bytes dot = tileOf(layer, blackCell, halftone(10, false, false));
    const double rho = 10 * std::sqrt(2.0) / 2;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double delta = std::hypot(x + 0.5 - 25, y + 0.5 - 25);
            if (delta < rho - 1) {
                ASSERT_LE(dot.at(x, y)[0], 1) << x << "," << y;
            }
            if (delta > rho) {
                ASSERT_GE(dot.at(x, y)[0], 254) << x << "," << y;
            }
        }
    // Grey gives dots between nothing and merging.
    const auto grey = [](int, int) { return opaque(128, 128, 128); };
    EXPECT_NEAR(darkness(tileOf(layer, grey, halftone(10, false, false)), 64, 64), 0.3, 0.05);
    // A size under one level pixel reads as one: at level 3 a size of 1 is a quarter pixel, and a
    // black layer gives each pixel the dot of a one-pixel cell about its own centre.
    const Bytes small = tileOf(TavRect(0, 0, 64, 64), [](int, int) { return opaque(0, 0, 0); }, halftone(1, false, false), 3);
    for (int y = 0; y < 16; y += 3)
        for (int x = 0; x < 16; x += 3) EXPECT_NEAR(small.at(x, y)[0], (1 - std::sqrt(0.5)) * 255, 2) << x << "," << y;
}

TEST(StylizeKernelTest, PixelizeCellsAnchorAtTheOriginAndAverageByAlpha)
{
    const auto gradient = [](int x, int y) {
        const bool hole = x >= 40 && x < 60 && y >= 0 && y < 20;
        return hole ? Pixel{0, 0, 0, 0} : Pixel{uint8_t(x + 100), uint8_t(y * 2 + 100), 50, uint8_t(x % 2 ? 255 : 128)};
    };
    const auto pixelize = [](double size, double ratio) {
        return stylize("TavPixelizeOperation", {{"size", size}, {"ratio", ratio}, {"edgeMode", 2}});
    };
    // A layer reaching left of the origin: cells start at −20 and 0 alike.
    KernelGraph graph(TavRect(-40, 0, 120, 40), gradient, pixelize(20, 0));
    const Storage left = graph.tile(TavPoint(-1, 0));
    const Storage right = graph.tile(TavPoint(0, 0));
    ASSERT_TRUE(left && right);
    const Bytes l(*left), r(*right);
    const auto at = [&](int x, int y) { return x < 0 ? l.at(x + int(left->width()), y) : r.at(x, y); };
    const auto cellMean = [&](int x0, int y0) {
        double alpha = 0, red = 0;
        for (int y = y0; y < y0 + 20; ++y)
            for (int x = x0; x < x0 + 20; ++x) {
                alpha += gradient(x, y)[3];
                red += gradient(x, y)[0] * double(gradient(x, y)[3]);
            }
        return std::pair(red / alpha, alpha / 400);
    };
    for (const int x0 : {-40, -20, 0, 20}) {
        const auto [red, alpha] = cellMean(x0, 0);
        for (int x = x0; x < x0 + 20; x += 3)
            for (int y = 0; y < 20; y += 4) {
                EXPECT_NEAR(at(x, y)[0], red, 1) << x << "," << y;
                EXPECT_NEAR(at(x, y)[3], alpha, 1) << x << "," << y;
            }
    }
    // The transparent cell stays transparent.
    for (int x = 40; x < 60; x += 3) EXPECT_EQ(at(x, 5), (Pixel{0, 0, 0, 0})) << x;

    // Ratio −1 averages only down the columns, 1 only along the rows; a size under one level
    // pixel passes the layer through.
    const auto opaqueGradient = [](int x, int y) { return opaque(uint8_t(x * 3), uint8_t(y * 5), 9); };
    const Bytes columns = tileOf(TavRect(0, 0, 40, 40), opaqueGradient, pixelize(10, -1));
    const Bytes rows = tileOf(TavRect(0, 0, 40, 40), opaqueGradient, pixelize(10, 1));
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 40; x += 3) {
            expectNear(columns.at(x, y), opaque(uint8_t(x * 3), uint8_t((y / 10 * 10 + 4.5) * 5), 9), 1, "columns");
            expectNear(rows.at(x, y), opaque(uint8_t((x / 10 * 10 + 4.5) * 3), uint8_t(y * 5), 9), 1, "rows");
        }
    const Bytes level3 = tileOf(TavRect(0, 0, 160, 160), opaqueGradient, pixelize(3, 0), 3);
    for (int y = 0; y < 20; y += 3)
        for (int x = 0; x < 20; x += 3) expectNear(level3.at(x, y), opaqueGradient(x, y), 1, "level 3");
}

TEST(StylizeKernelTest, GrowthPhasesAndInputs)
{
    const TavRect tile(0, 0, 512, 512);
    const struct {
        const char* kernel;
        Parameters parameters;
        double growth;
        int phases;
        int edgeMode;
    } cases[] = {
        {"TavDiffuseOperation", {{"amount", 7}, {"edgeMode", 3}}, 8, 1, 3},
        {"TavEmbossOperation", {{"height", 12}, {"edgeMode", 4}}, 13, 1, 4},
        {"TavBumpmapOperation", {{"height", 1}, {"edgeMode", 1}}, 2, 1, 1},
        {"TavWindOperation", {{"length", 100}, {"edgeMode", 2}}, 100, 2, 2},
        {"TavWindOperation", {{"length", 101}}, 150, 2, 1},
        {"TavHalftoneOperation", {{"size", 12.5}, {"edgeMode", 3}}, 12.5, 1, 2},   // 13 whole pixels
        {"TavPixelizeOperation", {{"size", 20.2}, {"edgeMode", 2}}, 21, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kernel);
        const Kernel k = stylize(c.kernel, c.parameters);
        // Rounded up to whole pixels of the level: 4 document pixels at level 3.
        for (const int level : {1, 3}) {
            const double pixel = level == 1 ? 1 : 4;
            const double margin = pixel * std::ceil(c.growth / pixel);
            const TavRect grown = tile.insetBy(-margin, -margin);
            EXPECT_EQ(k->sourceRectFromRectInLevel(tile, level), grown) << level;
            EXPECT_EQ(k->processingRectFromRectInLevel(tile, level), grown) << level;
            if (level == 1) {
                EXPECT_EQ(k->destRectFromRect(tile), grown);
            }
        }
        EXPECT_EQ(k->processingPhases(), c.phases);
        EXPECT_EQ(k->edgeMode(), c.edgeMode);
        EXPECT_EQ(k->needsOriginalStorageInAllPhases(), std::string(c.kernel) == "TavWindOperation");
        EXPECT_TRUE(k->needsOutputStorageDetails());
    }
}

TEST(StylizeKernelTest, CPURowsGiveThePixelsOfTheGLPasses)
{
    const auto picture = [](int x, int y) {
        const bool hole = x >= 30 && x < 45 && y >= 10 && y < 30;
        return hole ? Pixel{0, 0, 0, 0} : Pixel{uint8_t(x * 7 + y), uint8_t(y * 5), uint8_t((x * y) % 256), uint8_t(90 + (x * 3 + y) % 160)};
    };
    const struct {
        const char* kernel;
        Parameters parameters;
    } cases[] = {
        {"TavPixelizeOperation", {{"size", 7.5}, {"ratio", 0.3}, {"edgeMode", 2}}},
        {"TavPixelizeOperation", {{"size", 12.0}, {"ratio", -0.5}, {"edgeMode", 1}}},
        {"TavHalftoneOperation", {{"size", 9.0}, {"angle", 0.4}, {"brightness", -0.1}, {"imageWidth", 140}, {"imageHeight", 90}}},
        {"TavHalftoneOperation",
         {{"size", 6.0}, {"angle", -1.0}, {"color", true}, {"transparent", true}, {"keepAlpha", true}, {"imageWidth", 140}, {"imageHeight", 90}}},
        {"TavHalftoneOperation", {{"size", 8.0}, {"lines", true}, {"transparent", true}, {"imageWidth", 140}, {"imageHeight", 90}}},
    };
    // Left of and above the origin, on whole pixels of level 2.
    const TavRect layer(-36, -20, 140, 90);
    for (const auto& c : cases)
        for (const int level : {1, 2})
            for (const TavPoint at : {TavPoint(-1, -1), TavPoint(0, 0)}) {
                SCOPED_TRACE(std::string(c.kernel) + " level " + std::to_string(level) + " tile " + std::to_string(int(at.x)));
                std::optional<Bytes> tiles[2];
                for (const bool rows : {false, true}) {
                    const RowsPreference preference(rows);
                    KernelGraph graph(layer, picture, stylize(c.kernel, c.parameters), level);
                    const Storage tile = graph.tile(at, level);
                    ASSERT_TRUE(tile);
                    tiles[rows].emplace(*tile);
                }
                // The pixels of the tile inside the layer, in level pixels.
                const double scale = level == 1 ? 1 : 2, origin = at.x * 512 * scale;
                const int first = int(std::max(0.0, std::ceil((layer.minX() - origin) / scale)));
                const int lastX = int(std::min(512.0, std::floor((layer.maxX() - origin) / scale)));
                const int firstY = int(std::max(0.0, std::ceil((layer.minY() - origin) / scale)));
                const int lastY = int(std::min(512.0, std::floor((layer.maxY() - origin) / scale)));
                int off = 0;
                for (int y = firstY; y < lastY; ++y)
                    for (int x = first; x < lastX; ++x)
                        for (size_t ch = 0; ch < 4; ++ch) off += std::abs(int(tiles[0]->at(x, y)[ch]) - int(tiles[1]->at(x, y)[ch])) > 1;
                EXPECT_EQ(off, 0);
            }
}

}  // namespace
