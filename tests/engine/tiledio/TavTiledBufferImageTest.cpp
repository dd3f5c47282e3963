/*
 * Loads QImages in several pixel formats, alpha modes and colour spaces into a tiled buffer, then
 * exports the buffer as one storage or image. Imports are checked by reading single packed pixels
 * back from the tiles, so red is the low byte and alpha the high one. Tests build fresh buffers
 * and share no pixels.
 */
#include "TiledIOTestSupport.h"

#include "engine/storage/ColorProfileUtils.h"

#include <QImage>

#include <cstdlib>

using namespace tiledio;

namespace {

// Compares the four channels separately with a tolerance of one, since colour conversion may round
// differently. Bytes are cast to int before subtracting, because an unsigned difference such as 89
// - 90 would wrap.
void expectNear(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_LE(std::abs(int((actual >> shift) & 255) - int((expected >> shift) & 255)), 1)
            << std::hex << actual << " vs " << expected;
}

}  // namespace

TEST(TiledImageLoading, GreyImagesBecomeOpaqueGreyRGBA)
{
    Buffer b = makeBuffer(TavRect(0, 0, 512, 512));
    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(90);
    b.tiles->loadCGImageDemultiplyOriginColorSpace(grey, 0, TavPoint(0, 0), QByteArray());
    expectNear(pixelAt(*b.tiles, 2, 1), rgba(90, 90, 90, 255));
    // Column 3 is the first one right of the image and stays fully transparent.
    EXPECT_EQ(pixelAt(*b.tiles, 3, 1), 0u);
}

TEST(TiledImageLoading, DemultiplyModesDecideTheAlphaForm)
{
    QImage halfRed(2, 2, QImage::Format_RGBA8888);
    halfRed.fill(QColor(255, 0, 0, 128));
    struct Case {
        int mode;
        uint32_t expected;
    };
    // Modes 0 and 1 leave the colour straight; mode 2 multiplies it by alpha: 255 * 128 / 255 =
    // 128.
    for (const Case& c : {Case{0, rgba(255, 0, 0, 128)}, Case{1, rgba(255, 0, 0, 128)}, Case{2, rgba(128, 0, 0, 128)}}) {
        Buffer b = makeBuffer(TavRect(0, 0, 512, 512));
        b.tiles->loadCGImageDemultiplyOriginColorSpace(halfRed, c.mode, TavPoint(0, 0), QByteArray());
        expectNear(pixelAt(*b.tiles, 1, 1), c.expected);
    }
}

TEST(TiledImageLoading, PaletteColoursStayColoursAndGivenSpacesConvert)
{
    QImage palette(2, 1, QImage::Format_Indexed8);
    // The pixels hold only indices 0 and 1, so loading them as grey values would give near black.
    palette.setColorTable({qRgb(200, 10, 10), qRgb(10, 200, 10)});
    palette.setPixel(0, 0, 0);
    palette.setPixel(1, 0, 1);
    Buffer b = makeBuffer(TavRect(0, 0, 512, 512));
    b.tiles->loadCGImageDemultiplyOriginColorSpace(palette, 0, TavPoint(0, 0), QByteArray());
    expectNear(pixelAt(*b.tiles, 0, 0), rgba(200, 10, 10, 255));
    expectNear(pixelAt(*b.tiles, 1, 0), rgba(10, 200, 10, 255));

    // Into linear light, mid grey darkens; a CMYK space gives the sRGB drawing.
    QImage mid(1, 1, QImage::Format_RGBA8888);
    mid.fill(QColor(128, 128, 128));
    Buffer linear = makeBuffer(TavRect(0, 0, 512, 512));
    linear.tiles->loadCGImageDemultiplyOriginColorSpace(mid, 0, TavPoint(0, 0),
                                                        ColorProfileUtils::profileDataForProfileWithName("Linear sRGB"));
    // 128 / 255 is about 0.50 in sRGB and 0.22 in linear light, so red lands near 55, below 64.
    EXPECT_LT(pixelAt(*linear.tiles, 0, 0) & 255, 64u);
    Buffer cmyk = makeBuffer(TavRect(0, 0, 512, 512));
    cmyk.tiles->loadCGImageDemultiplyOriginColorSpace(mid, 0, TavPoint(0, 0),
                                                      ColorProfileUtils::profileDataForProfileWithName("Generic CMYK"));
    expectNear(pixelAt(*cmyk.tiles, 0, 0), rgba(128, 128, 128, 255));
}

TEST(TiledExport, TheWholeBufferLeavesAsOneStorageOrImage)
{
    // 600 columns span two tiles, so both exports have to join them.
    Buffer b = makeBuffer(TavRect(0, 0, 600, 40));
    const auto pixels = rgbaBytes(600, 40, positionColor);
    ASSERT_TRUE(b.tiles->loadRawBytesSrcFormatSizeBytesPerRowBytesPerPixelOrigin(
        QByteArrayView(pixels.data(), qsizetype(pixels.size())), 5, TavSize(600, 40), 2400, 4, TavPoint(0, 0)));
    const auto storage = b.tiles->exportToRAMStorage();
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->size(), TavSize(600, 40));
    storage->cleanup();

    const QImage image = b.tiles->getOSImageWithScaleColorSpace(2, QByteArray());
    EXPECT_EQ(image.size(), QSize(600, 40));
    // Scale 2 only changes the device pixel ratio: the 600 x 40 pixels remain and measure 300 x 20
    // in device-independent units.
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(300, 20));
    // x = 550 lies in the second tile; positionColor gives red 550 & 255 = 38 and blue 550 >> 8 =
    // 2.
    EXPECT_EQ(image.pixel(550, 30), qRgb(550 & 255, 30, 2));

    Buffer empty = makeBuffer(TavRect(0, 0, 0, 0));
    EXPECT_EQ(empty.tiles->exportToRAMStorage(), nullptr);
    EXPECT_TRUE(empty.tiles->getOSImage().isNull());
}
