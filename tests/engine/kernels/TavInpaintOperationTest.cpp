// The inpaint kernel: selected pixels sourced only from usable pixels of the region on any number
// of cores, regions without usable pixels, the price of neighbourhood cells outside the region,
// the pass ranges, the area grid and the memory reservation, and runs with nothing to fill or
// nothing left to improve.

#include "KernelTestSupport.h"

#include "engine/filters/edit/TavInpaintOperation.h"
#include "engine/storage/TavProcessRandom.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavParallel.h"

#include <set>

namespace {

using namespace kerneltest;
using Point = TavInpaintOperation::Point;
using Selection = std::function<bool(int, int)>;

// A pixel's colour, unique in regions up to 256 pixels wide.
Pixel uniqueColour(int x, int y) { return opaque(uint8_t(x), uint8_t(y), uint8_t(x * 7 + y * 13)); }

// A RAM storage as the plain-buffer apply hands them to the kernel, painted from bytes(x, y).
Storage ramStorage(StorageJar& jar, int width, int height, int format, const std::function<Pixel(int, int)>& bytes)
{
    const Storage s = jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(width, height), TavColor::clear(), format));
    s->allocRAM();
    const size_t pixelBytes = size_t(s->bytesPerPixel());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) std::memcpy(s->data8() + size_t(y) * size_t(s->bytesPerRow()) + size_t(x) * pixelBytes, bytes(x, y).data(), pixelBytes);
    return s;
}
Pixel pixelOf(const TavStorage2& s, int x, int y)
{
    Pixel p;
    std::memcpy(p.data(), s.data8() + size_t(y) * size_t(s.bytesPerRow()) + size_t(x) * 4, 4);
    return p;
}

class InpaintOperationTest : public ::testing::Test {
protected:
    InpaintOperationTest() { TavProcessRandom::seed(1234); }
    ~InpaintOperationTest() override { TavParallel::setWorkerCount(0); }

    // The kernel over a corpus painted from pixel and a one-channel mask of the selection.
    std::shared_ptr<TavInpaintOperation> kernelOver(int width, int height, const std::function<Pixel(int, int)>& pixel, const Selection& selected)
    {
        corpus = ramStorage(jar, width, height, 5, pixel);
        output = ramStorage(jar, width, height, 5, [](int, int) { return Pixel{}; });
        mask = ramStorage(jar, width, height, 1, [&selected](int x, int y) { return Pixel{uint8_t(selected(x, y) ? 200 : 0)}; });
        auto kernel = std::static_pointer_cast<TavInpaintOperation>(kernelNamed("TavInpaintOperation"));
        kernel->setInputStorage1(corpus);
        kernel->setOutputStorage(output);
        kernel->setMaskStorage(mask);
        return kernel;
    }
    bool sameBytes() const
    {
        for (int y = 0; y < corpus->height(); ++y)
            for (int x = 0; x < corpus->width(); ++x)
                if (pixelOf(*output, x, y) != pixelOf(*corpus, x, y)) return false;
        return true;
    }
    // Every pixel outside the selection as in the corpus; every selected pixel with the colour of
    // an unselected, non-transparent corpus pixel.
    void expectValidFill(const Selection& selected, const std::string& what) const
    {
        std::set<Pixel> usable;
        for (int y = 0; y < corpus->height(); ++y)
            for (int x = 0; x < corpus->width(); ++x)
                if (!selected(x, y) && pixelOf(*corpus, x, y)[3] != 0) usable.insert(pixelOf(*corpus, x, y));
        int wrong = 0;
        for (int y = 0; y < corpus->height(); ++y) {
            for (int x = 0; x < corpus->width(); ++x) {
                const Pixel after = pixelOf(*output, x, y);
                wrong += selected(x, y) ? !usable.contains(after) : after != pixelOf(*corpus, x, y);
            }
        }
        EXPECT_EQ(wrong, 0) << what;
    }

    StorageJar jar;
    Storage corpus, output, mask;
};

