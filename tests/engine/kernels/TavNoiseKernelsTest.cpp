// The add noise, fast denoise and patch denoise kernels: the grain and its anchoring to the
// document, the L*a*b* smoothing and its re-sharpening, the kept best matches, and the radii per
// level.

#include "KernelTestSupport.h"

#include "engine/filters/noise/TavDenoiseOperation.h"
#include "engine/filters/noise/TavFastDenoiseOperation.h"
#include "engine/storage/TavColorSpaces.h"

namespace {

using namespace kerneltest;

// A storage of level 1 whose top-left pixel lies at the document position origin, painted from
// pixel(x, y) in document pixels.
Storage placedStorage(StorageJar& jar, TavPoint origin, int width, int height, const std::function<Pixel(int, int)>& pixel)
{
    // The painter gets document coordinates, so with an origin of (-20, 10) the storage's pixel
    // (0, 0) shows pixel(-20, 10). The casts drop fractions, so origins have to be whole numbers
    // for the painting to agree with the rects set below.
    const Storage s = paintedStorage(jar, width, height, [&](int x, int y) { return pixel(x + int(origin.x), y + int(origin.y)); });
    s->setRectInDocumentSpace(TavRect(origin.x, origin.y, width, height));
    s->setUntrimmedRectInDocumentSpace(TavRect(origin.x, origin.y, width, height));
    return s;
}

// One colour with equal channels, so that any difference between red, green and blue must come
// from the noise. Alpha runs from 40 to 40 + 215 = 255 for coordinates from zero up: it varies
// from pixel to pixel without wrapping in its byte.
Pixel grey(int x, int y) { return {128, 128, 128, uint8_t(40 + (x * 5 + y * 3) % 216)}; }

// The seed's default is fixed, so kernels made by separate calls draw the same grain. The tests
// that compare two runs byte for byte rely on this.
Kernel addNoise(double amount, bool color, double seed = 0.371)
{
    const Kernel k = kernelNamed("TavAddNoiseOperation");
    k->setParameterForName(amount, "amount");
    k->setParameterForName(color, "color");
    k->setParameterForName(seed, "randomSeed");
    return k;
}

TEST(AddNoiseOperationTest, AmountSetsTheGrainAndAlphaStays)
{
    StorageJar jar;
    const Storage source = paintedStorage(jar, 256, 256, grey);
    const Bytes before(*source);
    // An amount of zero has to give back the exact bytes, without even a rounding difference.
    EXPECT_EQ(Bytes(*runDirectly(jar, *addNoise(0, true), source)).all(), before.all());

    for (const bool color : {false, true}) {
        const Bytes out(*runDirectly(jar, *addNoise(2, color), source));
        int saturated = 0, unequal = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const Pixel p = out.at(x, y);
                // Red stands for all channels here. The source is 128, about half the range, so
                // noise of more than a half either way clamps to 0 or 255.
                saturated += p[0] == 0 || p[0] == 255;
                unequal += p[0] != p[1] || p[1] != p[2];
                ASSERT_EQ(p[3], grey(x, y)[3]) << x << "," << y;
            }
        // |2u − 1| × 2 reaches past half a channel three times in four.
        EXPECT_NEAR(saturated / 65536.0, 0.75, 0.02) << color;
        // Each end is reached three times in eight, so all three channels clamp alike with a
        // chance of 2 × (3/8)³, about 0.105. Some 58,600 of the 65,536 pixels should then differ,
        // which leaves room above the bound.
        if (color) EXPECT_GT(unequal, 55000);   // all three saturate alike about one time in ten
        else EXPECT_EQ(unequal, 0);
    }
}

TEST(AddNoiseOperationTest, OneSeedGivesOneGrainAcrossOverlappingTiles)
{
    StorageJar jar;
    // The shift keeps the coordinates given to photoPixel above zero, although the left tile
    // begins at x = -20, which becomes 20.
    const auto photo = [](int x, int y) { return photoPixel(x + 40, y + 40); };
    const Bytes left(*runDirectly(jar, *addNoise(0.3, true), placedStorage(jar, TavPoint(-20, 10), 64, 48, photo)));
    const Bytes right(*runDirectly(jar, *addNoise(0.3, true), placedStorage(jar, TavPoint(20, 30), 64, 48, photo)));
    int changed = 0;
    // The loops run in document pixels over the part both tiles cover: the left one spans x -20 to
    // 43 and y 10 to 57, the right one x 20 to 83 and y 30 to 77. Each lookup subtracts its tile's
    // origin, so document (20, 30) is (40, 20) in the left tile and (0, 0) in the right.
    for (int y = 30; y < 58; ++y)
        for (int x = 20; x < 44; ++x) {
            ASSERT_EQ(left.at(x + 20, y - 10), right.at(x - 20, y - 30)) << x << "," << y;
            changed += left.at(x + 20, y - 10) != photo(x, y);
        }
    // The overlap has 24 × 28 = 672 pixels. Without this bound a kernel that adds no grain at all
    // would also pass the equality above.
    EXPECT_GT(changed, 600);
    // Placement and amount match the right tile, so the seed alone can account for a difference.
    const Bytes otherSeed(*runDirectly(jar, *addNoise(0.3, true, 0.9), placedStorage(jar, TavPoint(20, 30), 64, 48, photo)));
    EXPECT_NE(otherSeed.all(), right.all());
}

