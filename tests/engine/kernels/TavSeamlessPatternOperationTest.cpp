// The seamless pattern kernel: where its patches go, how a patch is blended and how a candidate is
// scored and chosen, the layers too narrow for its search, and how the kept result is shown at
// every level, shifted or not.

#include "KernelTestSupport.h"

#include "engine/filters/render/TavSeamlessPatternOperation.h"
#include "engine/storage/TavProcessRandom.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace {

using namespace kerneltest;
using Seamless = std::shared_ptr<TavSeamlessPatternOperation>;
using Square = TavSeamlessPatternOperation::Square;

struct Settings {
    float overlap = 0.6f;
    float hardness = 0;
    float scatter = 1;
    int iterations = 20;
};

Seamless seamlessKernel(const Settings& settings = {})
{
    const Seamless kernel = std::dynamic_pointer_cast<TavSeamlessPatternOperation>(kernelNamed("TavSeamlessPatternOperation"));
    EXPECT_TRUE(kernel);
    kernel->setParameterForName(settings.overlap, "overlap");
    kernel->setParameterForName(settings.hardness, "hardness");
    kernel->setParameterForName(settings.scatter, "scatter");
    kernel->setParameterForName(settings.iterations, "iterations");
    return kernel;
}

// Runs the kernel into a new output of the whole source at the level, as the graph runs it for a
// tile, and answers the output.
Bytes drawLevel(StorageJar& jar, TavSeamlessPatternOperation& kernel, int level = 1)
{
    const Storage& source = kernel.plainStorage();
    const int scale = 1 << (level - 1);
    const int width = (source->width() + scale - 1) / scale, height = (source->height() + scale - 1) / scale;
    const Storage output = paintedStorage(jar, width, height, [](int, int) { return Pixel{1, 2, 3, 4}; }, level);
    kernel.setOutputStorage(output);
    kernel.process();
    kernel.setOutputStorage(nullptr);
    return Bytes(*output);
}

// A picture of places: red the column, green the row, blue a mix of both.
Pixel placePixel(int x, int y) { return opaque(uint8_t(x), uint8_t(y), uint8_t(x * 7 + y * 13)); }

TEST(SeamlessPatternKernelTest, PatchesSizedAndSpacedByOverlapAndHardness)
{
    struct Case {
        int width, height;
        float overlap, hardness, scatter;
        int patch, advance, margin, reach;
    };
    for (const Case& c : {Case{1000, 500, 0.6f, 0, 1, 45, 22, 22, 15}, Case{1000, 500, 0.6f, 1, 0, 45, 45, 22, 0},
                          Case{1000, 500, 0.6f, 0.5f, 0.5f, 45, 33, 22, 7},
                          // Below two pixels a patch keeps two.
                          Case{10, 10, 1, 0, 1, 2, 1, 1, 0}, Case{1, 40, 0.6f, 0, 1, 2, 1, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " hardness " + std::to_string(c.hardness));
        const auto layout = TavSeamlessPatternOperation::layoutForSize(c.width, c.height, {c.overlap, c.hardness, c.scatter, 100});
        EXPECT_EQ(layout.patch, c.patch);
        EXPECT_EQ(layout.advance, c.advance);
        EXPECT_EQ(layout.margin, c.margin);
        EXPECT_EQ(layout.reach, c.reach);
    }
    // The bottom-top seam of the 1000 × 500 layer: x = −22, 0, 22 … while x + 23 < 1000.
    const auto layout = TavSeamlessPatternOperation::layoutForSize(1000, 500, {0.6f, 0, 1, 100});
    const std::vector<int> across = layout.startsAlongSeam(1000);
    ASSERT_EQ(across.size(), 46u);
    EXPECT_EQ(across.front(), -22);
    EXPECT_EQ(across[1], 0);
    EXPECT_EQ(across.back(), 968);
    const std::vector<int> down = layout.startsAlongSeam(500);
    ASSERT_EQ(down.size(), 23u);
    EXPECT_EQ(down.back(), 462);
}

// Without scatter every patch lies straight across its seam, from −margin on; with hardness 1 a
// patch is copied whole, so a pixel either keeps its value or shows a patch.
TEST(SeamlessPatternKernelTest, WithoutScatterOnlyTheBandsAcrossTheSeamsChange)
{
    StorageJar jar;
    TavProcessRandom::seed(7);
    const int width = 120, height = 90;
    const Seamless kernel = seamlessKernel({1, 1, 0, 10});
    kernel->setPlainStorage(paintedStorage(jar, width, height, photoPixel));
    const Bytes out = drawLevel(jar, *kernel);
    const auto layout = TavSeamlessPatternOperation::layoutForSize(width, height, kernel->values());
    ASSERT_EQ(layout.patch, 13);
    const int inside = layout.patch - layout.margin;
    int changed = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool nearSeam = y < inside || y >= height - layout.margin || x < inside || x >= width - layout.margin;
            if (out.at(x, y) == photoPixel(x, y)) continue;
            ++changed;
            EXPECT_TRUE(nearSeam) << x << "," << y;
        }
    EXPECT_GT(changed, 0);
}

