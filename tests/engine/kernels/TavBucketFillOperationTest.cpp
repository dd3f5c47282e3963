// The two tolerance-fill kernels: the distance map against its formula, the contiguous fill
// against a breadth-first reference, the fill by colour, the edges, and the same bytes whatever
// the number of workers.

#include "KernelTestSupport.h"

#include "engine/kernels/TavBucketFillOperation.h"
#include "engine/kernels/TavPrepareToBucketFillOperation.h"
#include "platform/TavColor.h"
#include "platform/TavParallel.h"

#include <QRandomGenerator>

#include <array>
#include <deque>

namespace {

using namespace kerneltest;

// A one-byte-per-pixel map, row after row.
struct Map {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
    uint8_t at(int x, int y) const { return bytes[size_t(y * width + x)]; }
    uint8_t& at(int x, int y) { return bytes[size_t(y * width + x)]; }
};

Map mapOf(int width, int height, const std::function<int(int, int)>& value)
{
    Map map{width, height, std::vector<uint8_t>(size_t(width * height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) map.at(x, y) = uint8_t(value(x, y));
    return map;
}

Storage monoStorage(StorageJar& jar, const Map& map)
{
    Storage s = jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(map.width, map.height), TavColor::clear(), 1));
    EXPECT_TRUE(s->lockInRAMToWrite());
    for (int y = 0; y < map.height; ++y)
        std::memcpy(s->data8() + size_t(y) * size_t(s->bytesPerRow()), &map.bytes[size_t(y * map.width)], size_t(map.width));
    s->unlock();
    return s;
}

Map mapOfStorage(TavStorage2& s)
{
    EXPECT_TRUE(s.lockInRAMToRead());
    Map map = mapOf(s.width(), s.height(), [&s](int x, int y) { return s.data8()[size_t(y) * size_t(s.bytesPerRow()) + size_t(x)]; });
    s.unlock();
    return map;
}

struct FillResult {
    Map coverage;
    TavRect rect;
};

struct FillSettings {
    int tolerance = 0;
    int seedX = 0;
    int seedY = 0;
    bool contiguous = true;
    int edge = 1;
};

FillResult fill(const Map& distances, const FillSettings& settings, uint8_t outputStart = 0)
{
    StorageJar jar;
    const auto operation = TavOperation2::createOperation<TavBucketFillOperation>();
    operation->setParameterForName(settings.tolerance, QStringLiteral("tolerance"));
    operation->setParameterForName(settings.seedX, QStringLiteral("seedX"));
    operation->setParameterForName(settings.seedY, QStringLiteral("seedY"));
    operation->setParameterForName(settings.contiguous, QStringLiteral("contiguous"));
    operation->setParameterForName(settings.edge, QStringLiteral("edge"));
    operation->setInputStorage1(monoStorage(jar, distances));
    const Storage output = monoStorage(jar, mapOf(distances.width, distances.height, [outputStart](int, int) { return outputStart; }));
    operation->setOutputStorage(output);
    operation->process();
    return {mapOfStorage(*output), operation->filledRect()};
}

// The 4-connected region of the seed whose pixels pass, the seed always in it.
Map referenceContiguous(const Map& distances, int tolerance, int seedX, int seedY)
{
    Map filled = mapOf(distances.width, distances.height, [](int, int) { return 0; });
    std::deque<std::pair<int, int>> queue{{seedX, seedY}};
    filled.at(seedX, seedY) = 255;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= distances.width || ny >= distances.height) continue;
            if (filled.at(nx, ny) || distances.at(nx, ny) > tolerance) continue;
            filled.at(nx, ny) = 255;
            queue.emplace_back(nx, ny);
        }
    }
    return filled;
}