TEST(AddNoiseOperationTest, PreviewTileEqualsTheDirectApplyAtLevelOne)
{
    StorageJar jar;
    const Kernel noise = addNoise(0.5, false);
    KernelGraph graph(TavRect(0, 0, 600, 64), photoPixel, noise);
    // The second tile of the row, from x = 512.
    const Storage tile = graph.tile(TavPoint(1, 0));
    ASSERT_TRUE(tile);
    // The comparison below adds 512 to x to get from the tile to the whole layer, which holds only
    // if the tile starts there. The layer is 600 wide, so 88 columns of this tile are covered.
    ASSERT_EQ(tile->rectInDocumentSpace().origin.x, 512);
    const Bytes direct(*runDirectly(jar, *addNoise(0.5, false), graph.wholeSource(jar, 1, photoPixel)));
    const Bytes tiled(*tile);
    for (int y = 0; y < 64; y += 3)
        for (int x = 0; x < 88; x += 3) ASSERT_EQ(tiled.at(x, y), direct.at(x + 512, y)) << x << "," << y;
}

Kernel fastDenoise(int luma, int chroma, double threshold, double sharpen, bool patch)
{
    const Kernel k = kernelNamed("TavFastDenoiseOperation");
    k->setParameterForName(luma, "lumaRadius");
    k->setParameterForName(chroma, "chromaRadius");
    k->setParameterForName(threshold, "threshold");
    k->setParameterForName(sharpen, "sharpen");
    k->setParameterForName(patch, "patch");
    return k;
}

// L of the pixel's colour alone; a, b and the alpha are dropped. It lets a test compare lightness
// where the colour bytes themselves are expected to change.
double lightness(const Pixel& p)
{
    double L, a, b;
    TavRGBToLab(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, &L, &a, &b);
    return L;
}

TEST(FastDenoiseOperationTest, RadiiOfOneKeepEveryPixelUpToTheLabRoundTrip)
{
    StorageJar jar;
    const Storage source = paintedStorage(jar, 64, 64, photoPixel);
    for (const bool patch : {false, true}) {
        // The whole storage is compared, border pixels included, so the edge handling must not mix
        // in other colours either.
        const Bytes out(*runDirectly(jar, *fastDenoise(1, 1, 0.2, 0, patch), source));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                for (size_t c = 0; c < 4; ++c) ASSERT_NEAR(out.at(x, y)[c], photoPixel(x, y)[c], 1) << x << "," << y << " " << c;
    }
}

TEST(FastDenoiseOperationTest, ThresholdOneKeepsTheLightnessWhileTheColourIsSmoothed)
{
    StorageJar jar;
    const Storage source = paintedStorage(jar, 64, 64, photoPixel);
    const Kernel denoise = fastDenoise(5, 5, 1, 0, false);
    // The cast is unchecked and relies on the name given to kernelNamed creating this very class.
    EXPECT_EQ(static_cast<TavFastDenoiseOperation&>(*denoise).thresholdUniform(), 1);
    const Bytes out(*runDirectly(jar, *denoise, source));
    int colourChanged = 0;
    // A frame of 8 pixels is left out, wider than the radius of 5, which keeps the storage's
    // border out of the result.
    for (int y = 8; y < 56; ++y)
        for (int x = 8; x < 56; ++x) {
            ASSERT_NEAR(lightness(out.at(x, y)), lightness(photoPixel(x, y)), 1.0) << x << "," << y;
            colourChanged += out.at(x, y) != photoPixel(x, y);
        }
    // Of the 48 × 48 = 2304 pixels compared, this many must change, or a kernel that merely copies
    // its source would pass.
    EXPECT_GT(colourChanged, 1000);
}