// A white patch over the fresh (transparent) target shows its weights: 1 within the inner square,
// falling linearly to 0 at the border, rounded half away from zero (0.5 × 1 gives 1, 0.5 × 5 gives 3).
TEST(SeamlessPatternKernelTest, APatchIsFeatheredTowardsItsBorder)
{
    StorageJar jar;
    const Pixel source{255, 1, 5, 255};
    const Pixel half{128, 1, 3, 128};
    const Pixel clear{0, 0, 0, 0};
    struct Probe {
        int x, y;
        Pixel expected;
    };
    struct Case {
        float hardness;
        std::vector<Probe> probes;
    };
    // The square (2, 2, 8, 8) has its centre at 6; with hardness 0 its inner half side is 2.
    const std::vector<Case> cases{
        {0, {{2, 5, clear}, {3, 5, half}, {4, 5, source}, {8, 5, source}, {9, 5, half}, {3, 3, half}, {4, 3, half}, {2, 2, clear},
             {6, 6, source}, {10, 5, clear}, {5, 1, clear}}},
        {1, {{2, 5, source}, {2, 2, source}, {9, 9, source}, {10, 5, clear}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hardness);
        const Seamless kernel = seamlessKernel({0.6f, c.hardness, 1, 10});
        kernel->setPlainStorage(paintedStorage(jar, 16, 16, [&](int, int) { return source; }));
        kernel->createTarget();
        kernel->copyPatchToTargetOutputPatch({4, 4}, {2, 2, 8, 8});
        const Bytes target(*kernel->target());
        for (const Probe& p : c.probes) EXPECT_EQ(target.at(p.x, p.y), p.expected) << p.x << "," << p.y;
    }
}

// A square across the target's corner wraps round both ways and takes each pixel from the same
// place of the source patch.
TEST(SeamlessPatternKernelTest, APatchAcrossTheCornerWrapsRound)
{
    StorageJar jar;
    const Seamless kernel = seamlessKernel({0.6f, 1, 1, 10});
    kernel->setPlainStorage(paintedStorage(jar, 16, 16, placePixel));
    kernel->createTarget();
    kernel->copyPatchToTargetOutputPatch({5, 6}, {-2, -1, 4, 4});
    const Bytes target(*kernel->target());
    EXPECT_EQ(target.at(14, 15), placePixel(5, 6));
    EXPECT_EQ(target.at(15, 0), placePixel(6, 7));
    EXPECT_EQ(target.at(1, 2), placePixel(8, 9));
    EXPECT_EQ(target.at(2, 2), Pixel{});
    EXPECT_EQ(target.at(13, 15), Pixel{});
}

// A 24 × 4 picture: red ten times the column, green forty times the row, alpha 75 in column 3.
Pixel scoredPixel(int x, int y) { return {uint8_t(10 * x), uint8_t(40 * y), 0, uint8_t(x == 3 ? 75 : 255)}; }

TEST(SeamlessPatternKernelTest, ACandidateScoresTheLargestChannelDifferenceOfEachPixel)
{
    StorageJar jar;
    const Seamless kernel = seamlessKernel();
    kernel->setPlainStorage(paintedStorage(jar, 24, 4, scoredPixel));
    struct Case {
        const char* what;
        TavSeamlessPatternOperation::Origin input;
        Square output;
        int64_t error;
    };
    for (const Case& c : {
             // Columns 23, 0, 1 of rows 3, 0, 1: the red (210, 30, 30), green (120, 40, 40) and alpha
             // (180 in the middle column) differences give 510 + 430 + 430 = 1370, 5 × 255 and more.
             Case{"across the corner", {2, 0}, {-1, -1, 3, 3}, 5},
             // Twelve pixels a row (a vector and four more): 100 each, 180 for column 3: 2 × 1280.
             Case{"a long row", {0, 0}, {10, 0, 12, 2}, 10},
             Case{"the same pixels", {5, 1}, {5, 1, 3, 3}, 0},
         }) {
        EXPECT_EQ(kernel->errorPatchWithInputAndOutput(c.input, c.output), c.error) << c.what;
    }
}

// The search draws x then y for each candidate and keeps the first with the least error.
TEST(SeamlessPatternKernelTest, TheSearchKeepsTheFirstCandidateWithTheLeastError)
{
    StorageJar jar;
    const int width = 64, height = 48, iterations = 30;
    const Seamless kernel = seamlessKernel({0.6f, 0, 1, iterations});
    kernel->setPlainStorage(paintedStorage(jar, width, height, photoPixel));
    const Square square{-2, 30, 8, 8};
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TavProcessRandom::seed(seed);
        const Square found = kernel->findBestPatch(square);
        TavProcessRandom::seed(seed);
        int64_t best = std::numeric_limits<int>::max();
        TavSeamlessPatternOperation::Origin expected;
        for (int k = 0; k < iterations; ++k) {
            const float u1 = TavProcessRandom::randomFraction(), u2 = TavProcessRandom::randomFraction();
            const TavSeamlessPatternOperation::Origin candidate{int(u1 * float(width - 1 - 8 - 8) + 4), int(u2 * float(height - 1 - 8 - 8) + 4)};
            const int64_t error = kernel->errorPatchWithInputAndOutput(candidate, square);
            if (error < best) {
                best = error;
                expected = candidate;
            }
        }
        EXPECT_EQ(found.x, expected.x);
        EXPECT_EQ(found.y, expected.y);
        EXPECT_EQ(found.width, 8);
        EXPECT_EQ(found.height, 8);
    }
}

