// The histogram's counts against pictures whose counts are known, the same counts whatever the
// number of workers, its largest counts, and the bar pictures drawn from them.

#include "ColorKernelTestSupport.h"

#include "engine/kernels/TavHistogram.h"
#include "engine/storage/TavNearestSampler.h"
#include "platform/TavParallel.h"

#include <numeric>
#include <random>

namespace {

using namespace colorkerneltest;

using Counts = std::array<std::array<uint32_t, 256>, TavHistogram::kRowCount>;

// Reads the histogram's table back through its storage, one texel per count, with the bin as x and
// the row as y. Going through the storage rather than an accessor checks the data that the table
// really holds.
Counts countsOf(const TavHistogram& histogram)
{
    Counts counts{};
    const TavNearestSampler table(*histogram.storage());
    for (int row = 0; row < TavHistogram::kRowCount; ++row)
        for (int bin = 0; bin < 256; ++bin) counts[size_t(row)][size_t(bin)] = uint32_t(table.getAlphaIntAtXAndY(bin, row));
    return counts;
}

// A histogram of one row of pixels, the pixel of each bin repeated as often as the bin's count.
std::shared_ptr<TavHistogram> histogramOfBins(StorageJar& jar, const std::vector<std::pair<uint8_t, int>>& greyBins)
{
    // The bins {10, 4} and {20, 2} become a row of six pixels, four of grey 10 and two of grey 20.
    // As the pixels are grey, red, green and blue get identical counts. The list must hold at
    // least one pixel, or the layer would have no width.
    std::vector<Pixel> pixels;
    for (const auto& [value, count] : greyBins) pixels.insert(pixels.end(), size_t(count), Pixel{value, value, value, 255});
    const Storage layer = paintedStorage(jar, int(pixels.size()), 1, [&pixels](int x, int) { return pixels[size_t(x)]; });
    return TavHistogram::createWithStorageAndMask(layer, nullptr);
}

// The picture's pixel (red, green, blue, alpha) at (x, y).
Pixel pixelAt(const TavBitmapImage& image, int x, int y)
{
    const uchar* p = image.bitmap().constScanLine(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// How many pixels of column x, from the bottom, are drawn.
int barHeight(const TavBitmapImage& image, int x)
{
    int height = 0;
    // The count stops at the first transparent pixel from below, so anything floating above a gap
    // is not counted. A bar that fills the column returns the picture's height.
    for (int y = image.bitmap().height() - 1; y >= 0 && pixelAt(image, x, y)[3] != 0; --y) ++height;
    return height;
}

// Compares all four channels, so colour left behind under an alpha of 0 also counts as drawn.
bool isTransparent(const TavBitmapImage& image)
{
    for (int y = 0; y < image.bitmap().height(); ++y)
        for (int x = 0; x < image.bitmap().width(); ++x)
            if (pixelAt(image, x, y) != Pixel{0, 0, 0, 0}) return false;
    return true;
}

// Holds a worker count for one scope. The setting is shared by the whole process, so the
// destructor puts it back to 0 even when a failed ASSERT leaves the scope early.
class ScopedWorkerCount {
public:
    explicit ScopedWorkerCount(int count) { TavParallel::setWorkerCount(count); }
    ~ScopedWorkerCount() { TavParallel::setWorkerCount(0); }
};

}  // namespace

TEST(HistogramTest, OneGreyFillsOneBinOfEachColourRowAndNoSaturation)
{
    StorageJar jar;
    const Storage grey = paintedStorage(jar, 9, 7, [](int, int) { return Pixel{77, 77, 77, 200}; });
    const auto histogram = TavHistogram::createWithStorageAndMask(grey, nullptr);
    const Counts counts = countsOf(*histogram);
    for (const int row : {TavHistogram::kRowRed, TavHistogram::kRowGreen, TavHistogram::kRowBlue, TavHistogram::kRowValue}) {
        // 9 * 7 = 63 pixels, each counted once in full: the alpha of 200 does not weigh the colour
        // counts.
        EXPECT_EQ(counts[size_t(row)][77], 63u) << row;
        EXPECT_EQ(std::count(counts[size_t(row)].begin(), counts[size_t(row)].end(), 0u), 255) << row;
    }
    EXPECT_EQ(counts[TavHistogram::kRowAlpha][200], 63u);
    // Grey pixels leave the saturation range empty, which shows as a minimum of 255 above a
    // maximum of 0. Code that uses the pair has to expect this reversed order.
    EXPECT_EQ(histogram->minMaxS(), (std::array<int, 2>{255, 0}));
    EXPECT_EQ(histogram->maxCountRGBA(), (std::array<uint32_t, 4>{63, 63, 63, 63}));
    // The three colour rows share their largest bin, so the sum is 3 * 63 = 189.
    EXPECT_EQ(histogram->maxCountRGBSum(), 189u);

    // The master picture: one bar of full height where bin 77 lies, nothing elsewhere.
    const TavBitmapImage master = histogram->imageWithSizeTypeDark(TavSize(256, 40), TavHistogram::kPictureMaster, false, 1);
    ASSERT_EQ(master.sizeInPixels(), QSize(256, 40));
    // At a width of 256 each bin has exactly one column, so the bin number can be used as x.
    for (int x = 0; x < 256; ++x) EXPECT_EQ(barHeight(master, x), x == 77 ? 40 : 0) << x;
    EXPECT_EQ(pixelAt(master, 77, 0), (Pixel{180, 180, 180, 255}));
}

TEST(HistogramTest, CountsAreTheSameOnOneEightAndSixteenWorkers)
{
    StorageJar jar;
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint32_t> noise(1024 * 1024);
    for (uint32_t& pixel : noise) pixel = random();
    // Each random number is cut into four bytes, one per channel, so the channels differ from one
    // another and a mix-up between rows would change the counts.
    const Storage layer = paintedStorage(jar, 1024, 1024, [&noise](int x, int y) {
        const uint32_t v = noise[size_t(y) * 1024 + size_t(x)];
        return Pixel{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    });
    std::vector<Counts> results;
    for (const int workers : {1, 8, 16}) {
        // The count must stay in force while the histogram is created, so the guard lives as long
        // as the loop's body.
        const ScopedWorkerCount count(workers);
        results.push_back(countsOf(*TavHistogram::createWithStorageAndMask(layer, nullptr)));
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
    for (const int row : {TavHistogram::kRowRed, TavHistogram::kRowGreen, TavHistogram::kRowBlue, TavHistogram::kRowAlpha,
                          TavHistogram::kRowValue}) {
        const auto& bins = results[0][size_t(row)];
        // Comparing the runs alone would miss pixels lost on all of them. In these five rows each
        // pixel falls into exactly one bin, so the bins must add up to 1024 * 1024. The start
        // value of type uint64_t also sets the type the sum is kept in.
        EXPECT_EQ(std::accumulate(bins.begin(), bins.end(), uint64_t(0)), 1024u * 1024u) << row;
    }
}

TEST(HistogramTest, BarsAreTheirBinsShareOfTheLargestStretchedOnlyWhenSparse)
{
    StorageJar jar;
    struct Case {
        const char* what;
        std::vector<std::pair<uint8_t, int>> bins;
        std::vector<std::pair<int, int>> heights;  // column, bar height of 100
    };
    // The mean is taken over the bins that hold something, each as a share of the largest: (1 +
    // 0.5) / 2 = 0.75 for the first case. In the sparse case the factor is about 2.52, so a share
    // of 0.01 rises to 2.52 rows of 100 and is drawn 3 high.
    const Case cases[] = {
        // Mean share 0.75: drawn as counted.
        {"dense", {{10, 4}, {20, 2}}, {{10, 100}, {20, 50}, {30, 0}}},
        // 1 and nine bins of 0.01: mean 0.109, still above 0.1.
        {"just dense", {{0, 100}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}, {{0, 100}, {5, 1}}},
        // 1 and nineteen bins of 0.01: mean 0.0595, stretched by 0.15 / 0.0595; the largest bar
        // is clamped at full height.
        {"sparse",
         {{0, 100}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1},
          {14, 1}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}},
         {{0, 100}, {5, 3}, {19, 3}, {20, 0}}},
    };
    for (const Case& c : cases) {
        const auto histogram = histogramOfBins(jar, c.bins);
        // One column per bin and 100 rows let a bar's height be read directly as a percentage of
        // the largest count.
        const TavBitmapImage red = histogram->imageWithSizeTypeDark(TavSize(256, 100), TavHistogram::kPictureRed, false, 1);
        for (const auto& [column, height] : c.heights) EXPECT_EQ(barHeight(red, column), height) << c.what << " column " << column;
    }
}

TEST(HistogramTest, BinsSpanTheColumnsOfTheirRoundedEdges)
{
    StorageJar jar;
    struct Case {
        int width;
        uint8_t bin;
        std::vector<int> columns;
    };
    // Bin b covers the columns from round(b * width / 256) up to, but not including, round((b + 1)
    // * width / 256). Neighbouring bins share an edge, so they neither overlap nor leave a gap,
    // but in a narrow picture a bin can end up without a column.
    const Case cases[] = {
        {694, 0, {0, 1, 2}},          // 0 … round(2.71)
        {694, 255, {691, 692, 693}},  // round(691.29) … 694
        {5, 127, {2}},                // 2.48 … 2.5: the half rounds up
        {3, 128, {}},                 // 1.5 … 1.51: both round to 2, no column
    };
    for (const Case& c : cases) {
        const auto histogram = histogramOfBins(jar, {{c.bin, 1}});
        // The fractions added to the size must be cut off, not rounded: 694.9 x 10.7 gives 694 x
        // 10 pixels. Otherwise the column edges would be worked out from a different width.
        const TavBitmapImage picture = histogram->imageWithSizeTypeDark(TavSize(c.width + 0.9, 10.7), TavHistogram::kPictureBlue, false, 1);
        ASSERT_EQ(picture.sizeInPixels(), QSize(c.width, 10));
        // The only filled bin is also the largest, so its bar has full height, and a column
        // without a bar means that the bin does not cover it.
        std::vector<int> drawn;
        for (int x = 0; x < c.width; ++x)
            if (barHeight(picture, x) > 0) drawn.push_back(x);
        EXPECT_EQ(drawn, c.columns) << c.width << " bin " << int(c.bin);
    }
}

TEST(HistogramTest, EachTypeHasItsColourAndDarkIsOneGrey)
{
    StorageJar jar;
    // Alpha is 100 like the colours, so all five picture types have their single bar in column
    // 100, the alpha picture included.
    const Storage layer = paintedStorage(jar, 1, 1, [](int, int) { return Pixel{100, 100, 100, 100}; });
    const auto histogram = TavHistogram::createWithStorageAndMask(layer, nullptr);
    // Indexed by type − 1. The first and the last type share the same grey, so colour alone does
    // not tell them apart.
    const Pixel colours[] = {{180, 180, 180, 255}, {204, 50, 50, 255}, {50, 204, 50, 255}, {50, 50, 204, 255}, {180, 180, 180, 255}};
    for (int type = 1; type <= 5; ++type) {
        const TavBitmapImage light = histogram->imageWithSizeTypeDark(TavSize(256, 8), type, false, 1);
        const TavBitmapImage dark = histogram->imageWithSizeTypeDark(TavSize(256, 8), type, true, 1);
        EXPECT_EQ(pixelAt(light, 100, 7), colours[type - 1]) << type;
        EXPECT_EQ(pixelAt(dark, 100, 0), (Pixel{100, 100, 100, 255})) << type;
        // The neighbouring column stays fully transparent: dark changes the colour of the bars and
        // does not fill the background.
        EXPECT_EQ(pixelAt(dark, 99, 0), (Pixel{0, 0, 0, 0})) << type;
    }
    // The picture keeps the backing scale: its size in points is its pixels over the scale.
    EXPECT_EQ(histogram->imageWithSizeTypeDark(TavSize(694, 256), 1, false, 2).sizeInPoints(), QSizeF(347, 128));

    // Nothing to draw: a type no picture has, and a histogram that counted nothing.
    EXPECT_TRUE(isTransparent(histogram->imageWithSizeTypeDark(TavSize(64, 8), 0, false, 1)));
    // 0 and 6 lie just outside the valid types 1 … 5, one on each side.
    EXPECT_TRUE(isTransparent(histogram->imageWithSizeTypeDark(TavSize(64, 8), 6, false, 1)));
    // A one-byte mask of 0 shuts out the layer's only pixel, so the histogram exists but all its
    // counts are 0.
    const Storage nothing = storageOfBytes(jar, 1, 1, 1, [](int, int, int) { return uint8_t(0); });
    const auto empty = TavHistogram::createWithStorageAndMask(layer, nothing);
    for (int type = 1; type <= 5; ++type) {
        const TavBitmapImage picture = empty->imageWithSizeTypeDark(TavSize(64, 8), type, false, 1);
        // With nothing counted the largest count is 0, so no share can be formed from it. The
        // picture must still come back in the requested size, only empty.
        EXPECT_EQ(picture.sizeInPixels(), QSize(64, 8)) << type;
        EXPECT_TRUE(isTransparent(picture)) << type;
    }
}
