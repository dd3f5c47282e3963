/*
 * Moves pixels between storages and images in both directions. Export gives a variant: a QImage
 * for RGB and grey, or plain ink bytes when a CMYK profile is asked for without the last flag.
 * Loading writes into an existing storage of the same size and removes premultiplication. CMYK
 * storages hold 255 for no ink, while exported CMYK bytes hold 0 for it.
 */
#include "InterchangeFixtures.h"

#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavStorageImages.h"

#include <QColorSpace>

#include <gtest/gtest.h>

using namespace interchange;
using Images = TavStorageImages;

TEST(StorageImages, ExportCopiesAndKeepsTheFormat)
{
    auto s = storageWithPixels(2, 1, 5, {10, 20, 30, 255, 40, 50, 60, 128});
    const TavStorageImage exported = Images::getCGImageWithColorSpaceTransparency(*s, {}, false);
    ASSERT_TRUE(std::holds_alternative<QImage>(exported));
    const QImage image = std::get<QImage>(exported);
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    // Clearing the storage after the export shows that the image owns its pixels: a view of the
    // buffer would now read zero.
    ASSERT_TRUE(s->lockInRAMToWrite());
    std::memset(s->data8(), 0, s->sizeInBytes());
    s->unlock();
    EXPECT_EQ(image.pixelColor(1, 0), QColor(40, 50, 60, 128));

    // 16-bit RGBA: the image holds the 8-bit conversion, the storage stays 16-bit.
    std::vector<uint8_t> wide(8);
    // Both bytes of a sample are equal, so byte order does not matter and the 8-bit value is
    // exact: 0x3F3F is 0x3F x 257. The four samples become 0x3F, 0x7F, 0xBF and 0xFF.
    for (int i = 0; i < 4; ++i) wide[2 * i] = wide[2 * i + 1] = uint8_t(0x40 * i + 0x3F);
    auto deep = storageWithPixels(1, 1, 7, wide);
    const QImage deepImage = Images::getOSImage(*deep);
    EXPECT_EQ(deep->format(), 7);
    EXPECT_EQ(deepImage.pixelColor(0, 0), QColor(0x3F, 0x7F, 0xBF, 0xFF));

    auto mono = storageWithPixels(1, 1, 1, {77});
    // An RGB profile must not turn a one-channel storage into a colour image.
    const QByteArray p3 = ColorProfileUtils::profileDataForProfileWithName("DCI P3");
    const TavStorageImage grey = Images::getCGImageWithColorSpaceTransparency(*mono, p3, false);
    ASSERT_TRUE(std::holds_alternative<QImage>(grey));
    EXPECT_EQ(std::get<QImage>(grey).format(), QImage::Format_Grayscale8);
    for (auto& x : {s, deep, mono}) x->cleanup();
}

TEST(StorageImages, ScaledImagesAndNamedProfiles)
{
    auto s = storageWithPixels(100, 60, 5, std::vector<uint8_t>(100 * 60 * 4, 200));
    // The scale changes only the device pixel ratio: 100 x 60 pixels stay, and at scale 2 they
    // measure 50 x 30 units.
    const QImage image = Images::getOSImageWithScale(*s, 2);
    EXPECT_EQ(image.size(), QSize(100, 60));
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(50, 30));
    for (const char* name : {"Linear sRGB", "DCI P3", "Generic CMYK"})
        EXPECT_EQ(ColorProfileUtils::profileNameForProfileWithData(ColorProfileUtils::profileDataForProfileWithName(name)).isEmpty(), false) << name;
    EXPECT_EQ(ColorProfileUtils::profileNameForProfileWithData(ColorProfileUtils::profileDataForProfileWithName("Linear sRGB")), QString("Linear sRGB"));
    // isNull is stricter than isEmpty: an empty but non-null name would fail here.
    EXPECT_TRUE(ColorProfileUtils::profileNameForProfileWithData(QByteArray("junk")).isNull());
    EXPECT_TRUE(Images::getOSImageWithScaleColorProfileName(*s, 1, "Linear sRGB").colorSpace().isValid());
    s->cleanup();
}