// Layers one or two pixels wide or high: the candidates stay within the layer (the search's
// half-patch margin would put them before its first or past its last pixel) and still find the
// one place that matches, and a layer smaller than a patch is left as it is.
TEST(SeamlessPatternKernelTest, NarrowLayersAreSearchedWithinTheirPixels)
{
    StorageJar jar;
    // Alike across the narrow side, and so different along the long one that only the square's own
    // place scores 0.
    const auto stripes = [](int x, int y) { return opaque(uint8_t(5 * std::max(x, y)), uint8_t(15 * std::max(x, y)), 0); };
    struct Case {
        int width, height;
        Square square;
        TavSeamlessPatternOperation::Origin match;
    };
    for (const Case& c : {Case{1, 40, {}, {}}, Case{40, 1, {}, {}}, Case{2, 40, {-1, 17, 2, 2}, {0, 17}}, Case{40, 2, {17, -1, 2, 2}, {17, 0}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Seamless kernel = seamlessKernel({0.6f, 0, 1, TavSeamlessPatternOperation::kMostIterations});
        kernel->setPlainStorage(paintedStorage(jar, c.width, c.height, stripes));
        TavProcessRandom::seed(11);
        const Bytes out = drawLevel(jar, *kernel);
        if (c.square.width == 0) {
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) EXPECT_EQ(out.at(x, y), stripes(x, y)) << x << "," << y;
            continue;
        }
        const Square found = kernel->findBestPatch(c.square);
        EXPECT_EQ(found.x, c.match.x);
        EXPECT_EQ(found.y, c.match.y);
        for (int i = 0; i < 20; ++i) {
            const Square any = kernel->findBestPatch({-1, -1, 2, 2});
            EXPECT_TRUE(any.x >= 0 && any.y >= 0 && any.x <= c.width - 2 && any.y <= c.height - 2) << any.x << "," << any.y;
        }
    }
}

// The target is computed once: tiles after the first, the offset preview and other levels only
// sample it; a change of any value it was made with makes a new one.
TEST(SeamlessPatternKernelTest, TheResultIsKeptUntilAValueItDependsOnChanges)
{
    StorageJar jar;
    const int width = 64, height = 48;
    const Seamless kernel = seamlessKernel();
    kernel->setPlainStorage(paintedStorage(jar, width, height, photoPixel));
    const Bytes first = drawLevel(jar, *kernel);
    const Storage target = kernel->target();
    ASSERT_TRUE(target && kernel->processed());
    const Bytes result(*target);
    EXPECT_EQ(first.all(), result.all());

    kernel->setParameterForName(true, "offsetPreview");
    const Bytes shifted = drawLevel(jar, *kernel);
    EXPECT_EQ(kernel->target(), target);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 23}, std::pair{32, 24}, std::pair{63, 47}, std::pair{10, 40}})
        EXPECT_EQ(shifted.at(x, y), result.at((x + 32) % width, (y + 24) % height)) << x << "," << y;

    // Level 3: each pixel shows the target pixel at four times its coordinates, unaveraged.
    const Bytes level3 = drawLevel(jar, *kernel, 3);
    kernel->setParameterForName(false, "offsetPreview");
    const Bytes level3Plain = drawLevel(jar, *kernel, 3);
    EXPECT_EQ(kernel->target(), target);
    for (int i = 0; i < height / 4; ++i)
        for (int j = 0; j < width / 4; ++j) {
            EXPECT_EQ(level3Plain.at(j, i), result.at(4 * j, 4 * i)) << j << "," << i;
            EXPECT_EQ(level3.at(j, i), result.at((4 * j + 32) % width, (4 * i + 24) % height)) << j << "," << i;
        }

    Storage previous = target;
    for (const auto& [name, value] : {std::pair{"overlap", 0.5}, std::pair{"hardness", 0.3}, std::pair{"scatter", 0.2}, std::pair{"iterations", 30.0}}) {
        SCOPED_TRACE(name);
        kernel->setParameterForName(value, QLatin1String(name));
        drawLevel(jar, *kernel);
        EXPECT_NE(kernel->target(), previous);
        previous = kernel->target();
    }
    // A new source makes a new target too, of its size.
    kernel->setPlainStorage(paintedStorage(jar, 40, 30, photoPixel));
    drawLevel(jar, *kernel);
    EXPECT_NE(kernel->target(), previous);
    EXPECT_EQ(kernel->target()->size(), TavSize(40, 30));
}

TEST(SeamlessPatternKernelTest, WithoutAnRGBA8SourceTheInputPassesThrough)
{
    StorageJar jar;
    const Seamless kernel = seamlessKernel();
    EXPECT_EQ(kernel->processingMode(), TavOperation2::kModePassInput1);
    kernel->setPlainStorage(jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(8, 8), TavColor::clear(), 7)));
    EXPECT_EQ(kernel->processingMode(), TavOperation2::kModePassInput1);
    kernel->setPlainStorage(paintedStorage(jar, 8, 8, photoPixel));
    EXPECT_EQ(kernel->processingMode(), TavOperation2::kModeCPU);
}

}  // namespace