TEST(FastDenoiseOperationTest, SharpenAddsASecondPhaseAndUniformAreasStayUniform)
{
    EXPECT_EQ(fastDenoise(5, 5, 0.5, 0, true)->processingPhases(), 1);
    const Kernel denoise = fastDenoise(5, 3, 0.5, 0.6, true);
    EXPECT_EQ(denoise->processingPhases(), 2);
    StorageJar jar;
    // The alpha of 200 makes the area translucent, so the check covers colour under partial alpha
    // as well as alpha itself.
    const Pixel colour{70, 140, 210, 200};
    const Bytes out(*runDirectly(jar, *denoise, paintedStorage(jar, 40, 40, [&](int, int) { return colour; })));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            for (size_t c = 0; c < 4; ++c) ASSERT_NEAR(out.at(x, y)[c], colour[c], 1) << x << "," << y;
}

TEST(FastDenoiseOperationTest, RadiiScalePerLevelAndNeverFallBelowOne)
{
    const Kernel denoise = fastDenoise(5, 0, 0.5, 0, false);
    const auto& fast = static_cast<const TavFastDenoiseOperation&>(*denoise);
    EXPECT_EQ(fast.radiusInLevel("lumaRadius", 1), 5);
    EXPECT_EQ(fast.radiusInLevel("lumaRadius", 2), 3);   // 2.5 rounds away from zero
    // 5 / 8 = 0.625 already rounds to 1, so this value does not need the floor. The chroma radius
    // of 0 below does.
    EXPECT_EQ(fast.radiusInLevel("lumaRadius", 4), 1);
    EXPECT_EQ(fast.radiusInLevel("chromaRadius", 1), 1);
    // Grown by the larger radius + 1 document pixels whatever the level.
    EXPECT_EQ(denoise->sourceRectFromRectInLevel(TavRect(0, 0, 10, 10), 3), TavRect(-6, -6, 22, 22));
}

// The rows and the GL phases over a photograph with translucent parts: lightness alone or with
// patches, colour over a smaller window, the re-sharpening phase, and a lower level. The
// smoothing agrees within one level, which the re-sharpening multiplies by up to 1 + 4 × sharpen.
TEST(FastDenoiseOperationTest, RowsGiveThePixelsOfTheGLPhasesWithinOneLevel)
{
    struct Case {
        int luma, chroma;
        double threshold, sharpen;
        bool patch;
        int level;
    };
    for (const Case c : {Case{5, 5, 0.85, 0.2, true, 1}, Case{4, 2, 0.5, 0, false, 1}, Case{2, 6, 0.3, 0.7, false, 1}, Case{6, 3, 0.7, 0, true, 2}}) {
        SCOPED_TRACE(testing::Message() << "luma " << c.luma << " chroma " << c.chroma << " sharpen " << c.sharpen << " patch " << c.patch
                                        << " level " << c.level);
        // The tolerance follows the sharpening, rounded up: 0.2 allows 2 levels, 0.7 allows 4, and
        // no sharpening allows 1.
        expectRowsDrawTheGLPixels([&] { return fastDenoise(c.luma, c.chroma, c.threshold, c.sharpen, c.patch); }, c.level,
                                  int(std::ceil(1 + 4 * c.sharpen)));
    }
}

Kernel patchDenoise(int window, int patch, double strength, double smoothing = 0, double threshold = 0.5)
{
    const Kernel k = kernelNamed("TavDenoiseOperation");
    k->setParameterForName(window, "windowRadius");
    k->setParameterForName(patch, "patchRadius");
    k->setParameterForName(strength, "strength");
    k->setParameterForName(smoothing, "smoothing");
    k->setParameterForName(threshold, "threshold");
    return k;
}

TEST(DenoiseOperationTest, UniformAreasKeepTheirColourAtEveryQuality)
{
    StorageJar jar;
    const Pixel colour{30, 160, 90, 255};
    const Storage source = paintedStorage(jar, 48, 48, [&](int, int) { return colour; });
    // Quality 1 of the preview and 10 of the apply: window 9 with 7 × 7 patches.
    for (const auto& [window, patch] : {std::pair{3, 1}, std::pair{9, 3}}) {
        const Bytes out(*runDirectly(jar, *patchDenoise(window, patch, 1, 0.5), source));
        for (int y = 0; y < 48; y += 3)
            for (int x = 0; x < 48; x += 3)
                for (size_t c = 0; c < 4; ++c) ASSERT_NEAR(out.at(x, y)[c], colour[c], 1) << window << " at " << x << "," << y;
    }
}

