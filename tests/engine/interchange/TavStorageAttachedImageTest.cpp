/*
 * Checks the image that a storage can carry beside its pixels, and the wrappers that export a
 * storage as an image with a scale and a colour profile. The image is a snapshot: it is taken on
 * attaching, stays as it is when the pixels change, and goes away on detaching or when the content
 * is cleaned up.
 */
#include "InterchangeFixtures.h"

#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/storage/TavTiledBuffer.h"

#include <QColorSpace>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

using namespace interchange;

TEST(AttachedImage, HoldsItsOwnCopyUntilTheContentIsCleanedUp)
{
    auto s = storageWithPixels(2, 1, 5, {10, 20, 30, 255, 40, 50, 60, 128});
    EXPECT_FALSE(s->cgImage());
    s->attachCGImage();
    const auto image = s->cgImage();
    ASSERT_TRUE(image);
    // The fixture leaves the pixels on the GPU, so they have to be locked into RAM before data8()
    // can be written.
    ASSERT_TRUE(s->lockInRAMToWrite());
    std::memset(s->data8(), 0, s->sizeInBytes());
    s->unlock();
    EXPECT_EQ(image->pixelColor(1, 0), QColor(40, 50, 60, 128)) << "later changes do not reach the image";

    s->attachCGImage();
    EXPECT_EQ(s->cgImage()->pixelColor(1, 0), QColor(0, 0, 0, 0)) << "attaching again takes the pixels anew";
    s->detachCGImage();
    EXPECT_FALSE(s->cgImage());

    s->attachCGImage();
    // Cleaning up the content drops the image without a detach.
    s->cleanupContent();
    EXPECT_FALSE(s->cgImage());
    s->cleanup();

    auto counts = TavStorage2::createWithSizeColorFormat(TavSize(2, 2), std::nullopt, 4);
    counts->attachCGImage();
    EXPECT_FALSE(counts->cgImage()) << "a format without an image form attaches nothing";
    counts->cleanup();
}

TEST(AttachedImage, TiledExportCarriesTheImageOfTheWholeBuffer)
{
    auto pyramid = TavMipmapBuffer::createMipmapBuffer();
    pyramid->setFormat(5);
    pyramid->setRectInDocumentSpace(TavRect(0, 0, 600, 3));
    // The level must be prepared before bufferInLevel(1) is asked for it.
    pyramid->prepareMipmapsFromLevelToLevel(1, 1);
    const auto tiles = pyramid->bufferInLevel(1);
    tiles->setFormat(5);
    std::vector<uint8_t> pixels(600 * 3 * 4, 0);
    // Pixel (550, 2) starts at byte (2 * 600 + 550) * 4 = 7000 of 7200. It sits in the last row,
    // far from the origin, so a wrong row length or tile offset would move it.
    pixels[(2 * 600 + 550) * 4 + 0] = 200;
    pixels[(2 * 600 + 550) * 4 + 3] = 255;
    ASSERT_TRUE(tiles->loadRawBytesSrcFormatSizeBytesPerRowBytesPerPixelOrigin(
        QByteArrayView(pixels.data(), qsizetype(pixels.size())), 5, TavSize(600, 3), 2400, 4, TavPoint(0, 0)));
    const auto storage = tiles->exportWithAttachedCGImage();
    ASSERT_TRUE(storage);
    ASSERT_TRUE(storage->cgImage());
    EXPECT_EQ(storage->cgImage()->size(), QSize(600, 3));
    EXPECT_EQ(storage->cgImage()->pixelColor(550, 2), QColor(200, 0, 0, 255));
    storage->cleanup();
    pyramid->cleanup();

    auto empty = TavMipmapBuffer::createMipmapBuffer();
    empty->setRectInDocumentSpace(TavRect(0, 0, 0, 0));
    empty->prepareMipmapsFromLevelToLevel(1, 1);
    // Even for an empty rectangle the level has a buffer to call; it is the export that answers
    // null.
    EXPECT_EQ(empty->bufferInLevel(1)->exportWithAttachedCGImage(), nullptr);
    empty->cleanup();
}

TEST(AttachedImage, ImageWrappersPassScaleAndProfile)
{
    auto s = storageWithPixels(4, 2, 5, std::vector<uint8_t>(4 * 2 * 4, 90));
    const QByteArray p3 = ColorProfileUtils::profileDataForProfileWithName("DCI P3");
    const QImage named = TavStorageImages::getOSImageWithColorProfileName(*s, "DCI P3");
    EXPECT_EQ(named.devicePixelRatio(), 1.0);
    EXPECT_EQ(named.colorSpace(), QColorSpace::fromIccProfile(p3));

    const QImage screen = TavStorageImages::getOSImageWithScreenScaleWithColorProfileName(*s, "DCI P3");
    // Compared with the screen's own ratio, so the test holds on any display. It needs a running
    // QGuiApplication with a primary screen.
    EXPECT_EQ(screen.devicePixelRatio(), QGuiApplication::primaryScreen()->devicePixelRatio());
    EXPECT_EQ(screen.colorSpace(), QColorSpace::fromIccProfile(p3));

    const QImage scaled = TavStorageImages::getOSImageWithScaleColorSpace(*s, 2, p3);
    // 4 x 2 pixels at scale 2 measure 2 x 1 in device-independent units, while pixelColor below
    // still counts real pixels.
    EXPECT_EQ(scaled.deviceIndependentSize(), QSizeF(2, 1));
    EXPECT_EQ(scaled.colorSpace(), QColorSpace::fromIccProfile(p3));
    EXPECT_EQ(scaled.pixelColor(3, 1), QColor(90, 90, 90, 90)) << "pixels are not converted, only labelled";
    s->cleanup();
}