TavRect boundsOf(const Map& coverage)
{
    int minX = coverage.width, minY = coverage.height, maxX = -1, maxY = -1;
    for (int y = 0; y < coverage.height; ++y)
        for (int x = 0; x < coverage.width; ++x)
            if (coverage.at(x, y) == 255) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    return maxX < 0 ? TavRect::null() : TavRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

int distanceOf(const Pixel& pixel, const TavColor& seed, int format)
{
    StorageJar jar;
    Storage source;
    if (format == 5) {
        source = paintedStorage(jar, 1, 1, [&pixel](int, int) { return pixel; });
    } else {
        source = monoStorage(jar, mapOf(1, 1, [&pixel](int, int) { return pixel[0]; }));
    }
    const Storage map = monoStorage(jar, mapOf(1, 1, [](int, int) { return 99; }));
    const auto operation = TavOperation2::createOperation<TavPrepareToBucketFillOperation>();
    operation->setParameterForName(QVariant::fromValue(seed), QStringLiteral("seedColor"));
    operation->setInputStorage1(source);
    operation->setOutputStorage(map);
    operation->process();
    return mapOfStorage(*map).at(0, 0);
}

TEST(PrepareToBucketFillOperationTest, DistancesFollowTheAlphaWeightedFormula)
{
    const TavColor red(1, 0, 0, 1), clear(0.5, 0.2, 0.9, 0);
    const struct {
        Pixel pixel;
        TavColor seed;
        int format;
        int distance;
    } cases[] = {
        {{200, 10, 0, 255}, red, 5, 55},
        {{255, 0, 0, 128}, red, 5, 127},
        {{255, 0, 0, 0}, red, 5, 255},
        {{17, 240, 3, 0}, red, 5, 255},
        {{255, 0, 0, 255}, red, 5, 0},
        // floor(128 × 100 / 255) = 50 beats |128 − 255|? No: the alpha difference 127 wins.
        {{155, 0, 0, 128}, red, 5, 127},
        // Over a transparent seed every transparent pixel matches, whatever its colour bytes.
        {{0, 0, 0, 0}, clear, 5, 0},
        {{255, 255, 255, 0}, clear, 5, 0},
        {{12, 200, 77, 0}, clear, 5, 0},
        // Opaque pixels are far from a transparent seed: the alpha difference dominates.
        {{127, 51, 229, 255}, clear, 5, 255},
        // A one-channel source is an alpha: |v − As|.
        {{200, 0, 0, 0}, TavColor(0, 0, 0, 50.0 / 255.0), 1, 150},
        {{10, 0, 0, 0}, TavColor(0, 0, 0, 1), 1, 245},
    };
    for (const auto& c : cases)
        EXPECT_EQ(distanceOf(c.pixel, c.seed, c.format), c.distance)
            << int(c.pixel[0]) << "," << int(c.pixel[1]) << "," << int(c.pixel[2]) << "," << int(c.pixel[3]);
    for (uint32_t n = 0; n <= 255u * 255u; ++n) ASSERT_EQ(TavPrepareToBucketFillOperation::divideBy255(n), n / 255u) << n;
}

TEST(PrepareToBucketFillOperationTest, EveryRowIsWrittenWhateverTheWorkers)
{
    StorageJar jar;
    const auto pixel = [](int x, int y) { return Pixel{uint8_t(x * 7), uint8_t(y * 5), uint8_t(x ^ y), uint8_t((x * y) & 255)}; };
    const Storage source = paintedStorage(jar, 37, 29, pixel);
    for (const int workers : {1, 8}) {
        TavParallel::setWorkerCount(workers);
        const Storage map = monoStorage(jar, mapOf(37, 29, [](int, int) { return 7; }));
        const auto operation = TavOperation2::createOperation<TavPrepareToBucketFillOperation>();
        operation->setParameterForName(QVariant::fromValue(TavColor(0.2, 0.4, 0.6, 0.8)), QStringLiteral("seedColor"));
        operation->setInputStorage1(source);
        operation->setOutputStorage(map);
        operation->process();
        const Map distances = mapOfStorage(*map);
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 37; ++x) {
                const Pixel p = pixel(x, y);
                const int dc = std::max({std::abs(p[0] - 51), std::abs(p[1] - 102), std::abs(p[2] - 153)});
                ASSERT_EQ(distances.at(x, y), std::max(std::abs(p[3] - 204), p[3] * dc / 255)) << x << "," << y;
            }
    }
    TavParallel::setWorkerCount(0);
}

// Every fill case runs with one worker and with eight.
class BucketFillOperationTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { TavParallel::setWorkerCount(GetParam()); }
    void TearDown() override { TavParallel::setWorkerCount(0); }
};

INSTANTIATE_TEST_SUITE_P(Workers, BucketFillOperationTest, ::testing::Values(1, 8));

TEST_P(BucketFillOperationTest, ToleranceZeroTakesTheFourConnectedExactMatches)
{
    // A plus of zeros at (3, 3), a diagonal zero at (5, 5) and an unconnected zero at (0, 6).
    const Map distances = mapOf(7, 7, [](int x, int y) {
        const bool plus = (x == 3 && y >= 2 && y <= 4) || (y == 3 && x >= 2 && x <= 4);
        return plus || (x == 5 && y == 5) || (x == 0 && y == 6) ? 0 : 1;
    });
    const FillResult result = fill(distances, {0, 3, 3, true, 1});
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool plus = (x == 3 && y >= 2 && y <= 4) || (y == 3 && x >= 2 && x <= 4);
            EXPECT_EQ(result.coverage.at(x, y), plus ? 255 : 0) << x << "," << y;
        }
    EXPECT_EQ(result.rect, TavRect(2, 2, 3, 3));
}