TEST_F(InpaintOperationTest, SelectedPixelsTakeUsablePixelsOfTheRegionOnAnyNumberOfCores)
{
    // A transparent stripe that is not selected must never serve as a source.
    const auto pixel = [](int x, int y) { return x == 5 ? Pixel{} : uniqueColour(x, y); };
    const struct {
        int cores;
        Selection selected;
        const char* what;
    } cases[] = {
        {2, [](int x, int y) { return x >= 20 && x < 36 && y >= 16 && y < 28; }, "a block on two cores"},
        {16, [](int x, int y) { return x >= 20 && x < 36 && y >= 16 && y < 28; }, "a block on sixteen cores"},
        {16, [](int x, int y) { return (x < 3 && y < 10) || (x + y) % 11 == 0; }, "a corner and diagonal lines on sixteen cores"},
    };
    for (const auto& c : cases) {
        TavParallel::setWorkerCount(c.cores);
        const auto kernel = kernelOver(60, 44, pixel, c.selected);
        kernel->process();
        expectValidFill(c.selected, c.what);
        EXPECT_GE(kernel->passesRun(), 1) << c.what;
        EXPECT_EQ(TavStorageManager::sharedInstance().reserved(), 0u) << c.what;
    }
}

TEST_F(InpaintOperationTest, ARegionWithoutUsablePixelsFillsFromItsFirstPixel)
{
    // Every pixel selected: no ring holds a usable pixel, there are no areas and no corpus
    // points, so the first candidate is (0, 0) and every later one comes from a pixel filled so.
    const auto kernel = kernelOver(24, 12, uniqueColour, [](int, int) { return true; });
    kernel->process();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(pixelOf(*output, x, y), uniqueColour(0, 0)) << x << "," << y;
}

TEST_F(InpaintOperationTest, ACandidateByTheBorderPaysForEveryNeighbourhoodCellOutsideTheRegion)
{
    // One rgb everywhere, alphas differing (never compared); the centre selected, so its
    // neighbourhood is itself and the 24 cells of the first two rings.
    const auto pixel = [](int x, int y) { return Pixel{90, 140, 30, uint8_t(40 + 10 * x + y)}; };
    const auto kernel = kernelOver(5, 5, pixel, [](int x, int y) { return x == 2 && y == 2; });
    ASSERT_TRUE(kernel->beginSynthesis());
    TavInpaintOperation::Neighborhood neighbors;
    const int count = kernel->prepareNeighborsWithPosition({2, 2}, neighbors);
    ASSERT_EQ(count, TavInpaintOperation::kMaxNeighbors);
    const struct {
        Point candidate;
        int cellsOutside;
    } cases[] = {{{2, 2}, 0}, {{1, 2}, 5}, {{0, 0}, 16}, {{4, 1}, 13}, {{0, 4}, 16}};
    for (const auto& c : cases) {
        int64_t best = std::numeric_limits<int32_t>::max();
        auto kind = TavInpaintOperation::Betterment::None;
        Point match;
        kernel->computeBestFitWithPoint(c.candidate, count, neighbors, best, kind, TavInpaintOperation::Betterment::Random, match);
        EXPECT_EQ(best, c.cellsOutside * TavInpaintOperation::kOutsideCost) << c.candidate.x << "," << c.candidate.y;
        EXPECT_EQ(match, c.candidate);
        // A tie keeps the earlier candidate.
        Point other{3, 3};
        EXPECT_EQ(kernel->computeBestFitWithPoint({int16_t(4 - c.candidate.x), int16_t(4 - c.candidate.y)}, count, neighbors, best, kind,
                                                  TavInpaintOperation::Betterment::Coherence, other),
                  false);
        EXPECT_EQ(other, (Point{3, 3}));
        EXPECT_EQ(kind, TavInpaintOperation::Betterment::Random);
    }
    kernel->endSynthesis();
}

