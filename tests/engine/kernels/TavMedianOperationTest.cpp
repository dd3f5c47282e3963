// The median kernel: its radius in level pixels, exact per-channel medians against sorting, the
// untouched margin, the same bytes whatever the number of workers, and specks removed from a
// photograph.

#include "KernelTestSupport.h"

#include "engine/filters/blur/TavMedianOperation.h"
#include "platform/TavException.h"
#include "platform/TavParallel.h"

#include <QRandomGenerator>

namespace {

using namespace kerneltest;

// Every byte of the margin a run must not write.
constexpr Pixel kUnwritten = {1, 2, 3, 4};

Kernel median(double radius)
{
    const Kernel kernel = kernelNamed("TavMedianOperation");
    kernel->setParameterForName(radius, QStringLiteral("radius"));
    return kernel;
}

// The median run once from source into an output first filled with kUnwritten.
Bytes medianOf(StorageJar& jar, const Storage& source, double radius)
{
    const Storage output = paintedStorage(jar, source->width(), source->height(), [](int, int) { return kUnwritten; }, source->level());
    const Kernel kernel = median(radius);
    kernel->setInputStorage1(source);
    kernel->setOutputStorage(output);
    kernel->process();
    return Bytes(*output);
}

// The median of each channel over the window, by sorting.
Pixel sortedMedian(const std::function<Pixel(int, int)>& pixel, int x, int y, int r)
{
    Pixel result{};
    for (size_t c = 0; c < 4; ++c) {
        std::vector<uint8_t> values;
        for (int j = y - r; j <= y + r; ++j)
            for (int i = x - r; i <= x + r; ++i) values.push_back(pixel(i, j)[c]);
        std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
        result[c] = values[values.size() / 2];
    }
    return result;
}

TEST(MedianOperationTest, TheRadiusCountsWholeLevelPixels)
{
    // A lone dot at (3, 3) and a band two pixels wide in columns 8 and 9.
    const auto pixel = [](int x, int y) {
        return (x == 3 && y == 3) || x == 8 || x == 9 ? opaque(250, 120, 30) : Pixel{};
    };
    const struct {
        double radius;
        int level;
        bool dotKept;
        bool bandKept;
    } cases[] = {
        {0.9, 1, true, true},     // r = 0: every pixel is copied
        {1.0, 1, false, true},    // the dot has 1 of 9 window values, the band 6 of 9
        {3.0, 2, false, true},    // r = floor(1.5) = 1
        {2.0, 1, false, false},   // the band has 10 of 25
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " level " << c.level);
        StorageJar jar;
        const Bytes out = medianOf(jar, paintedStorage(jar, 14, 8, pixel, c.level), c.radius);
        EXPECT_EQ(out.at(3, 3), c.dotKept ? pixel(3, 3) : Pixel{});
        EXPECT_EQ(out.at(8, 4), c.bandKept ? pixel(8, 4) : Pixel{});
        EXPECT_EQ(out.at(6, 4), Pixel{});
    }
    const TavRect tile(0, 0, 512, 512);
    EXPECT_EQ(median(2.5)->sourceRectFromRectInLevel(tile, 2), tile.insetBy(-3, -3));
    EXPECT_EQ(median(2.5)->destRectFromRect(TavRect(10, 10, 4, 4)), TavRect(7, 7, 10, 10));
}