TEST_P(BucketFillOperationTest, ContiguousFillMatchesABreadthFirstReference)
{
    QRandomGenerator random(85);
    for (int round = 0; round < 40; ++round) {
        const int width = 1 + int(random.bounded(60)), height = 1 + int(random.bounded(40));
        // Blobs of similar distance with noise, so that regions wind and touch.
        const int cx = int(random.bounded(width)), cy = int(random.bounded(height));
        const Map distances = mapOf(width, height, [&](int x, int y) {
            const double wave = 100 + 80 * std::sin(x * 0.7 + round) * std::cos(y * 0.9 - round);
            return std::clamp(int(wave) + int(random.bounded(30)) - 15 + ((x - cx) * (x - cx) + (y - cy) * (y - cy)) % 7, 0, 255);
        });
        const FillSettings settings{int(random.bounded(256)), int(random.bounded(width)), int(random.bounded(height)), true, 1};
        const FillResult result = fill(distances, settings);
        const Map expected = referenceContiguous(distances, settings.tolerance, settings.seedX, settings.seedY);
        ASSERT_EQ(result.coverage.bytes, expected.bytes) << "round " << round;
        ASSERT_EQ(result.rect, boundsOf(expected)) << "round " << round;
    }
}

TEST_P(BucketFillOperationTest, AWindingCombIsFilledWhole)
{
    // 1-pixel vertical corridors joined alternately at the top and at the bottom: a region that
    // turns up and down more often than the map has rows.
    for (const auto& [width, height] : {std::pair{64, 8}, {257, 5}}) {
        const Map distances = mapOf(width, height, [height = height](int x, int y) {
            if (x % 2 == 0) return 0;
            const bool joinTop = (x / 2) % 2 == 0;
            return (joinTop && y == 0) || (!joinTop && y == height - 1) ? 0 : 200;
        });
        const FillResult result = fill(distances, {10, 0, height - 1, true, 1});
        EXPECT_EQ(result.coverage.bytes, referenceContiguous(distances, 10, 0, height - 1).bytes) << width;
        EXPECT_EQ(result.coverage.at(width - 1 - (width - 1) % 2, height / 2), 255) << width;
        EXPECT_EQ(result.rect, TavRect(0, 0, width, height)) << width;
    }
}

TEST_P(BucketFillOperationTest, SeedsBordersAndWholeMaps)
{
    const Map distances = mapOf(9, 6, [](int x, int y) { return x < 3 ? 5 : (x > 6 ? 5 : 200 - y); });
    // The seed is filled even when its own distance exceeds the tolerance; its passing
    // neighbours follow, and the fill reaches the border pixels.
    const FillResult seeded = fill(distances, {10, 4, 2, true, 1});
    EXPECT_EQ(seeded.coverage.at(4, 2), 255);
    EXPECT_EQ(seeded.coverage.at(3, 2), 0);
    EXPECT_EQ(seeded.rect, TavRect(4, 2, 1, 1));
    const FillResult border = fill(distances, {10, 1, 1, true, 1});
    EXPECT_EQ(border.rect, TavRect(0, 0, 3, 6));
    EXPECT_EQ(border.coverage.at(0, 0), 255);
    EXPECT_EQ(border.coverage.at(0, 5), 255);
    // The fill by colour also takes the regions the seed does not reach.
    const FillResult byColor = fill(distances, {10, 1, 1, false, 1});
    EXPECT_EQ(byColor.rect, TavRect(0, 0, 9, 6));
    EXPECT_EQ(byColor.coverage.at(8, 5), 255);
    EXPECT_EQ(byColor.coverage.at(5, 3), 0);
    // Tolerance 255 fills everything, in both fills.
    for (const bool contiguous : {true, false}) {
        const FillResult all = fill(distances, {255, 5, 5, contiguous, 1});
        EXPECT_TRUE(std::all_of(all.coverage.bytes.begin(), all.coverage.bytes.end(), [](uint8_t v) { return v == 255; }));
        EXPECT_EQ(all.rect, TavRect(0, 0, 9, 6));
    }
    // A fill of nothing gives the null rectangle.
    const FillResult none = fill(mapOf(5, 5, [](int, int) { return 100; }), {99, 0, 0, false, 2});
    EXPECT_TRUE(none.rect.isNull());
    EXPECT_TRUE(std::all_of(none.coverage.bytes.begin(), none.coverage.bytes.end(), [](uint8_t v) { return v == 0; }));
    // A seed outside the maps fills nothing and writes nothing.
    for (const auto& [x, y] : {std::pair{-1, 0}, {9, 0}, {0, 6}, {0, -3}}) {
        const FillResult outside = fill(distances, {255, x, y, true, 1}, 7);
        EXPECT_TRUE(outside.rect.isNull());
        EXPECT_EQ(outside.coverage.at(0, 0), 7);
    }
}