TEST_F(InpaintOperationTest, TheRandomSearchWeighsTheFourNearestAreasByTheirLikenessToTheColour)
{
    // An 8 × 8 region has areas of one pixel, each averaging its own colour, red 3 per index.
    const auto kernel = kernelOver(8, 8, [](int x, int y) { return opaque(uint8_t(3 * (8 * y + x)), 0, 0); },
                                   [](int x, int y) { return x == 3 && y == 3; });
    ASSERT_TRUE(kernel->beginSynthesis());
    ASSERT_EQ(kernel->corpusAreaSize(), 1);
    const auto weight = [](int x, int y) {
        const double likeness = 1 - 3.0 * (8 * y + x) / 765;
        return int32_t(likeness * likeness * 1000);
    };
    // Around (3, 3): the three centres half a pixel off each way, then the earliest of the eight
    // at 2.5, (2, 1).
    EXPECT_EQ(kernel->calculateAreasWeightsForColor({0, 0, 0, 0}, {3, 3}, 0), weight(2, 2) + weight(3, 2) + weight(2, 3) + weight(2, 1));
    // At the corner: (0, 0), (1, 0), (0, 1), (1, 1).
    EXPECT_EQ(kernel->calculateAreasWeightsForColor({0, 0, 0, 0}, {0, 0}, 3), weight(0, 0) + weight(1, 0) + weight(0, 1) + weight(1, 1));
    kernel->endSynthesis();
}

TEST_F(InpaintOperationTest, PreparationSplitsThePassesGridsTheAreasAndReservesThePointArrays)
{
    // 1000 selected pixels in a 400 × 100 region.
    const auto kernel = kernelOver(400, 100, uniqueColour, [](int x, int y) { return x >= 100 && x < 150 && y >= 40 && y < 60; });
    ASSERT_TRUE(kernel->beginSynthesis());
    EXPECT_EQ(kernel->targetPointsLength(), 1000);
    EXPECT_EQ(kernel->corpusPointsLength(), 400 * 100 - 1000);
    EXPECT_EQ(TavStorageManager::sharedInstance().reserved(), uint64_t(1000 + 400 * 100) * 4);
    const std::array<TavInpaintOperation::PassRange, 6> expected{{{0, 1000}, {0, 1000}, {0, 750}, {0, 562}, {0, 421}, {0, 315}}};
    EXPECT_EQ(kernel->repetitionParams(), expected);
    // Side ⌈400 / 20⌉; the grid's 21st column and 6th row lie past the region, and the areas
    // (5, 2) and (6, 2) hold only selected pixels: they stay out, so (7, 2) follows (4, 2).
    EXPECT_EQ(kernel->corpusAreaSize(), 20);
    EXPECT_EQ(kernel->corpusAreasLength(), 20 * 5 - 2);
    EXPECT_EQ(kernel->corpusArea(2 * 20 + 4).x0, 80);
    EXPECT_EQ(kernel->corpusArea(2 * 20 + 5).x0, 140);
    EXPECT_EQ(kernel->corpusArea(2 * 20 + 5).pixelsCount, 20 * 10);
    kernel->endSynthesis();
    EXPECT_EQ(TavStorageManager::sharedInstance().reserved(), 0u);
}

TEST_F(InpaintOperationTest, NothingSelectedRunsNoPassAndNothingLeftToImproveEndsThePasses)
{
    const auto flat = [](int, int) { return opaque(120, 160, 60); };
    for (const bool withMask : {true, false}) {
        const auto kernel = kernelOver(16, 16, uniqueColour, [](int, int) { return false; });
        if (!withMask) kernel->setMaskStorage(nullptr);
        kernel->process();
        EXPECT_EQ(kernel->passesRun(), 0) << withMask;
        EXPECT_TRUE(sameBytes()) << withMask;
    }
    // In one colour the first pass finds perfect matches everywhere and the second changes none:
    // the threshold stays what the first pass left and the passes end.
    const Selection selected = [](int x, int y) { return x >= 98 && x < 102 && y >= 98 && y < 102; };
    const auto kernel = kernelOver(200, 200, flat, selected);
    kernel->process();
    EXPECT_EQ(kernel->passesRun(), 2);
    EXPECT_EQ(kernel->perfectMatchDiff(), 0);
    expectValidFill(selected, "one colour");
}

}  // namespace