TEST(MedianOperationTest, EachChannelTakesItsOwnMedianAndTheMarginIsNotWritten)
{
    // Around the centre, red rises along x, green falls along y and blue and alpha follow other
    // orders, so the medians of the centre's window come from four different pixels.
    const Pixel rows[5][5] = {
        {{9, 0, 0, 0}, {9, 0, 0, 0}, {9, 0, 0, 0}, {9, 0, 0, 0}, {9, 0, 0, 0}},
        {{9, 0, 0, 0}, {10, 90, 7, 255}, {20, 91, 5, 30}, {30, 92, 3, 40}, {9, 0, 0, 0}},
        {{9, 0, 0, 0}, {11, 60, 1, 20}, {21, 63, 8, 200}, {31, 62, 6, 10}, {9, 0, 0, 0}},
        {{9, 0, 0, 0}, {12, 30, 9, 0}, {22, 31, 2, 100}, {32, 32, 4, 50}, {9, 0, 0, 0}},
        {{9, 0, 0, 0}, {9, 0, 0, 0}, {9, 0, 0, 0}, {9, 0, 0, 0}, {9, 0, 0, 0}},
    };
    const auto pixel = [&rows](int x, int y) { return rows[y][x]; };
    StorageJar jar;
    const Bytes out = medianOf(jar, paintedStorage(jar, 5, 5, pixel), 1);
    // Red 21 from (2, 2), green 62 from (3, 2), blue 5 from (2, 1), alpha 40 from (3, 1).
    EXPECT_EQ(out.at(2, 2), (Pixel{21, 62, 5, 40}));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool margin = x == 0 || y == 0 || x == 4 || y == 4;
            EXPECT_EQ(out.at(x, y), margin ? kUnwritten : sortedMedian(pixel, x, y, 1)) << x << "," << y;
        }
}

// Restores the processor count when a test ends.
struct WorkerCount {
    ~WorkerCount() { TavParallel::setWorkerCount(0); }
};

TEST(MedianOperationTest, AnyNumberOfWorkersGivesTheSameBytes)
{
    const WorkerCount restore;
    const auto randomPixel = [](int x, int y) {
        QRandomGenerator generator(quint32(x * 7919 + y));
        const quint32 v = generator.generate();
        return Pixel{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    };
    for (const auto& [name, pixel] : {std::pair<const char*, std::function<Pixel(int, int)>>{"photo", photoPixel}, {"random", randomPixel}}) {
        SCOPED_TRACE(name);
        StorageJar jar;
        const Storage source = paintedStorage(jar, 83, 61, pixel);
        TavParallel::setWorkerCount(1);
        const Bytes one = medianOf(jar, source, 3);
        TavParallel::setWorkerCount(8);
        const Bytes eight = medianOf(jar, source, 3);
        EXPECT_EQ(one.all(), eight.all());
        for (const auto& [x, y] : {std::pair{3, 3}, {40, 30}, {79, 57}}) EXPECT_EQ(one.at(x, y), sortedMedian(pixel, x, y, 3));
    }
}

TEST(MedianOperationTest, SaltAndPepperSpecksLeaveAGreyPhotograph)
{
    const auto clean = [](int x, int y) {
        const uint8_t grey = uint8_t(110 + 60 * std::sin(x * 0.03) * std::cos(y * 0.02));
        return opaque(grey, grey, grey);
    };
    QRandomGenerator generator(2024);
    std::vector<Pixel> specked;
    int specks = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const bool speck = generator.bounded(100) == 0;
            specks += speck;
            specked.push_back(speck ? (generator.bounded(2) ? opaque(255, 255, 255) : opaque(0, 0, 0)) : clean(x, y));
        }
    ASSERT_GT(specks, 400);
    StorageJar jar;
    const Bytes out = medianOf(jar, paintedStorage(jar, 256, 256, [&](int x, int y) { return specked[size_t(y * 256 + x)]; }), 1);
    for (int y = 1; y < 255; ++y)
        for (int x = 1; x < 255; ++x) graphtest::expectNear(out.at(x, y), clean(x, y), std::to_string(x) + "," + std::to_string(y), 3);
}

TEST(MedianOperationTest, AWindowBeyondTheSixteenBitCountsIsRefused)
{
    StorageJar jar;
    const Storage source = paintedStorage(jar, 4, 4, [](int, int) { return opaque(1, 2, 3); });
    EXPECT_THROW(medianOf(jar, source, 128), TavException);
    EXPECT_NO_THROW(medianOf(jar, paintedStorage(jar, 4, 4, [](int, int) { return opaque(1, 2, 3); }, 2), 255));
}

}  // namespace
