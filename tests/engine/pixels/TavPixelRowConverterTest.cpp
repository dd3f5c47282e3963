/*
 * Checks that converting whole rows and images gives the same bytes as converting pixel by pixel.
 * The single-pixel conversion is the reference: referenceRow loops over it, kernelRow makes one
 * call for the row, and expectSameAsReference compares them over the colours and modes. Image
 * tests build padded rows together with a packed copy of the same pixels, convert the rows, strip
 * the padding with packedRows and compare with the reference for the packed copy. A rule changed
 * in only one of the two converters therefore fails here.
 */
#include "PixelTestSupport.h"

#include "engine/storage/TavPixelRowConverter.h"
#include "engine/storage/TavPixelTools.h"

#include <gtest/gtest.h>

using namespace pixeltest;

namespace {

struct Colour {
    float r, g, b;
};

// Colours of the argument: the fast loops must also leave the unusual ones bit-exact.
constexpr Colour kColours[] = {{0, 0, 0}, {1, 1, 1}, {0.3f, 0.6f, 0.9f}, {0.5f, 0.25f, 0.75f}, {1.5f, -0.2f, 2},
                               {-0.25f, 0.5f, 0.5f}};
// 7 is no known mode; the row loops must treat it as the single-pixel conversion does.
constexpr int kModes[] = {0, 1, 2, 7};

Bytes referenceRow(int from, int to, const Bytes& source, const Colour& c, int mode)
{
    const int count = int(source.size()) / TavPixelTools::bytesPerPixel(from);
    const int destStride = TavPixelTools::bytesPerPixel(to);
    // The fill must equal the one in kernelRow. For a pair without a rule both rows stay at 0x33,
    // and that is what makes them compare equal.
    Bytes destination(size_t(count) * destStride, 0x33);
    for (int i = 0; i < count; ++i)
        TavPixelTools::convertFromToSrcDstRGBMode(from, to, source.data() + i * TavPixelTools::bytesPerPixel(from),
                                                  destination.data() + i * destStride, c.r, c.g, c.b, mode);
    return destination;
}

Bytes kernelRow(int from, int to, const Bytes& source, const Colour& c, int mode)
{
    const int count = int(source.size()) / TavPixelTools::bytesPerPixel(from);
    Bytes destination(size_t(count) * TavPixelTools::bytesPerPixel(to), 0x33);
    TavPixelRowConverter::convertRow(from, to, source.data(), destination.data(), count, c.r, c.g, c.b, mode);
    return destination;
}

// A failed ASSERT leaves only this helper, so the caller goes on with its next pair.
void expectSameAsReference(int from, int to, const Bytes& source)
{
    for (const Colour& c : kColours) {
        for (int mode : kModes) {
            ASSERT_EQ(kernelRow(from, to, source, c, mode), referenceRow(from, to, source, c, mode))
                << from << " -> " << to << " mode " << mode << " colour " << c.r << " " << c.g << " " << c.b;
        }
    }
}

// Every value of each sample position in turn, the other samples random, then random pixels.
Bytes sweepAndRandomPixels(int format, int randomCount, std::mt19937& random)
{
    const int size = TavPixelTools::bytesPerComponent(format);
    const int components = TavPixelTools::componentsPerPixel(format);
    // Covers one- and two-byte samples, which is enough for the callers' formats 5, 1 and 7.
    // Format 7 yields 4 × 65536 swept pixels before the random ones.
    const int values = size == 1 ? 256 : 65536;
    Bytes pixels;
    for (int c = 0; c < components; ++c) {
        for (int v = 0; v < values; ++v) {
            Bytes pixel = randomPixel(format, random);
            if (size == 1) pixel[c] = uint8_t(v);
            else pixel[2 * c] = uint8_t(v), pixel[2 * c + 1] = uint8_t(v >> 8);
            pixels.insert(pixels.end(), pixel.begin(), pixel.end());
        }
    }
    for (int i = 0; i < randomCount; ++i) {
        const Bytes pixel = randomPixel(format, random);
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    }
    // Random pixels could miss these half-step cases, which show whether the row loop rounds the
    // luminance like the reference.
    if (format == 5)
        for (const SinglePrecisionCase& c : kSinglePrecisionCases) pixels.insert(pixels.end(), c.rgba, c.rgba + 4);
    return pixels;
}

TEST(TavPixelRowConverter, FastPairsMatchTheOnePixelConversion)
{
    std::mt19937 random(3);
    const std::pair<int, int> pairs[] = {{5, 1}, {1, 5}, {7, 5}};
    for (auto [from, to] : pairs) expectSameAsReference(from, to, sweepAndRandomPixels(from, 20000, random));
}

// The ranges go one past the formats at both ends and include pairs without a rule, which must
// leave the row untouched.
TEST(TavPixelRowConverter, EveryOtherPairMatchesTheOnePixelConversion)
{
    std::mt19937 random(5);
    for (int from = -1; from <= 21; ++from) {
        for (int to = -1; to <= 21; ++to) {
            Bytes source;
            for (int i = 0; i < 300; ++i) {
                const Bytes pixel = randomPixel(from, random);
                source.insert(source.end(), pixel.begin(), pixel.end());
            }
            expectSameAsReference(from, to, source);
        }
    }
}

// Rounds up to a multiple of four: 5 gives 8, while 4 stays 4.
constexpr int padded(int n) { return (n + 3) / 4 * 4; }

// An image in rows padded to four bytes, each pixel random, with its pixels also packed.
struct Image {
    Bytes rows, packed;
    int bytesPerRow;
};

Image randomImage(int format, int width, int height, std::mt19937& random)
{
    Image image;
    image.bytesPerRow = padded(width * TavPixelTools::bytesPerPixel(format));
    image.rows.assign(size_t(image.bytesPerRow) * height, 0x77);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Bytes pixel = randomPixel(format, random);
            std::copy(pixel.begin(), pixel.end(), image.rows.begin() + y * image.bytesPerRow + x * pixel.size());
            image.packed.insert(image.packed.end(), pixel.begin(), pixel.end());
        }
    }
    return image;
}

