// The histogram and the automatic adjustment kernels, exact on the CPU: ranges found under a
// mask, the four stretches, what they leave alone, and the mask's halfway blend.

#include "ColorKernelTestSupport.h"

#include "engine/kernels/TavHistogram.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavStorageManager.h"

namespace {

using namespace colorkerneltest;

Storage maskOf(StorageJar& jar, int width, int height, const std::function<uint8_t(int, int)>& value)
{
    return storageOfBytes(jar, width, height, 1, [&value](int x, int y, int) { return value(x, y); });
}

// Runs the kernel once over the whole layer (and mask) into a fresh output.
std::vector<Pixel> runAuto(const char* name, const Storage& layer, const Storage& mask = nullptr)
{
    StorageJar jar;
    const Kernel kernel = kernelNamed(name);
    const Storage output = jar.keep(TavStorage2::createWithSizeColorFormat(layer->size(), TavColor::clear(), 5));
    kernel->setInputStorage1(layer);
    kernel->setInputStorage2(mask);
    kernel->setOutputStorage(output);
    kernel->process();
    const Bytes bytes(*output);
    std::vector<Pixel> pixels;
    for (int y = 0; y < layer->height(); ++y)
        for (int x = 0; x < layer->width(); ++x) pixels.push_back(bytes.at(x, y));
    return pixels;
}

std::vector<Pixel> pixelsOf(const Storage& layer)
{
    const Bytes bytes(*layer);
    std::vector<Pixel> pixels;
    for (int y = 0; y < layer->height(); ++y)
        for (int x = 0; x < layer->width(); ++x) pixels.push_back(bytes.at(x, y));
    return pixels;
}

const char* const kAutoKernels[] = {"TavAutoLightnessOperation", "TavAutoSaturationOperation", "TavAutoContrastOperation",
                                    "TavAutoLevelsOperation"};

TEST(AutoAdjustmentKernelsTest, HistogramCountsUnderTheMaskAndAnswersOccupiedRanges)
{
    StorageJar jar;
    // Red 10 over black (spread 10: no saturation), red 11 (spread 11: saturation bin 255), grey 90
    // half transparent, and a pixel the mask leaves out.
    const std::vector<Pixel> pixels = {{10, 0, 0, 255}, {11, 0, 0, 255}, {90, 90, 90, 128}, {200, 50, 40, 7}};
    const Storage layer = paintedStorage(jar, 4, 1, [&pixels](int x, int) { return pixels[size_t(x)]; });
    const Storage mask = maskOf(jar, 4, 1, [](int x, int) { return uint8_t(x == 3 ? 0 : 1); });

    const auto histogram = TavHistogram::createWithStorageAndMask(layer, mask);
    EXPECT_EQ(histogram->minMaxRGBA(), (std::array<int, 8>{10, 0, 0, 128, 90, 90, 90, 255}));
    EXPECT_EQ(histogram->minMaxS(), (std::array<int, 2>{255, 255}));
    EXPECT_EQ(histogram->minMaxV(), (std::array<int, 2>{10, 90}));
    const TavNearestSampler table(*histogram->storage());
    EXPECT_EQ(table.getAlphaIntAtXAndY(0, TavHistogram::kRowGreen), 2);
    EXPECT_EQ(table.getAlphaIntAtXAndY(255, TavHistogram::kRowSaturation), 1);
    histogram->cleanup();
    EXPECT_FALSE(histogram->storage());

    const auto none = TavHistogram::createWithStorageAndMask(layer, maskOf(jar, 4, 1, [](int, int) { return uint8_t(0); }));
    EXPECT_EQ(none->minMaxRGBA(), (std::array<int, 8>{255, 255, 255, 255, 0, 0, 0, 0}));
    EXPECT_EQ(none->minMaxV(), (std::array<int, 2>{255, 0}));
}

TEST(AutoAdjustmentKernelsTest, OneColourLayersAndFullRangesAreLeftAsTheyAre)
{
    StorageJar jar;
    for (const Pixel colour : {Pixel{120, 60, 30, 255}, Pixel{77, 77, 80, 200}, Pixel{0, 0, 0, 0}}) {
        const Storage layer = paintedStorage(jar, 7, 5, [colour](int, int) { return colour; });
        for (const char* name : kAutoKernels) EXPECT_EQ(runAuto(name, layer), pixelsOf(layer)) << name;
    }
    // Every channel spans 0 … 255 somewhere in the layer.
    const Storage full = paintedStorage(jar, 16, 16, [](int x, int y) {
        return Pixel{uint8_t(x * 17), uint8_t(255 - y * 17), uint8_t((x * 16 + y) % 256), uint8_t(255 - x)};
    });
    for (const char* name : {"TavAutoContrastOperation", "TavAutoLevelsOperation"}) EXPECT_EQ(runAuto(name, full), pixelsOf(full)) << name;
}

TEST(AutoAdjustmentKernelsTest, ContrastStretchesTheChannelsTogetherAndLevelsEachOnItsOwn)
{
    StorageJar jar;
    // Red 50–200, green 60–180, blue 40–220, in three pixels that reach the ends and one between.
    const std::vector<Pixel> pixels = {{50, 60, 40, 255}, {200, 180, 220, 255}, {125, 120, 130, 9}};
    const Storage layer = paintedStorage(jar, 3, 1, [&pixels](int x, int) { return pixels[size_t(x)]; });

    // Contrast: 40 → 0 and 220 → 255 for all three; red's range 50–200 thus goes to 14–227, green's
    // 60–180 to 28–198, and values between follow their channel's range.
    EXPECT_EQ(runAuto("TavAutoContrastOperation", layer),
              (std::vector<Pixel>{{14, 28, 0, 255}, {227, 198, 255, 255}, {121, 113, 128, 9}}));
    // Levels: each channel's own range onto 0 … 255.
    EXPECT_EQ(runAuto("TavAutoLevelsOperation", layer), (std::vector<Pixel>{{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 9}}));
}

TEST(AutoAdjustmentKernelsTest, LightnessStretchesBrightnessAndSaturationSparesNearGreys)
{
    StorageJar jar;
    // Brightness 50 … 200; hue and saturation of each pixel stay.
    const std::vector<Pixel> dim = {{50, 25, 0, 255}, {200, 50, 0, 255}, {100, 100, 100, 255}};
    const Storage dimLayer = paintedStorage(jar, 3, 1, [&dim](int x, int) { return dim[size_t(x)]; });
    EXPECT_EQ(runAuto("TavAutoLightnessOperation", dimLayer), (std::vector<Pixel>{{0, 0, 0, 255}, {255, 64, 0, 255}, {85, 85, 85, 255}}));

    // A grey layer with a few coloured pixels: saturations 0.2 (the least) and 0.5 (the most).
    const Storage greyish = paintedStorage(jar, 8, 8, [](int x, int y) {
        if (x == 1 && y == 1) return opaque(200, 160, 160);   // spread 40, saturation 0.2
        if (x == 5 && y == 2) return opaque(100, 50, 100);    // spread 50, saturation 0.5
        if (x == 6 && y == 6) return opaque(100, 95, 90);     // spread 10: near grey
        return opaque(uint8_t(100 + x), uint8_t(100 + x), uint8_t(100 + x));
    });
    const std::vector<Pixel> before = pixelsOf(greyish), after = runAuto("TavAutoSaturationOperation", greyish);
    for (size_t i = 0; i < before.size(); ++i) {
        const bool coloured = i == 1 * 8 + 1 || i == 2 * 8 + 5;
        if (!coloured) {
            EXPECT_EQ(after[i], before[i]) << i;
        }
    }
    EXPECT_EQ(after[1 * 8 + 1], (Pixel{200, 160, 160, 255}));   // the least saturated stays
    // The most saturated becomes nearly full: the range's top is its bin, 128 / 255.
    EXPECT_EQ(after[2 * 8 + 5], (Pixel{100, 1, 100, 255}));
}

TEST(AutoAdjustmentKernelsTest, AMaskSelectsTheStatisticsAndHowFarEachPixelMoves)
{
    StorageJar jar;
    // Selected (255): values 100 and 150, one of them transparent; half selected (128): 130;
    // unselected (0): 0 and 255, which would otherwise set the range.
    const std::vector<Pixel> pixels = {{100, 100, 100, 0}, {150, 150, 150, 255}, {130, 130, 130, 200}, {0, 0, 0, 255}, {255, 255, 255, 255}};
    const std::vector<uint8_t> selection = {255, 255, 128, 0, 0};
    const Storage layer = paintedStorage(jar, 5, 1, [&pixels](int x, int) { return pixels[size_t(x)]; });
    const Storage mask = maskOf(jar, 5, 1, [&selection](int x, int) { return selection[size_t(x)]; });

    // The range 100 … 150 goes to 0 … 255; 130 maps to 153, and moves 23 · 128 / 255 = 11 (truncated).
    const std::vector<Pixel> expected = {{0, 0, 0, 0}, {255, 255, 255, 255}, {141, 141, 141, 200}, {0, 0, 0, 255}, {255, 255, 255, 255}};
    for (const char* name : {"TavAutoContrastOperation", "TavAutoLevelsOperation", "TavAutoLightnessOperation"})
        EXPECT_EQ(runAuto(name, layer, mask), expected) << name;
}

TEST(AutoAdjustmentKernelsTest, TheLayerIsBroughtIntoMemoryAgainstTheBudgetAndNothingStaysReserved)
{
    StorageJar jar;
    const Storage layer = paintedStorage(jar, 64, 64, [](int x, int y) { return opaque(uint8_t(x + 60), uint8_t(y + 70), 90); });
    layer->moveToVRAM();
    ASSERT_FALSE(layer->data8());
    const uint64_t reservedBefore = TavStorageManager::sharedInstance().reserved();
    const auto out = runAuto("TavAutoLevelsOperation", layer);
    EXPECT_EQ(out.front(), (Pixel{0, 0, 90, 255}));   // blue has one value and stays
    EXPECT_EQ(out.back(), (Pixel{255, 255, 90, 255}));
    EXPECT_EQ(TavStorageManager::sharedInstance().reserved(), reservedBefore);
    EXPECT_FALSE(layer->data8());
}

}  // namespace
