/*
 * Pins down the conversion of a single pixel between numbered formats: the roles of the colour
 * argument and the mode, the rounding, and which bytes get written. Most tests call convert, which
 * runs the conversion into a fresh pre-filled buffer and returns just the destination pixel. The
 * last two call the converter directly, because they need to see the spare bytes behind the pixel
 * or to share one buffer between source and destination. The supported pairs come from
 * destinationsOf, so a new pair has to be added there as well.
 */
#include "PixelTestSupport.h"

#include "engine/storage/TavPixelTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pixeltest;

namespace {

constexpr uint8_t kSentinel = 0xA5;

// Converts one pixel into a destination pre-filled with the sentinel (with room to spare).
Bytes convert(int from, int to, const Bytes& source, float r = 0, float g = 0, float b = 0, int mode = 0,
              uint8_t fill = kSentinel)
{
    // The 8 spare bytes absorb a write past the pixel and are cut off before returning, so an
    // overrun does not show in this helper's result; the test of all pairs looks at them.
    Bytes destination(TavPixelTools::bytesPerPixel(to) + 8, fill);
    TavPixelTools::convertFromToSrcDstRGBMode(from, to, source.data(), destination.data(), r, g, b, mode);
    destination.resize(TavPixelTools::bytesPerPixel(to));
    return destination;
}

// The rule depends on the destination. In mode 1, destination 5 repeats the sample and ignores the
// colour (128 with colour 1, 0, 0 gives 128, 128, 128), while destination 6 follows it: a full
// sample with 1, 0.5, 0 gives 0x3C00, 0x3800, 0. Do not carry a change from one to the other
// unchecked.
TEST(TavPixelConversion, MonoSpreadOverTheColourArgument)
{
    EXPECT_EQ(convert(1, 5, {128}, 1, 0, 0, 1), (Bytes{128, 128, 128, 255}));
    EXPECT_EQ(convert(1, 5, {128}, 1, 0, 0, 0), (Bytes{255, 0, 0, 128}));
    EXPECT_EQ(convert(1, 5, {128}, 1, 0, 0, 2), (Bytes{255, 0, 0, 128}));  // other modes act as 0
    EXPECT_EQ(asU16(convert(1, 7, {255}, 1, 1, 1, 1)), (std::vector<uint16_t>{65535, 65535, 65535, 65535}));
    EXPECT_EQ(asU16(convert(1, 6, {255}, 1, 0.5f, 0, 1)), (std::vector<uint16_t>{0x3C00, 0x3800, 0, 0x3C00}));
    EXPECT_EQ(asU16(convert(3, 6, u16({65535}), 1, 1, 1, 0)), (std::vector<uint16_t>{0, 0, 0, 0x3C00}));
    EXPECT_EQ(convert(3, 5, u16({514}), 0.2f, 0.4f, 0.6f, 0), (Bytes{51, 102, 153, 2}));
}

// Narrowing is a whole division by 257, not a shift by 8: 256 gives 0 and 513 gives 1, where a
// shift would give 1 and 2.
TEST(TavPixelConversion, SixteenBitNarrowingDropsTheRemainder)
{
    EXPECT_EQ(convert(3, 1, u16({65535})), Bytes{255});
    EXPECT_EQ(convert(3, 1, u16({256})), Bytes{0});
    EXPECT_EQ(convert(3, 1, u16({257})), Bytes{1});
    EXPECT_EQ(convert(7, 5, u16({65535, 513, 256, 514})), (Bytes{255, 1, 0, 2}));
}

// Mode 1 takes the alpha alone. Mode 0 lays the luminance over a background of level r, and mode 2
// over white whatever r is. Opaque red gives 0.299 × 255 = 76.2, so 76.
TEST(TavPixelConversion, ColourReducedToOneComponent)
{
    struct Case {
        Bytes rgba;
        float r;
        int mode;
        uint8_t expected;
    };
    const Case cases[] = {
        {{255, 255, 255, 0}, 0, 1, 0},   {{255, 255, 255, 0}, 0, 2, 255}, {{255, 255, 255, 0}, 0, 0, 0},
        {{0, 0, 0, 255}, 0, 0, 0},       {{0, 0, 0, 255}, 0, 2, 0},       {{0, 0, 0, 255}, 0, 1, 255},
        {{255, 255, 255, 0}, 1, 0, 255},  // transparent over white level 1
        {{255, 0, 0, 255}, 0, 0, 76},     {{255, 0, 0, 255}, 0, 5, 76},   // unknown mode acts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " r " << c.r);
        EXPECT_EQ(convert(5, 1, c.rgba, c.r, 0, 0, c.mode), Bytes{c.expected});
    }
    EXPECT_EQ(convert(10, 1, {255, 0, 0}), Bytes{76});
    // The luminance is cut to 8 bits before widening: 76 × 257 = 19532, not 0.299 × 65535 = 19595.
    EXPECT_EQ(asU16(convert(10, 3, {255, 0, 0})), std::vector<uint16_t>{76 * 257});
}

// These pixels land on a half step, where the last bit of precision decides. Blue 85 with alpha
// 250 gives 0.114 × 85 = 9.69, then 9.69 × 250 / 255 = 9.5, and the result has to be 9, not 10.
TEST(TavPixelConversion, LuminanceIsRoundedToSinglePrecisionBeforeTheAlpha)
{
    for (const SinglePrecisionCase& c : kSinglePrecisionCases) {
        const Bytes rgba(std::begin(c.rgba), std::end(c.rgba));
        EXPECT_EQ(convert(5, 1, rgba, c.r, 0, 0, c.mode), Bytes{c.expected}) << int(c.rgba[2]) << " mode " << c.mode;
    }
}

TEST(TavPixelConversion, TruncatingAndRoundingRulesDifferOnHalfSteps)
{
    // 0.5 × 255 = 127.5: T8 rounds the exact half step down, R8 rounds it away from zero.
    EXPECT_EQ(convert(18, 1, f32({0.0f, 0.5f}), 0, 0, 0, 2), Bytes{127});
    // This is the same black at alpha 0.5 over white as in the line before, so both meet 127.5;
    // the source format alone selects the rounding.
    EXPECT_EQ(convert(15, 1, f32({0.0f, 0.0f, 0.0f, 0.5f}), 0, 0, 0, 2), Bytes{128});
    EXPECT_EQ(convert(2, 1, u16({0x3800})), Bytes{127});
    EXPECT_EQ(convert(17, 5, f32({0.5f}), 0.5f, 0, 1, 0), (Bytes{127, 0, 255, 127}));
}

TEST(TavPixelConversion, FloatSamplesAreLimitedToOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN counts as 1, not 0. A limit of the form v < 1 ? v : 1 does this, while v > 1 ? 1 : v
    // would let NaN through.
    EXPECT_EQ(convert(15, 5, f32({2.0f, nan, 1.0f, 7.0f})), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(convert(13, 1, f32({5.0f, 5.0f, 5.0f})), Bytes{255});
    EXPECT_EQ(asU16(convert(17, 6, f32({3.0f}))), (std::vector<uint16_t>{0, 0, 0, 0x3C00}));
}

TEST(TavPixelConversion, CMYKIsInkInvertedAndPassesThroughEightBits)
{
    EXPECT_EQ(convert(11, 5, {255, 255, 255, 255}), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(convert(11, 5, {17, 200, 90, 0}), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(convert(12, 5, {255, 0, 255, 255, 77}), (Bytes{255, 0, 255, 77}));
    EXPECT_EQ(convert(20, 5, u16({65535, 65535, 65535, 0, 514})), (Bytes{0, 0, 0, 2}));
    // A 16-bit CMYK sample is rounded to 8 bits before widening again.
    EXPECT_EQ(asU16(convert(19, 7, u16({65535 - 300, 65535, 65535, 65535}))),
              (std::vector<uint16_t>{65535 - 257, 65535, 65535, 65535}));
    EXPECT_EQ(convert(11, 1, {255, 255, 255, 255}), Bytes{255});
    EXPECT_EQ(convert(12, 1, {255, 255, 255, 0, 0}, 0, 0, 0, 2), Bytes{255});  // transparent over white
    EXPECT_EQ(convert(12, 1, {255, 255, 255, 0, 0}, 0, 0, 0, 0), Bytes{0});
}

TEST(TavPixelConversion, HalfSourcesAndDestinations)
{
    // The alpha bits arrive unchanged, including a NaN's payload and sign.
    EXPECT_EQ(asU16(convert(6, 2, u16({0x3C00, 0, 0, 0x7E12}))), std::vector<uint16_t>{0x7E12});
    EXPECT_EQ(asU16(convert(6, 2, u16({0, 0, 0, 0xFC01}))), std::vector<uint16_t>{0xFC01});
    EXPECT_EQ(asU16(convert(10, 6, {255, 0, 128})), (std::vector<uint16_t>{0x3C00, 0, 0x3804, 0x3C00}));
    EXPECT_EQ(convert(6, 5, u16({0x3C00, 0x3800, 0, 0x3C00})), (Bytes{255, 127, 0, 255}));
}

TEST(TavPixelConversion, PairsWithoutARuleWriteNothingAndOthersWriteTheWholePixel)
{
    std::mt19937 random(7);
    for (int from = -1; from <= 21; ++from) {
        const std::set<int> destinations = destinationsOf(from);
        for (int to = -1; to <= 21; ++to) {
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            Bytes source = randomPixel(from, random);
            // Sixteen bytes is the largest pixel, that of format 15, so any source format can be
            // read from this buffer.
            source.resize(16);
            const int size = TavPixelTools::bytesPerPixel(to);
            // Two different fills are needed: a written byte may happen to equal one of them, but
            // equal bytes in both buffers prove a write.
            Bytes first(size + 8, kSentinel), second(size + 8, 0x5A);
            TavPixelTools::convertFromToSrcDstRGBMode(from, to, source.data(), first.data(), 0.3f, 0.6f, 0.9f, 0);
            TavPixelTools::convertFromToSrcDstRGBMode(from, to, source.data(), second.data(), 0.3f, 0.6f, 0.9f, 0);
            for (int i = 0; i < size + 8; ++i) {
                const bool written = destinations.count(to) && i < size;
                if (written) ASSERT_EQ(first[i], second[i]) << "byte " << i << " not written";
                else ASSERT_TRUE(first[i] == kSentinel && second[i] == 0x5A) << "byte " << i << " written";
            }
        }
    }
}

TEST(TavPixelConversion, InPlaceGivesTheSameAsASeparateDestination)
{
    std::mt19937 random(11);
    for (int from = 1; from <= 20; ++from) {
        for (int to : destinationsOf(from)) {
            for (int mode = 0; mode <= 2; ++mode) {
                for (int trial = 0; trial < 20; ++trial) {
                    const Bytes source = randomPixel(from, random);
                    const Bytes expected = convert(from, to, source, 0.25f, 0.5f, 1.0f, mode);
                    Bytes shared(16, kSentinel);
                    std::copy(source.begin(), source.end(), shared.begin());
                    // With one pointer for both sides, all samples must be read before the first
                    // write: going 1 -> 5, the first output byte replaces the only source byte.
                    TavPixelTools::convertFromToSrcDstRGBMode(from, to, shared.data(), shared.data(), 0.25f, 0.5f,
                                                              1.0f, mode);
                    shared.resize(expected.size());
                    ASSERT_EQ(shared, expected) << from << " -> " << to << " mode " << mode;
                }
            }
        }
    }
}

}  // namespace