TEST(StorageImages, LoadingRemovesPremultiplicationAndKeepsPaletteColours)
{
    QImage premultiplied(1, 1, QImage::Format_RGBA8888_Premultiplied);
    premultiplied.setPixelColor(0, 0, QColor(255, 0, 0, 128));
    auto s = TavStorage2::createWithSizeColorFormat(TavSize(1, 1), std::nullopt, 5);
    // The result is an error, so false means loaded. The image holds red as 128 with alpha 128,
    // and dividing by alpha gives back 128 x 255 / 128 = 255, with one level allowed for rounding.
    ASSERT_FALSE(Images::loadCGImage(*s, premultiplied));
    const auto px = pixelsOf(*s);
    EXPECT_NEAR(px[0], 255, 1);
    EXPECT_EQ(px[1], 0);
    EXPECT_NEAR(px[3], 128, 1);
    EXPECT_TRUE(Images::loadCGImage(*s, QImage(2, 2, QImage::Format_RGBA8888)));   // wrong size
    s->cleanup();

    // The same image is tested with two colour tables: an indexed image counts as one component
    // only while its palette is grey.
    QImage palette(2, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    EXPECT_FALSE(Images::isOneComponentCGImage(palette));
    palette.setColorTable({qRgb(9, 9, 9), qRgb(200, 200, 200)});
    EXPECT_TRUE(Images::isOneComponentCGImage(palette));
    EXPECT_TRUE(Images::isOneComponentCGImage(QImage(1, 1, QImage::Format_Grayscale8)));
    EXPECT_FALSE(Images::isOneComponentCGImage(QImage(1, 1, QImage::Format_RGB32)));
}

TEST(StorageImages, CMYKStoragesAndTheCMYKExport)
{
    const QByteArray cmykProfile = ColorProfileUtils::profileDataForProfileWithName("Generic CMYK");
    auto white = storageWithPixels(2, 1, 5, {255, 255, 255, 255, 255, 255, 255, 255});
    auto cmyk = Images::CMYKStorageForColorSpace(*white, cmykProfile);
    ASSERT_TRUE(cmyk);
    EXPECT_EQ(cmyk->format(), 11);
    EXPECT_EQ(cmyk->name(), QString("CMYK Storage"));
    // White needs no ink, and a storage holds that as 255 in each ink, so the bytes stay near the
    // top of the range.
    for (uint8_t v : pixelsOf(*cmyk)) EXPECT_GE(v, 250);
    auto cmyka = Images::CMYKAStorageForColorSpace(*white, cmykProfile);
    ASSERT_TRUE(cmyka);
    EXPECT_EQ(cmyka->format(), 12);
    const auto bytes = pixelsOf(*cmyka);
    // Format 12 has five bytes per pixel, four inks and then alpha, so byte 4 is the alpha of the
    // first pixel.
    ASSERT_EQ(bytes.size(), 10u);
    EXPECT_EQ(bytes[4], 255);
    for (uint8_t v : bytes) EXPECT_GE(v, 250);

    // Transparent pixels export as paper, not as whatever the buffer held.
    auto clear = storageWithPixels(2, 1, 5, {0, 0, 0, 0, 12, 34, 56, 0});
    const TavStorageImage exported = Images::getCGImageWithColorSpaceTransparency(*clear, cmykProfile, false);
    ASSERT_TRUE(std::holds_alternative<TavCMYKImage>(exported));
    const TavCMYKImage& out = std::get<TavCMYKImage>(exported);
    // Two pixels of four inks, without alpha. Here 0 is no ink, the reverse of the storages above,
    // so paper is close to 0.
    ASSERT_EQ(out.bytes.size(), 8);
    for (char v : out.bytes) EXPECT_LE(uint8_t(v), 5);
    // With the last flag set the same CMYK profile yields an RGB image that can be shown, still
    // opaque.
    const TavStorageImage proofed = Images::getCGImageWithColorSpaceTransparency(*white, cmykProfile, true);
    ASSERT_TRUE(std::holds_alternative<QImage>(proofed));
    EXPECT_EQ(std::get<QImage>(proofed).pixelColor(0, 0).alpha(), 255);
    for (auto& x : {white, cmyk, cmyka, clear}) x->cleanup();
}
