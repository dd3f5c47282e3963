/*
 * Encodes small generated images as PNG, JPEG, TIFF, HEIC and PDF and checks the resulting bytes.
 * Depending on the format, the bytes are decoded again through Qt, read for a tag through Exiv2 or
 * searched directly. The encoders return an optional, and an empty one stands for failure, so the
 * tests check it before they use the data.
 */
#include "util/TavImageEncoders.h"

#include "util/TavImageMetadata.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QImageReader>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>

namespace {

// Red grows with x and green with y, so shifted or swapped rows and columns change the picture. At
// width 32 the last column has red 31 * 255 / 32 = 247. The alpha flag only selects the pixel
// format; each pixel is opaque either way.
TavBitmapImage gradientImage(int width, int height, bool alpha = true)
{
    QImage bitmap(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, 128, 255));
    return TavBitmapImage(bitmap);
}

// The reader opens the buffer itself and detects the format from the content. Data it cannot read
// gives a null image.
QImage decoded(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    return QImageReader(&buffer).read();
}

// A PDF text string: UTF-16 with its byte-order mark.
QByteArray pdfText(const QString& text)
{
    QStringEncoder utf16(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
    return utf16(text);
}

// Decoding hides how the pixels were packed, so this reads the TIFF tag instead. A missing tag
// gives -1, which matches neither value the test expects.
long tiffCompression(const QByteArray& data)
{
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(data.constData()), long(data.size()));
    image->readMetadata();
    const auto found = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Compression"));
    return found == image->exifData().end() ? -1 : found->toLong();
}

} // namespace

TEST(TavImageEncoders, BitmapFormatsDecodeBack)
{
    const TavBitmapImage image = gradientImage(32, 16);
    const auto png = TavPNGDataFromImage(image);
    ASSERT_TRUE(png);
    // Images of different pixel formats never compare equal, and the reader may choose its own
    // format, so the result is converted first.
    EXPECT_EQ(decoded(*png).convertToFormat(QImage::Format_RGBA8888), image.bitmap());

    // JPEG loses detail, so the pixels are not compared; the test checks the size and that higher
    // quality takes more bytes.
    const auto best = TavJPEGDataFromImage(image, 1.0);
    const auto worst = TavJPEGDataFromImage(image, 0.0);
    ASSERT_TRUE(best && worst);
    EXPECT_EQ(decoded(*best).size(), QSize(32, 16));
    EXPECT_GT(best->size(), worst->size());

    EXPECT_FALSE(TavPNGDataFromImage(TavBitmapImage()));
    EXPECT_FALSE(TavHEICDataFromImage(TavBitmapImage(), 0.8));
}

TEST(TavImageEncoders, TIFFIsUncompressedUnlessLZW)
{
    const TavBitmapImage image = gradientImage(40, 20);
    const auto plain = TavTIFFDataFromImage(image, false);
    const auto lzw = TavTIFFDataFromImage(image, true);
    ASSERT_TRUE(plain && lzw);
    // In TIFF, compression 1 means none and 5 means LZW.
    EXPECT_EQ(tiffCompression(*plain), 1);
    EXPECT_EQ(tiffCompression(*lzw), 5);
    EXPECT_EQ(decoded(*lzw).convertToFormat(QImage::Format_RGBA8888), image.bitmap());
}

TEST(TavImageEncoders, HEICCarriesTheImage)
{
    for (const bool alpha : {false, true}) {
        const auto heic = TavHEICDataFromImage(gradientImage(64, 48, alpha), 0.8);
        ASSERT_TRUE(heic);
        // An HEIC file opens with a four-byte box length, which is skipped here. The box type and
        // the main brand follow.
        EXPECT_EQ(heic->mid(4, 8), QByteArray("ftypheic"));
    }
}

// A failed encode is reported as nothing, never as empty data an export would write.
TEST(TavImageEncoders, FailedHEICEncodeGivesNothing)
{
    // The bitmap itself is valid, so this failure comes from encoding and not from the check for a
    // null image.
    QImage tooTall(1, 9000, QImage::Format_RGB888);
    tooTall.fill(Qt::red);
    EXPECT_FALSE(TavHEICDataFromImage(TavBitmapImage(tooTall), 0.8).has_value());
}

TEST(TavImageEncoders, PDFPagesMeasureTheImageAtTheResolution)
{
    // PDF pages are measured in points, 72 to the inch: 600 pixels at 300 per inch are 2 inches or
    // 144 points, and 300 pixels are 72.
    const auto pdf = TavPDFDataFromImages({gradientImage(600, 300), gradientImage(300, 600)}, 300,
                                          {{"Title", "Sunset"}, {"Creator", "Tavlora"}, {"Author", "nobody"}});
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->startsWith("%PDF"));
    const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    QList<QSizeF> pages;
    // Latin-1 maps each byte to one character, so binary streams in the file cannot upset the
    // search.
    for (auto it = mediaBox.globalMatch(QString::fromLatin1(*pdf)); it.hasNext();) {
        const auto match = it.next();
        pages.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    }
    EXPECT_EQ(pages, (QList<QSizeF>{{144, 72}, {72, 144}}));
    EXPECT_TRUE(pdf->contains("/Title (" + pdfText("Sunset") + ")"));
    EXPECT_TRUE(pdf->contains("/Creator (" + pdfText("Tavlora") + ")"));
    // Cutting off the two bytes of the byte-order mark lets the search find the name in UTF-16
    // with or without one. The author entry must not reach the file at all.
    EXPECT_FALSE(pdf->contains(pdfText("nobody").mid(2)));
}