TEST_P(BucketFillOperationTest, AntialiasedEdgeFadesWithTheDistance)
{
    const int tolerance = 40;
    // A filled square in the middle of the map; its ring holds T + 1 on the left, 255 on the
    // right, and a diagonal corner pixel at 100.
    const Map distances = mapOf(8, 8, [](int x, int y) {
        if (x >= 2 && x <= 5 && y >= 2 && y <= 5) return 0;
        if (x == 1 && y == 3) return 41;
        if (x == 6) return 255;
        if (x == 1 && y == 1) return 100;
        return 230;
    });
    const FillResult result = fill(distances, {tolerance, 3, 3, true, 2});
    EXPECT_EQ(result.coverage.at(1, 3), 254);
    EXPECT_EQ(result.coverage.at(6, 4), tolerance);
    EXPECT_EQ(result.coverage.at(1, 1), 255 - 100 + tolerance);
    EXPECT_EQ(result.coverage.at(1, 2), 255 - 230 + tolerance);
    EXPECT_EQ(result.coverage.at(0, 3), 0);
    EXPECT_EQ(result.coverage.at(7, 4), 0);
    EXPECT_EQ(result.rect, TavRect(1, 1, 6, 6));
    // Hard and smart edges leave only 0 and 255.
    QRandomGenerator random(7);
    const Map noisy = mapOf(40, 30, [&random](int x, int y) { return int(random.bounded(20)) + (x * y) % 200; });
    for (const int edge : {1, 3, 4}) {
        const FillResult hard = fill(noisy, {60, 0, 0, true, edge});
        EXPECT_TRUE(std::all_of(hard.coverage.bytes.begin(), hard.coverage.bytes.end(), [](uint8_t v) { return v == 0 || v == 255; }))
            << edge;
    }
}

TEST_P(BucketFillOperationTest, SmartEdgeClimbsRisingBordersButNotOntoTheLastPixel)
{
    // A rising ramp to the right border: the growth stops one pixel short of it.
    const FillResult ramp = fill(mapOf(8, 1, [](int x, int) { return x * 10; }), {0, 0, 0, true, 3});
    EXPECT_EQ(ramp.coverage.bytes, (std::vector<uint8_t>{255, 255, 255, 255, 255, 255, 255, 0}));
    EXPECT_EQ(ramp.rect, TavRect(0, 0, 7, 1));
    // The growth takes the pixels up to the last rise, not a plateau after it.
    const FillResult plateau = fill(mapOf(9, 1, [](int x, int) { return std::array{0, 10, 20, 20, 30, 30, 5, 0, 0}[size_t(x)]; }),
                                    {0, 0, 0, true, 3});
    EXPECT_EQ(plateau.coverage.bytes, (std::vector<uint8_t>{255, 255, 255, 255, 255, 0, 0, 0, 0}));

    // A staircase of rising distances, two pixels right then two down per step: each iteration
    // climbs one step, so eight of its twelve steps are filled.
    Map stairs = mapOf(30, 30, [](int, int) { return 255; });
    int x = 0, y = 0, value = 0;
    stairs.at(0, 0) = 0;
    std::vector<std::pair<int, int>> path;
    for (int step = 0; step < 12; ++step)
        for (const auto& [dx, dy] : {std::pair{1, 0}, {1, 0}, {0, 1}, {0, 1}}) {
            x += dx, y += dy;
            stairs.at(x, y) = uint8_t(++value * 4);
            path.emplace_back(x, y);
        }
    const FillResult grown = fill(stairs, {0, 0, 0, true, 3});
    for (size_t i = 0; i < path.size(); ++i)
        EXPECT_EQ(grown.coverage.at(path[i].first, path[i].second), i < 32 ? 255 : 0) << i;
    EXPECT_EQ(grown.rect, TavRect(0, 0, 17, 17));
}

}  // namespace