TEST(DenoiseOperationTest, StrengthSetsHowManyBestMatchesAreAveraged)
{
    // A white pixel on black: every black pixel whose patch misses the white one matches with
    // w = 1 − 1/9; the pixel matches itself with 1.
    StorageJar jar;
    // The window of 4 plus the patch of 1 reaches from 11 to 21 around the white pixel, well
    // inside the 33 columns and rows, so no edge handling enters the expected value.
    const Storage source = paintedStorage(jar, 33, 33, [](int x, int y) { return x == 16 && y == 16 ? opaque(255, 255, 255) : opaque(0, 0, 0); });
    // The two 3 × 3 patches differ in one pixel of nine. A black pixel whose patch does contain
    // the white one differs in two, so it matches less well and stays out while better matches
    // remain. The 9 × 9 window has 81 - 9 = 72 of the better ones, more than the 14 needed at full
    // strength.
    const double w = 1 - 1.0 / 9;
    struct Case {
        double strength;
        int kept;
    };
    for (const Case c : {Case{0, 2}, Case{1, 15}}) {
        const Bytes out(*runDirectly(jar, *patchDenoise(4, 1, c.strength), source));
        // The count includes the pixel itself, which alone brings 255 with weight 1, while the
        // other matches add only weight. Two kept give 255 / 1.889 = 135; fifteen give 255 / 13.44
        // = 19.
        const double expected = 255 / (1 + (c.kept - 1) * w);
        EXPECT_NEAR(out.at(16, 16)[0], expected, 1) << c.strength;
        EXPECT_EQ(out.at(16, 16)[3], 255);
    }
}

TEST(DenoiseOperationTest, TransparentNeighbourhoodsStayTransparent)
{
    StorageJar jar;
    // Window and patch together reach 7 pixels, so pixels near x = 20 see both halves. Alpha must
    // not leak in either direction.
    const Storage source = paintedStorage(jar, 40, 40, [](int x, int y) { return x < 20 ? Pixel{200, 10, 10, 0} : photoPixel(x, y); });
    const Bytes out(*runDirectly(jar, *patchDenoise(5, 2, 0.6, 1), source));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(out.alpha(x, y), x < 20 ? 0 : 255) << x << "," << y;
}

TEST(DenoiseOperationTest, RadiiPerLevelKeepTheirFloors)
{
    const Kernel denoise = patchDenoise(3, 1, 1);
    const auto& patch = static_cast<const TavDenoiseOperation&>(*denoise);
    EXPECT_EQ(patch.windowRadiusInLevel(1), 3);
    EXPECT_EQ(patch.windowRadiusInLevel(2), 2);
    // 3 / 4 = 0.75 would round to 1, so the window's floor is 2. The patch's floor is 1, as its
    // radius of 1 shows at the lower levels.
    EXPECT_EQ(patch.windowRadiusInLevel(3), 2);
    EXPECT_EQ(patch.patchRadiusInLevel(2), 1);
    EXPECT_EQ(patch.patchRadiusInLevel(4), 1);
    EXPECT_EQ(denoise->edgeMode(), 5);
    EXPECT_EQ(denoise->sourceRectFromRectInLevel(TavRect(0, 0, 10, 10), 2), TavRect(-9, -9, 28, 28));
}

}  // namespace

namespace {

using namespace kerneltest;

// Through the graph processor, with its margins and edge handling, a tile equals the kernel run
// directly over the whole layer away from the layer's border.
TEST(NoiseKernelGraphTest, DenoiseTilesMatchTheDirectRunInside)
{
    StorageJar jar;
    struct Case {
        const char* name;
        std::function<Kernel()> make;
    };
    // Each case holds a function rather than a kernel, so the graph and the direct run get
    // separate kernels with equal parameters.
    const std::vector<Case> cases{
        {"patch denoise", [] { return patchDenoise(4, 2, 0.7, 0.5); }},
        {"fast denoise", [] { return fastDenoise(4, 3, 0.6, 0.4, true); }},
    };
    for (const Case& c : cases) {
        KernelGraph graph(TavRect(0, 0, 600, 48), photoPixel, c.make());
        const Storage tile = graph.tile(TavPoint(1, 0));
        ASSERT_TRUE(tile) << c.name;
        const Bytes tiled(*tile);
        const Bytes direct(*runDirectly(jar, *c.make(), graph.wholeSource(jar, 1, photoPixel)));
        // Rows within 12 pixels of the layer's top and bottom are skipped, and x stops at 75,
        // document 587, short of the right border at 600. Column 0 stays in on purpose: it lies on
        // the border between the tiles, where the kernel needs pixels from the tile to the left.
        for (int y = 12; y < 36; y += 3)
            for (int x = 0; x < 76; x += 5)
                for (size_t ch = 0; ch < 4; ++ch)
                    ASSERT_NEAR(tiled.at(x, y)[ch], direct.at(x + 512, y)[ch], 1) << c.name << " " << x << "," << y;
    }
}

}  // namespace
