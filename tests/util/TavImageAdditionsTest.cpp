// Image construction and transformation: sizes in points and pixels, pixel dictionaries (straight
// alpha), patterns, fitting, rotation, tints and emptiness.

#include "util/TavImageAdditions.h"

#include <QColorSpace>
#include <QFile>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Width and height count pixels, so the size in points is the pixel size divided by the scale. The
// tests that use this keep the scale at 1, where both sizes agree.
TavBitmapImage filled(int width, int height, const QColor& color, double scale = 1)
{
    QImage bitmap(width, height, QImage::Format_RGBA8888);
    bitmap.fill(color);
    return TavBitmapImage(bitmap, scale);
}

}  // namespace

TEST(TavImageAdditions, EmptyAndDrawnImagesHaveTheirSizes)
{
    // A zero on either side must give a null image, so each side is tried on its own.
    EXPECT_TRUE(exif::emptyImageWithSize(QSize(0, 5)).isNull());
    EXPECT_TRUE(exif::emptyImageWithSize(QSize(5, 0)).isNull());
    // This size is in pixels: 8 by 4 at scale 2 measures 4 by 2 points. The byte count below
    // allows four bytes a pixel and no padding, 128 in all.
    const TavBitmapImage empty = exif::emptyImageWithSize(QSize(8, 4), 2);
    EXPECT_EQ(empty.sizeInPixels(), QSize(8, 4));
    EXPECT_EQ(empty.sizeInPoints(), QSizeF(4, 2));
    EXPECT_TRUE(exif::isEmpty(empty));
    EXPECT_EQ(empty.sizeInBytes(), 8 * 4 * 4);

    bool called = false;
    // A size of 0.5 by 10 becomes 1 by 1 as a whole; the height of 10 is not kept. The flag turns
    // true only if the block runs and is handed exactly that size, so one check covers both.
    const TavBitmapImage tiny = exif::imageWithCGBlockSize([&](QPainter&, double w, double h) { called = w == 1 && h == 1; }, QSizeF(0.5, 10), 1);
    EXPECT_TRUE(called);
    EXPECT_EQ(tiny.sizeInPixels(), QSize(1, 1));
    // The block draws with the origin at the top left.
    const TavBitmapImage drawn = exif::imageWithCGBlockSizeScale(
        [](QPainter& p, double w, double) { p.fillRect(QRectF(0, 0, w, 1), Qt::red); }, QSizeF(4, 4), 2);
    // The block works in points. At scale 2 the 4 by 4 points become 8 by 8 pixels, and the strip
    // one point high covers pixel rows 0 and 1. Row 7 stays clear, which tells top from bottom.
    EXPECT_EQ(drawn.sizeInPixels(), QSize(8, 8));
    EXPECT_EQ(drawn.bitmap().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(drawn.bitmap().pixelColor(0, 7).alpha(), 0);

    // The image is one pixel at any scale passed here, so at scale 2 it measures half a point.
    const TavBitmapImage dot = exif::imageWithColor(TavColor(0, 0, 1, 1), 2);
    EXPECT_EQ(dot.sizeInPixels(), QSize(1, 1));
    EXPECT_EQ(dot.sizeInPoints(), QSizeF(0.5, 0.5));
}

TEST(TavImageAdditions, PixelDictionaryKeepsStraightAlpha)
{
    // Each pixel takes four numbers from 0 to 1 in the order red, green, blue, alpha. 0.5 * 255 =
    // 127.5 rounds to 128. Read as premultiplied, the first pixel would have its colour divided by
    // its alpha, 0.5 / 0.5 = 1, and turn white.
    const QVariantList data{0.5, 0.5, 0.5, 0.5,  1, 0, 0, 1};
    const TavBitmapImage image = exif::imageWithColorDictionary(exif::pixelDictionary(2, 1, data), 1);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.bitmap().pixelColor(0, 0), QColor(128, 128, 128, 128));  // not brightened to white
    EXPECT_EQ(image.bitmap().pixelColor(1, 0), QColor(255, 0, 0, 255));
    EXPECT_TRUE(exif::imageWithColorDictionary(QVariantMap(), 1).isNull());
    // Two by two pixels need 16 numbers and the list holds 8; the result is a null image, not a
    // partly filled one.
    EXPECT_TRUE(exif::imageWithColorDictionary(exif::pixelDictionary(2, 2, data), 1).isNull());  // too few numbers

    // The colours handed over directly make the same picture, in every kind of colour space.
    const QList<TavColor> colors{TavColor(0.5, 0.5, 0.5, 0.5), TavColor(1, 0, 0, 1), TavColor(0.2, 0.7, 0.999, 0.25), TavColor(0.004, 1, 0.5, 0)};
    // Flattens the colours into the number order the dictionary expects, so both routes start from
    // the same values.
    QVariantList numbers;
    for (const TavColor& c : colors) numbers << c.r << c.g << c.b << c.a;
    const QByteArray displayP3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    // If this profile is not installed, the byte array stays empty and the third round of the loop
    // repeats the first. The test then still passes but covers no CMYK space.
    QFile cmykFile(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc"));
    const QByteArray cmyk = cmykFile.open(QIODevice::ReadOnly) ? cmykFile.readAll() : QByteArray();
    for (const QByteArray& space : {QByteArray(), displayP3, cmyk}) {
        const TavBitmapImage fromDictionary = exif::imageWithColorDictionaryColorSpace(exif::pixelDictionary(2, 2, numbers), space, 2);
        const TavBitmapImage direct = exif::imageWithColorsWidthHeightColorSpace(colors, 2, 2, space, 2);
        ASSERT_FALSE(direct.isNull());
        EXPECT_EQ(direct.bitmap(), fromDictionary.bitmap());
        EXPECT_EQ(direct.bitmap().colorSpace(), fromDictionary.bitmap().colorSpace());
        EXPECT_EQ(direct.sizeInPoints(), fromDictionary.sizeInPoints());
    }
    // Three by two pixels need six colours and the list has four.
    EXPECT_TRUE(exif::imageWithColorsWidthHeightColorSpace(colors, 3, 2, {}, 1).isNull());  // too few colours
}

TEST(TavImageAdditions, CheckersAndStripes)
{
    const TavColor black(0, 0, 0, 1);
    const TavColor white(1, 1, 1, 1);
    // The size 4 is the side of one square in points. At scale 2 a square is 8 pixels wide, and
    // the tile holds two by two of them, so it is 16 pixels or 8 points wide.
    const TavBitmapImage checkers = exif::imageWithCheckersSizeColor1Color2(4, black, white, 2);
    ASSERT_EQ(checkers.sizeInPixels(), QSize(16, 16));
    EXPECT_EQ(checkers.sizeInPoints(), QSizeF(8, 8));
    // The samples sit on both sides of the border between pixels 7 and 8. The first colour fills
    // the top left and bottom right squares, the second the other two.
    for (auto [x, y, first] : {std::tuple{0, 0, true}, {7, 7, true}, {8, 0, false}, {0, 8, false}, {15, 15, true}, {8, 7, false}})
        EXPECT_EQ(checkers.bitmap().pixelColor(x, y), first ? QColor(Qt::black) : QColor(Qt::white)) << x << "," << y;
    // A stripe tile is one pixel wide, since its rows do not vary. Two stripes of 1 point at scale
    // 2 make 2 + 2 = 4 rows, with the first colour on top.
    const TavBitmapImage stripe = exif::imageWithStripeSizeColor1Color2(1, black, white, 2);
    ASSERT_EQ(stripe.sizeInPixels(), QSize(1, 4));
    for (int y = 0; y < 4; ++y) EXPECT_EQ(stripe.bitmap().pixelColor(0, y), y < 2 ? QColor(Qt::black) : QColor(Qt::white));
}

TEST(TavImageAdditions, FittingIntoASize)
{
    const TavBitmapImage wide = filled(100, 50, Qt::blue);
    // With upscaling off, an image that already fits comes back as the same image.
    EXPECT_TRUE(exif::imageScaledToFitToSizeAllowUpscaleInterpolation(wide, QSizeF(400, 400), false, true, 1).isSameImage(wide));
    // The smaller of the two factors wins: 400 / 100 = 4 against 400 / 50 = 8, so 100 by 50 grows
    // to 400 by 200 and the proportions hold.
    EXPECT_EQ(exif::imageScaledToFitToSizeAllowUpscaleInterpolation(wide, QSizeF(400, 400), true, true, 1).sizeInPoints(), QSizeF(400, 200));
    EXPECT_EQ(exif::imageScaledToFitToSizeAllowUpscaleInterpolation(wide, QSizeF(10, 10), false, true, 1).sizeInPoints(), QSizeF(10, 5));
    // The factor 10 / 1000 would leave a height of 0.01, which is raised to 1 so that the image
    // does not vanish.
    EXPECT_EQ(exif::imageScaledToFitToSizeAllowUpscaleInterpolation(filled(1000, 1, Qt::blue), QSizeF(10, 10), false, true, 1).sizeInPoints(),
              QSizeF(10, 1));
    // Scaling to a pixel size takes the size as given and does not keep the proportions: 100 by 50
    // becomes 7 by 3.
    EXPECT_EQ(exif::imageScaledToPixelSize(wide, QSize(7, 3)).sizeInPixels(), QSize(7, 3));
    EXPECT_EQ(exif::imageScaledToPixelSize(wide, QSize(7, 3)).sizeInPoints(), QSizeF(7, 3));
}

TEST(TavImageAdditions, RotatingFlippingAndTinting)
{
    // One red pixel in the corner of a clear bitmap marks where the picture ends up after each
    // operation.
    QImage bitmap(30, 10, QImage::Format_RGBA8888);
    bitmap.fill(Qt::transparent);
    bitmap.setPixelColor(0, 0, Qt::red);
    const TavBitmapImage image(bitmap, 1);
    // Nothing is turned here, yet the result still gets a larger, square canvas. Callers cannot
    // expect the size of the input back.
    const TavBitmapImage rotated = exif::imageRotated(image, 0, 1);
    EXPECT_EQ(rotated.sizeInPixels(), QSize(50, 50));
    EXPECT_EQ(rotated.bitmap().pixelColor(10, 20), QColor(Qt::red));  // centred: (50 - 30) / 2, (50 - 10) / 2

    // The bitmap is 10 rows high, so the marker moves from row 0 to row 9.
    EXPECT_EQ(exif::imageFlippedVertically(image).bitmap().pixelColor(0, 9), QColor(Qt::red));

    // The tint replaces the colour but keeps the alpha: the red marker turns green and the clear
    // pixels stay clear.
    const TavBitmapImage tinted = exif::zu_imageWithTintColor(image, TavColor(0, 1, 0, 1));
    EXPECT_EQ(tinted.bitmap().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(tinted.bitmap().pixelColor(1, 0).alpha(), 0);
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    const TavBitmapImage faded = exif::imageByApplyingAlpha(image, 0.5);
    EXPECT_NEAR(faded.bitmap().pixelColor(0, 0).alpha(), 128, 1);
    // The background shows where the image is clear, while the opaque marker hides it.
    const TavBitmapImage backed = exif::imageByAddingBackgroundColor(image, TavColor(0, 0, 1, 1));
    EXPECT_EQ(backed.bitmap().pixelColor(1, 0), QColor(Qt::blue));
    EXPECT_EQ(backed.bitmap().pixelColor(0, 0), QColor(Qt::red));
    // The 8-bit grey format has no alpha channel, so a clear pixel can only show as a grey value,
    // here black.
    const TavBitmapImage grey = exif::imageDesaturated(image);
    EXPECT_EQ(grey.bitmap().format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(grey.bitmap().pixel(1, 0)), 0);
}

TEST(TavImageAdditions, EmptinessSeesASingleFaintPixel)
{
    QImage bitmap(4, 4, QImage::Format_RGBA8888);
    bitmap.fill(Qt::transparent);
    EXPECT_TRUE(exif::isEmpty(TavBitmapImage(bitmap)));
    // Black with alpha 1 of 255 differs from a clear pixel in its alpha alone, and it is the last
    // pixel. A test of the colour channels, or a scan that stops early, would miss it.
    bitmap.setPixelColor(3, 3, QColor(0, 0, 0, 1));
    EXPECT_FALSE(exif::isEmpty(TavBitmapImage(bitmap)));
}

TEST(TavImageAdditions, TextRoundTripsAndBadges)
{
    const TavBitmapImage image = filled(3, 2, QColor(10, 20, 30, 255));
    const QString text = exif::stringValue(image);
    ASSERT_FALSE(text.isEmpty());
    const TavBitmapImage back = exif::imageWithString(text);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.sizeInPixels(), QSize(3, 2));
    EXPECT_EQ(back.bitmap().pixelColor(2, 1), QColor(10, 20, 30));
    EXPECT_TRUE(exif::imageWithData(QByteArray("not an image")).isNull());

    // Two by two pixels of four bytes take exactly these 16 bytes. Three by two would need 24, so
    // that size is refused.
    const QByteArray raw(2 * 2 * 4, char(0x40));
    EXPECT_EQ(exif::imageWithRawRGBA8DataSize(raw, QSize(2, 2), 1).sizeInPixels(), QSize(2, 2));
    EXPECT_TRUE(exif::imageWithRawRGBA8DataSize(raw, QSize(3, 2), 1).isNull());

    // The text is white as well, so the sample below is taken in row 1, above the glyphs, where
    // the background alone gives 0.2 * 255 = 51.
    const TavBitmapImage badge = exif::imageWithStringFontNameFontSizeColor(QStringLiteral("Layer"), QString(), 11, TavColor(1, 1, 1, 1), 1);
    ASSERT_FALSE(badge.isNull());
    EXPECT_GT(badge.sizeInPoints().width(), 6);
    EXPECT_GT(badge.sizeInPoints().height(), 5);
    EXPECT_EQ(badge.bitmap().pixelColor(badge.sizeInPixels().width() / 2, 1).red(), 51);  // white 0.2 at the top margin
}

TEST(TavImageAdditions, ColourSpaces)
{
    const TavBitmapImage image = filled(2, 2, QColor(200, 40, 40, 255));
    // An empty profile leaves nothing to assign, and the same image comes back.
    EXPECT_TRUE(exif::imageByAssigningColorSpaceSrgbOutput(image, QByteArray(), true).isSameImage(image));
    const QByteArray displayP3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    // Assigning a profile changes what the numbers mean, not the numbers. A conversion would have
    // altered 200, 40, 40.
    const TavBitmapImage assigned = exif::imageByAssigningColorSpaceSrgbOutput(image, displayP3, true, 1);
    EXPECT_EQ(assigned.bitmap().pixelColor(0, 0), QColor(200, 40, 40));  // values kept
    EXPECT_EQ(assigned.bitmap().colorSpace(), QColorSpace(QColorSpace::DisplayP3));

    QFile cmykFile(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc"));
    // The checks above have already run by now, so a skip loses only the CMYK part.
    if (!cmykFile.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no CMYK profile installed";
    const QByteArray cmyk = cmykFile.readAll();
    // Here the pixel values do change, by amounts that depend on the installed profile. The checks
    // therefore compare channels instead of naming exact colours.
    const TavBitmapImage proof = exif::imageByAssigningColorSpaceSrgbOutput(image, cmyk, true, 1);
    ASSERT_EQ(proof.sizeInPixels(), QSize(2, 2));
    const QColor printed = proof.bitmap().pixelColor(0, 0);
    EXPECT_EQ(printed.alpha(), 255);
    EXPECT_GT(printed.red(), printed.green());  // still a red, duller than the screen colour
    const TavBitmapImage fromDictionary = exif::imageWithColorDictionaryColorSpace(exif::pixelDictionary(1, 1, {1, 1, 1, 0}), cmyk, 1);
    EXPECT_GE(fromDictionary.bitmap().pixelColor(0, 0).red(), 240);  // transparent prints as paper white
}

TEST(TavImageAdditions, AttributedStringMarginsGrowAndCropTheLayout)
{
    QTextDocument text;
    text.setHtml(QStringLiteral("<b>B</b>"));
    // Narrowing the layout to its ideal width makes its size follow the text. The size is then
    // rounded up, because the image is expected to measure whole points.
    text.setTextWidth(text.idealWidth());
    const QSizeF natural(std::ceil(text.size().width()), std::ceil(text.size().height()));

    const TavBitmapImage plain = exif::imageWithAttributedStringMarginTMarginLMarginBMarginR(text, 0, 0, 0, 0, 1);
    EXPECT_EQ(plain.sizeInPoints(), natural);

    // Negative margins crop. The order is top, left, bottom, right, so 3 points go from the height
    // and 2 from the width; at scale 2 the pixel size is twice the result.
    const TavBitmapImage trimmed = exif::imageWithAttributedStringMarginTMarginLMarginBMarginR(text, -3, 0, 0, -2, 2);
    EXPECT_EQ(trimmed.sizeInPoints(), QSizeF(natural.width() - 2, natural.height() - 3));
    EXPECT_EQ(trimmed.sizeInPixels(), QSize(int(natural.width() - 2) * 2, int(natural.height() - 3) * 2));

    // Something of the glyph is drawn; margins that eat the whole layout give no image.
    bool inked = false;
    // Both loop conditions test the flag, so the scan ends at the first pixel that is not fully
    // clear.
    for (int y = 0; y < plain.bitmap().height() && !inked; ++y)
        for (int x = 0; x < plain.bitmap().width() && !inked; ++x) inked = qAlpha(plain.bitmap().pixel(x, y)) > 0;
    EXPECT_TRUE(inked);
    EXPECT_TRUE(exif::imageWithAttributedStringMarginTMarginLMarginBMarginR(text, -natural.height(), 0, 0, 0, 1).isNull());
}