// Takes the first rowBytes of each row, so padding bytes do not take part in the comparison.
Bytes packedRows(const Bytes& rows, int bytesPerRow, int rowBytes, int height)
{
    Bytes packed;
    for (int y = 0; y < height; ++y)
        packed.insert(packed.end(), rows.begin() + y * bytesPerRow, rows.begin() + y * bytesPerRow + rowBytes);
    return packed;
}

// The list mixes pairs whose pixels grow, such as 1 -> 5, with pairs whose pixels shrink, such as
// 5 -> 1, since the two put opposite demands on an in-place conversion.
const std::pair<int, int> kImagePairs[] = {{1, 5}, {5, 1}, {7, 5}, {5, 7}, {1, 6}, {6, 1}, {10, 5}, {13, 6}, {3, 7}};

// As a storage changes its format: rows padded to four bytes, converted within the one buffer,
// which is large enough for the longer rows.
TEST(TavPixelRowConverter, InPlaceConversionOfAnImageIsSafe)
{
    std::mt19937 random(9);
    constexpr int kWidth = 700, kHeight = 5;  // several blocks per row, a partial last block
    for (auto [from, to] : kImagePairs) {
        for (int mode = 0; mode <= 2; ++mode) {
            SCOPED_TRACE(testing::Message() << from << " -> " << to << " mode " << mode);
            const Image image = randomImage(from, kWidth, kHeight, random);
            const int destRow = padded(kWidth * TavPixelTools::bytesPerPixel(to));
            Bytes buffer = image.rows;
            // The buffer may only grow: for 5 -> 1 the source needs 14000 bytes and the result
            // 3500, and cutting it here would lose unread pixels.
            buffer.resize(std::max(buffer.size(), size_t(destRow) * kHeight));
            // Order matters within one buffer. For 1 -> 5, output row 0 takes bytes 0 to 2799,
            // where source rows 0 to 3 lie, so it must not be written before they are read. For 5
            // -> 1, output row 4 lies in source row 1, so starting from the end would destroy
            // unread pixels instead.
            TavPixelRowConverter::convertRows(from, to, buffer.data(), image.bytesPerRow, buffer.data(), destRow,
                                              kWidth, kHeight, 0.2f, 0.4f, 0.8f, mode);
            EXPECT_EQ(packedRows(buffer, destRow, kWidth * TavPixelTools::bytesPerPixel(to), kHeight),
                      referenceRow(from, to, image.packed, {0.2f, 0.4f, 0.8f}, mode));
        }
    }
}

TEST(TavPixelRowConverter, SeparateImagesFanOutAndKeepTheRowPadding)
{
    std::mt19937 random(13);
    constexpr int kWidth = 301, kHeight = 300;  // enough pixels for the parallel path
    for (auto [from, to] : kImagePairs) {
        SCOPED_TRACE(testing::Message() << from << " -> " << to);
        const Image image = randomImage(from, kWidth, kHeight, random);
        const int rowBytes = kWidth * TavPixelTools::bytesPerPixel(to);
        // The extra 4 bytes guarantee some padding even where rowBytes is already a multiple of
        // four, as with 301 × 4 = 1204.
        const int destRow = padded(rowBytes) + 4;
        Bytes destination(size_t(destRow) * kHeight, 0xA5);
        TavPixelRowConverter::convertRows(from, to, image.rows.data(), image.bytesPerRow, destination.data(), destRow,
                                          kWidth, kHeight, 0.3f, 0.6f, 0.9f, 0);
        EXPECT_EQ(packedRows(destination, destRow, rowBytes, kHeight),
                  referenceRow(from, to, image.packed, {0.3f, 0.6f, 0.9f}, 0));
        // Writing whole blocks past the row's end would show up here, though packedRows hides it
        // above.
        for (int y = 0; y < kHeight; ++y)
            for (int i = rowBytes; i < destRow; ++i) ASSERT_EQ(destination[y * destRow + i], 0xA5) << "row " << y;
    }
}

// A count of zero or below and a height of 0 do nothing. Equal formats are no copy either: 5 -> 5
// leaves the destination at 0xA5 instead of the source's 7, so a caller wanting a copy has to make
// it.
TEST(TavPixelRowConverter, EmptyRunsAndPairsWithoutARuleTouchNothing)
{
    Bytes source(64, 7), destination(64, 0xA5);
    TavPixelRowConverter::convertRow(5, 1, source.data(), destination.data(), 0, 0, 0, 0, 0);
    TavPixelRowConverter::convertRow(5, 1, source.data(), destination.data(), -3, 0, 0, 0, 0);
    TavPixelRowConverter::convertRow(5, 5, source.data(), destination.data(), 16, 0, 0, 0, 0);
    TavPixelRowConverter::convertRow(5, 4, source.data(), destination.data(), 16, 0, 0, 0, 0);
    TavPixelRowConverter::convertRows(5, 1, source.data(), 16, destination.data(), 4, 4, 0, 0, 0, 0, 0);
    EXPECT_EQ(destination, Bytes(64, 0xA5));
}

}  // namespace
