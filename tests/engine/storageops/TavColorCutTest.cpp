/*
 * Feeds TavColorCut tiny storages with known pixels and compares the returned palettes exactly.
 * The Jar in each test owns the storages and cleans them up. Expected colours are worked out by
 * hand from averages of 7-bit channels.
 */
#include "StorageOpsSupport.h"

#include "engine/storage/TavColorCut.h"

using namespace storageops;

namespace {

TavColor rgb8(int r, int g, int b) { return TavColor(r / 255.0, g / 255.0, b / 255.0, 1.0); }

TEST(TavColorCutTest, PalettesOfSmallPictures)
{
    Jar jar;
    // Alpha 0 must not hide the colour: rgb8 expects it back opaque, and only once even when five
    // colours are asked for.
    Storage single = jar.rgba(4, 4, [](int, int) { return Pixel{200, 100, 50, 0}; });
    single->markNotPlain();
    const auto cut = TavColorCut::createWithStorage(*single);
    EXPECT_EQ(cut->generatePallete(5), QList<TavColor>{rgb8(200, 100, 50)});
    EXPECT_EQ(cut->generatePallete(1), QList<TavColor>{rgb8(200, 100, 50)});
    EXPECT_TRUE(cut->generatePallete(0).isEmpty());

    Storage white = jar.rgba(1, 1, [](int, int) { return Pixel{255, 255, 255, 255}; });
    // Channels lose their lowest bit: 255 becomes 127 in 7 bits and comes back as 254.
    EXPECT_EQ(TavColorCut::createWithStorage(*white)->generatePallete(3), QList<TavColor>{rgb8(254, 254, 254)});

    Storage halves = jar.rgba(2, 2, [](int x, int) { return x ? Pixel{254, 0, 0, 255} : Pixel{0, 0, 0, 255}; });
    // In 7 bits the reds are 0 and 127; their mean 63.5 rounds up to 64, which doubles to 128.
    EXPECT_EQ(TavColorCut::createWithStorage(*halves)->generatePallete(1), QList<TavColor>{rgb8(128, 0, 0)});
}

TEST(TavColorCutTest, SplitsTheLongestChannelAtItsMiddle)
{
    Jar jar;
    // Blues 0, 20, 100, 120 (7-bit 0, 10, 50, 60): the cut at the middle, 30, keeps the first
    // colour at or above it in the lower box, so the boxes are {0, 10, 50} and {60}.
    Storage s = jar.rgba(4, 1, [](int x, int) { return Pixel{10, 10, uint8_t(std::array{0, 20, 100, 120}[size_t(x)]), 255}; });
    const auto cut = TavColorCut::createWithStorage(*s);
    EXPECT_EQ(cut->distinctColorCount(), 4);
    QList<TavColor> palette = cut->generatePallete(2);
    ASSERT_EQ(palette.size(), 2);
    // Sorting by blue keeps the test independent of the order in which the boxes come out.
    std::sort(palette.begin(), palette.end(), [](const TavColor& a, const TavColor& b) { return a.b < b.b; });
    // The lower box averages (0 + 10 + 50) / 3 = 20 in 7 bits, so its blue is 40.
    EXPECT_EQ(palette[0], rgb8(10, 10, 40));
    EXPECT_EQ(palette[1], rgb8(10, 10, 120));
}

}  // namespace
