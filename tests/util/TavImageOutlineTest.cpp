/*
 * Draws a coloured border around small bitmaps and reads the result back pixel by pixel. Each test
 * paints a few pixels on a transparent bitmap, wraps it with a scale and checks size, colour and
 * alpha. The result grows by the border on each side, so source pixel (x, y) is found at (x +
 * border, y + border), with the border counted in pixels.
 */
#include "util/TavImageOutline.h"

#include <gtest/gtest.h>

namespace {

QImage clearBitmap(int width, int height)
{
    // QImage leaves new pixels uninitialised, so without the fill stray alpha could grow borders
    // of its own.
    QImage bitmap(width, height, QImage::Format_RGBA8888);
    bitmap.fill(Qt::transparent);
    return bitmap;
}

int alphaAt(const TavBitmapImage& image, int x, int y) { return qAlpha(image.bitmap().pixel(x, y)); }

constexpr TavColor kRed{1, 0, 0, 1};

} // namespace

TEST(TavImageOutline, OnePixelGetsAFullRingAndAFadedRingBeyond)
{
    QImage bitmap = clearBitmap(1, 1);
    bitmap.setPixel(0, 0, qRgba(0, 0, 255, 255));
    const TavBitmapImage outlined = exif::imageWithBorderColorBorderSize(TavBitmapImage(bitmap), kRed, 2);
    ASSERT_EQ(outlined.sizeInPixels(), QSize(5, 5));
    EXPECT_EQ(outlined.bitmap().pixel(2, 2), qRgba(0, 0, 255, 255));
    // Within two pixels (straight and diagonal steps) the border is at full strength.
    for (const QPoint offset : {QPoint(1, 0), QPoint(0, -1), QPoint(1, 1), QPoint(2, 0), QPoint(0, 2), QPoint(-2, 0)})
        EXPECT_EQ(outlined.bitmap().pixel(QPoint(2, 2) + offset), qRgba(255, 0, 0, 255)) << offset.x() << "," << offset.y();
    // A knight's move (2.24 px) and a double diagonal (2.86 px) lie in the fading pixel.
    EXPECT_EQ(alphaAt(outlined, 3, 4), int((3 - 566 / 253.f) * 255));
    // 724 / 253 is about 2.86, so 0.138 of 255 remains and the cast cuts 35.3 down to 35; the
    // knight's move above gives 194.
    EXPECT_EQ(alphaAt(outlined, 4, 4), int((3 - 724 / 253.f) * 255));
    EXPECT_EQ(alphaAt(outlined, 0, 0), alphaAt(outlined, 4, 4));
}

TEST(TavImageOutline, BorderZeroKeepsSizeAndOpaquePixels)
{
    QImage bitmap = clearBitmap(4, 3);
    bitmap.setPixel(1, 1, qRgba(10, 200, 30, 255));
    bitmap.setPixel(2, 1, qRgba(90, 80, 70, 255));
    const TavBitmapImage outlined = exif::imageWithBorderColorBorderSize(TavBitmapImage(bitmap), kRed, 0);
    ASSERT_EQ(outlined.sizeInPixels(), QSize(4, 3));
    // A negative border must act exactly like zero instead of shrinking the bitmap.
    EXPECT_EQ(exif::imageWithBorderColorBorderSize(TavBitmapImage(bitmap), kRed, -2).bitmap(), outlined.bitmap());
    EXPECT_EQ(outlined.bitmap().pixel(1, 1), qRgba(10, 200, 30, 255));
    EXPECT_EQ(outlined.bitmap().pixel(2, 1), qRgba(90, 80, 70, 255));
    EXPECT_EQ(alphaAt(outlined, 0, 0), 0);
    EXPECT_EQ(alphaAt(outlined, 3, 2), 0);
}

TEST(TavImageOutline, TransparentImagesGrowWithoutABorder)
{
    const TavBitmapImage outlined = exif::imageWithBorderColorBorderSize(TavBitmapImage(clearBitmap(3, 2)), kRed, 3);
    // The size depends on the border alone: 3 + 2 * 3 = 9 and 2 + 2 * 3 = 8.
    ASSERT_EQ(outlined.sizeInPixels(), QSize(9, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(alphaAt(outlined, x, y), 0);
    EXPECT_TRUE(exif::imageWithBorderColorBorderSize(TavBitmapImage(), kRed, 3).isNull());
}

TEST(TavImageOutline, HalfAlphaColourGivesHalfStrengthBehindTheImage)
{
    QImage bitmap = clearBitmap(1, 1);
    bitmap.setPixel(0, 0, qRgba(0, 255, 0, 255));
    const TavBitmapImage outlined = exif::imageWithBorderColorBorderSize(TavBitmapImage(bitmap), TavColor(0, 0, 1, 0.5), 1);
    EXPECT_EQ(outlined.bitmap().pixel(1, 1), qRgba(0, 255, 0, 255));
    // Half of 255 is 127.5, cut to 127. The format is not premultiplied, so blue stays at 255.
    EXPECT_EQ(outlined.bitmap().pixel(0, 1), qRgba(0, 0, 255, 127));
}

TEST(TavImageOutline, BorderIsInPointsAtTheImageScale)
{
    QImage bitmap = clearBitmap(4, 4);
    bitmap.fill(qRgba(255, 255, 255, 255));
    const TavBitmapImage outlined = exif::imageWithBorderColorBorderSize(TavBitmapImage(bitmap, 2), kRed, 1);
    EXPECT_EQ(outlined.scale(), 2);
    // At scale 2 one point is two pixels: 4 + 2 * 2 = 8 pixels, or 4 points.
    EXPECT_EQ(outlined.sizeInPixels(), QSize(8, 8));
    EXPECT_EQ(outlined.sizeInPoints(), QSizeF(4, 4));
    EXPECT_EQ(outlined.bitmap().pixel(0, 3), qRgba(255, 0, 0, 255));
    EXPECT_EQ(outlined.bitmap().pixel(1, 3), qRgba(255, 0, 0, 255));
    EXPECT_EQ(outlined.bitmap().pixel(2, 3), qRgba(255, 255, 255, 255));
}
