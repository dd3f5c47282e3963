// The banded PNG encoder: what any PNG reader makes of its files.

#include "util/TavParallelPNG.h"

#include <QColorSpace>
#include <QRandomGenerator>
#include <QStringList>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

#include <zlib.h>

namespace {

// Random pixels with every alpha, so a band boundary or a filter slip shows in the read-back.
QImage noise(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGBA8888);
    QRandomGenerator generator(7);
    for (int y = 0; y < height; ++y) generator.fillRange(reinterpret_cast<quint32*>(picture.scanLine(y)), width);
    return picture;
}

}  // namespace

// Sizes from one row (fewer rows than bands) to uneven bands, at both ends of the zlib levels.
TEST(ParallelPNGTest, ReadsBackPixelForPixel)
{
    for (const QSize size : {QSize(1, 1), QSize(5, 1), QSize(3, 17), QSize(333, 101)}) {
        for (const int level : {1, 9}) {
            SCOPED_TRACE(QStringLiteral("%1x%2 level %3").arg(size.width()).arg(size.height()).arg(level).toStdString());
            const QImage picture = noise(size.width(), size.height());
            const std::optional<QByteArray> png = TavParallelPNG::encode(picture, level);
            ASSERT_TRUE(png);
            const QImage read = QImage::fromData(*png, "png").convertToFormat(QImage::Format_RGBA8888);
            ASSERT_EQ(read.size(), size);
            for (int y = 0; y < size.height(); ++y)
                ASSERT_EQ(0, std::memcmp(read.constScanLine(y), picture.constScanLine(y), size_t(size.width()) * 4)) << "row " << y;
        }
    }
}

// A premultiplied picture is written unpremultiplied, with its profile and resolution.
TEST(ParallelPNGTest, KeepsColoursProfileAndResolution)
{
    QImage picture(8, 6, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 100, 50, 128));
    picture.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    picture.setDotsPerMeterX(5906);
    picture.setDotsPerMeterY(3937);
    const std::optional<QByteArray> png = TavParallelPNG::encode(picture, 1);
    ASSERT_TRUE(png);
    const QImage read = QImage::fromData(*png, "png");
    EXPECT_EQ(read.pixelColor(3, 2).alpha(), 128);
    EXPECT_NEAR(read.pixelColor(3, 2).red(), 200, 2);
    EXPECT_NEAR(read.pixelColor(3, 2).green(), 100, 2);
    EXPECT_EQ(read.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    EXPECT_EQ(read.dotsPerMeterX(), 5906);
    EXPECT_EQ(read.dotsPerMeterY(), 3937);
    EXPECT_FALSE(TavParallelPNG::encode(QImage(), 1));
}

// Image data over the chunk limit is cut into IDAT chunks no larger than it, one after the other,
// each with its own checksum; the pixels read back whole. Lowering the limit stands for pictures
// whose data passes the 2^31 − 1 bytes a chunk may hold.
TEST(ParallelPNGTest, ImageDataOverTheChunkLimitIsCutIntoSeveralChunks)
{
    const QImage picture = noise(61, 47);
    for (const int64_t limit : {int64_t(1), int64_t(97), int64_t(4096), TavParallelPNG::kMaxChunkData}) {
        SCOPED_TRACE(limit);
        const std::optional<QByteArray> png = TavParallelPNG::encode(picture, 6, limit);
        ASSERT_TRUE(png);
        QStringList types;
        int idatChunks = 0;
        for (qsizetype at = 8; at < png->size();) {
            ASSERT_LE(at + 12, png->size());
            const auto* bytes = reinterpret_cast<const uchar*>(png->constData() + at);
            const uint32_t length = qFromBigEndian<quint32>(bytes);
            ASSERT_LE(at + 12 + qsizetype(length), png->size());
            const QByteArray type = png->mid(at + 4, 4);
            if (type == "IDAT") {
                EXPECT_LE(int64_t(length), limit);
                ++idatChunks;
            }
            if (types.isEmpty() || types.last() != QString::fromLatin1(type)) types.append(QString::fromLatin1(type));
            const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), bytes + 4, uInt(4 + length)));
            EXPECT_EQ(crc, qFromBigEndian<quint32>(bytes + 8 + length)) << type.constData();
            at += 12 + qsizetype(length);
        }
        // The IDAT chunks follow one another, as the format asks.
        EXPECT_EQ(types, (QStringList{QStringLiteral("IHDR"), QStringLiteral("pHYs"), QStringLiteral("IDAT"), QStringLiteral("IEND")}));
        if (limit < 4096) {
            EXPECT_GT(idatChunks, 1);
        }
        const QImage read = QImage::fromData(*png, "png").convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(read.size(), picture.size());
        for (int y = 0; y < picture.height(); ++y)
            ASSERT_EQ(0, std::memcmp(read.constScanLine(y), picture.constScanLine(y), size_t(picture.width()) * 4)) << "row " << y;
    }
}
