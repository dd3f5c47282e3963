/*
 * Checks the BMP codec in both directions for its two forms, 8-bit grey with a palette and 32-bit
 * colour with channel masks. Headers are compared field by field at fixed offsets, round trips
 * must return the same pixels, and damaged copies of one good file must be refused with an error.
 * Fields are read in the machine's byte order, so the expected values assume a little-endian one.
 */
#include "InterchangeFixtures.h"

#include "engine/storage/TavStorageBitmapCodec.h"

#include <gtest/gtest.h>

using namespace interchange;
using Codec = TavStorageBitmapCodec;

TEST(BitmapCodec, HeaderFieldsOfBothWrittenForms)
{
    auto mono = storageWithPixels(3, 2, 1, pattern(6));
    const QByteArray m = Codec::BMPData(*mono);
    // 14 + 40 header bytes and 256 palette entries of 4 bytes make 1078. Two rows of 3 pixels,
    // each padded to 4 bytes, add 8.
    ASSERT_EQ(m.size(), 1086);
    EXPECT_EQ(m.left(2), "BM");
    EXPECT_EQ(fieldAt<uint32_t>(m, 2), 1086u);
    EXPECT_EQ(fieldAt<uint32_t>(m, 10), 1078u);
    EXPECT_EQ(fieldAt<uint32_t>(m, 14), 40u);
    EXPECT_EQ(fieldAt<uint16_t>(m, 28), 8);
    EXPECT_EQ(fieldAt<uint32_t>(m, 30), 0u);
    EXPECT_EQ(fieldAt<uint32_t>(m, 34), 8u);   // rows of 4 bytes
    EXPECT_EQ(fieldAt<uint32_t>(m, 46), 256u);
    EXPECT_EQ(fieldAt<uint32_t>(m, 54 + 4 * 200), 0x00C8C8C8u);   // grey ramp

    auto rgba = storageWithPixels(3, 2, 5, pattern(24));
    const QByteArray c = Codec::BMPData(*rgba);
    // 14 + 56 header bytes, then 2 rows of 3 * 4 bytes, which need no padding.
    ASSERT_EQ(c.size(), 94);
    EXPECT_EQ(fieldAt<uint32_t>(c, 10), 70u);
    EXPECT_EQ(fieldAt<uint32_t>(c, 14), 56u);
    EXPECT_EQ(fieldAt<uint32_t>(c, 30), 3u);
    EXPECT_EQ(fieldAt<uint32_t>(c, 34), 24u);
    EXPECT_EQ(fieldAt<int32_t>(c, 38), 2835);
    EXPECT_EQ(fieldAt<uint32_t>(c, 54), 0x000000FFu);
    EXPECT_EQ(fieldAt<uint32_t>(c, 58), 0x0000FF00u);
    EXPECT_EQ(fieldAt<uint32_t>(c, 62), 0x00FF0000u);
    EXPECT_EQ(fieldAt<uint32_t>(c, 66), 0xFF000000u);
    // Top-left pixel = first pixel of the last file row.
    EXPECT_EQ(std::memcmp(c.constData() + 70 + 12, pattern(24).data(), 4), 0);

    // 512 * 512 * 4 + 70 bytes, and below it 512 * 512 + 1078.
    EXPECT_EQ(uint32_t(Codec::bmpHeaderForFormatAndSize(5, TavSize(512, 512)).fileSize), 1048646u);
    EXPECT_EQ(uint32_t(Codec::bmpHeaderForFormatAndSize(1, TavSize(512, 512)).fileSize), 263222u);
    mono->cleanup();
    rgba->cleanup();
}

TEST(BitmapCodec, RoundTripsExactlyAndTransparentReadsPlain)
{
    for (int64_t format : {1, 5}) {
        const int bpp = format == 5 ? 4 : 1;
        // An odd width of 7 gives grey rows one padding byte in the file, which must not come back
        // as a pixel.
        const auto pixels = pattern(size_t(7 * 5 * bpp));
        auto s = storageWithPixels(7, 5, format, pixels);
        const TavStorageResult back = Codec::createWithBMPData(Codec::BMPData(*s));
        ASSERT_TRUE(back.storage) << format;
        EXPECT_EQ(back.storage->format(), format);
        EXPECT_EQ(pixelsOf(*back.storage), pixels);
        EXPECT_EQ(Codec::formatFromBMPData(Codec::BMPData(*s)), format);
        s->cleanup();
        back.storage->cleanup();
    }
    auto clear = storageWithPixels(4, 4, 5, std::vector<uint8_t>(64, 0));
    const TavStorageResult back = Codec::createWithBMPData(Codec::BMPData(*clear));
    ASSERT_TRUE(back.storage);
    EXPECT_TRUE(back.storage->isEmpty());
    clear->cleanup();
    back.storage->cleanup();
}

TEST(BitmapCodec, ReaderRefusesBadHeadersWithoutReadingPastTheData)
{
    const QByteArray good = [] {
        auto s = storageWithPixels(3, 2, 5, pattern(24));
        QByteArray d = Codec::BMPData(*s);
        s->cleanup();
        return d;
    }();
    // Overwrites four bytes at the offset in a copy, so a patch to a two-byte field also replaces
    // the field after it.
    const auto with = [&](size_t offset, uint32_t value) {
        QByteArray d = good;
        std::memcpy(d.data() + offset, &value, 4);
        return d;
    };
    struct Case {
        const char* what;
        QByteArray data;
    };
    // The good file has 94 bytes, so an offset of 90 leaves too little room for 24 bytes of
    // pixels. The 24-bit case writes 0x00030018: the bit count shares its four bytes with the low
    // half of the compression field, which is put back as 3 so that only the depth changes.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"no signature", QByteArray(good).replace(0, 2, "XX")},
        {"width 0", with(18, 0)},
        {"width 30000", with(18, 30000)},
        {"negative height", with(22, uint32_t(-2))},
        {"one byte short", good.left(good.size() - 1)},
        {"header only", good.left(60)},
        {"offset below 54", with(10, 20)},
        {"offset beyond end", with(10, 90)},
        {"compression 0 at 32 bits", with(30, 0)},
        {"blue-green-red masks", with(54, 0x00FF0000)},
        {"24 bits", with(28, (uint32_t(fieldAt<uint16_t>(good, 30)) << 16) | 24u)},
    };
    for (const Case& c : cases) {
        const TavStorageResult r = Codec::createWithBMPData(c.data);
        EXPECT_FALSE(r.storage) << c.what;
        EXPECT_TRUE(r.error.has_value()) << c.what;
    }
    // Without data the format falls back to 1 rather than reporting an error.
    EXPECT_EQ(Codec::formatFromBMPData(QByteArray()), 1);
    EXPECT_EQ(Codec::sizeFromBMPData(with(18, 30000)), TavSize());
    // The size comes from the header alone: 94 bytes could never hold rows of 29999 pixels, yet
    // the size is still answered.
    EXPECT_EQ(Codec::sizeFromBMPData(with(18, 29999)), TavSize(29999, 2));
}

TEST(BitmapCodec, AcceptsTheLargestSide)
{
    const s_bitmap_header h = Codec::bmpHeaderForFormatAndSize(1, TavSize(29999, 1));
    // Sized by the header's own total, 1078 + 30000 = 31078 bytes with the row padded to a
    // multiple of four, so the length is no reason for refusal.
    QByteArray d(qsizetype(h.fileSize), '\0');
    // Only the two leading headers, 14 + 40 bytes, are filled in. Palette and pixels stay zero.
    std::memcpy(d.data(), &h, 54);
    const TavStorageResult r = Codec::createWithBMPData(d);
    ASSERT_TRUE(r.storage);
    EXPECT_EQ(r.storage->size(), TavSize(29999, 1));
    r.storage->cleanup();
}
