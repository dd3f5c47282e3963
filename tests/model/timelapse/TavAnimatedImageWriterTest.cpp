/*
 * Writes short animations of solid-colour images through the PNG and GIF writers and reads the
 * files back from a temporary folder. PNG files are checked by walking their raw chunks, GIF files
 * through Qt's own image and movie readers. Where both formats must behave alike, one test body
 * runs over a table of writer factories. The order is the same throughout: create a writer for a
 * stated image count and rate, add the images, call finalize, then look at the file. finalize
 * returns an optional error, so an empty result means success.
 */
#include "model/timelapse/TavAnimatedGIFWriter.h"
#include "model/timelapse/TavAnimatedPNGWriter.h"

#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QImage filled(QColor color, QSize size = QSize(24, 16))
{
    QImage image(size, QImage::Format_RGBA8888);
    image.fill(color);
    return image;
}

// The chunks of a PNG file of the type, their data in order.
QList<QByteArray> chunksOfType(const QByteArray& png, const QByteArray& type)
{
    QList<QByteArray> found;
    // Skips the 8-byte PNG signature. A chunk is a 4-byte big-endian length, a 4-byte type, the
    // data and a 4-byte checksum, so fewer than 12 remaining bytes cannot hold another one.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == type) found.append(png.mid(at + 8, length));
        // The length counts the data alone: an acTL chunk with 8 data bytes moves the position on
        // by 20.
        at += 12 + length;
    }
    return found;
}

using WriterFactory = std::function<std::unique_ptr<TavAnimatedImageWriter>(const QString&, int, int)>;

// One writer under test: a label for failure messages, the file suffix, and a factory that hides
// which concrete writer is made.
struct Kind {
    const char* name;
    const char* extension;
    WriterFactory make;
};

const Kind kKinds[] = {
    {"PNG", "png", [](const QString& path, int count, int fps) { return TavAnimatedPNGWriter::createWithPathImageCountFramesPerSecond(path, count, fps); }},
    {"GIF", "gif", [](const QString& path, int count, int fps) { return TavAnimatedGIFWriter::createWithPathImageCountFramesPerSecond(path, count, fps); }},
};

TEST(AnimatedImageWriterTest, EveryImageLastsOneTickAndTheAnimationLoopsEndlessly)
{
    QTemporaryDir folder;
    // Three frames of durations 1, 2 and 1 are four images; back and forth, seven.
    for (const int count : {4, 7}) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(testing::Message() << kind.name << " of " << count);
            const QString path = folder.filePath(QStringLiteral("anim%1.%2").arg(count).arg(QLatin1String(kind.extension)));
            auto writer = kind.make(path, count, 10);
            // Hues 40 degrees apart keep neighbouring images distinct; seven images end at 240,
            // short of wrapping round to the first hue.
            for (int i = 0; i < count; ++i) writer->addImage(filled(QColor::fromHsv(i * 40, 255, 255)));
            ASSERT_FALSE(writer->finalize());
            writer.reset();
            if (QByteArray(kind.name) == "GIF") {
                QImageReader reader(path);
                EXPECT_EQ(reader.imageCount(), count);
                // QImageReader reports -1 for an animation that repeats without end.
                EXPECT_EQ(reader.loopCount(), -1);
                for (int i = 0; i < count; ++i) {
                    EXPECT_FALSE(reader.read().isNull());
                    // One tick at 10 images a second is 100 ms. The delay is asked for after each
                    // read, so it belongs to the image just decoded.
                    EXPECT_EQ(reader.nextImageDelay(), 100) << "image " << i;
                }
            } else {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                const QByteArray png = file.readAll();
                const QList<QByteArray> animation = chunksOfType(png, "acTL");
                ASSERT_EQ(animation.size(), 1);
                EXPECT_EQ(qFromBigEndian<quint32>(animation[0].constData()), quint32(count));
                // The acTL data is the image count followed by the number of plays, where 0 stands
                // for endless.
                EXPECT_EQ(qFromBigEndian<quint32>(animation[0].constData() + 4), 0u);
                const QList<QByteArray> controls = chunksOfType(png, "fcTL");
                ASSERT_EQ(controls.size(), count);
                for (const QByteArray& control : controls) {
                    // In fcTL the sequence number, size and offsets fill the first 20 bytes. The
                    // delay follows as a 16-bit numerator and denominator: 1/10 s here.
                    EXPECT_EQ(qFromBigEndian<quint16>(control.constData() + 20), 1);
                    EXPECT_EQ(qFromBigEndian<quint16>(control.constData() + 22), 10);
                }
                // The first image sits in the ordinary IDAT data, so four images give three fdAT
                // chunks.
                EXPECT_EQ(chunksOfType(png, "fdAT").size(), count - 1);
                // Readers without animation show the first image.
                EXPECT_EQ(QImage(path).pixel(3, 3), QColor::fromHsv(0, 255, 255).rgb());
            }
        }
    }
}

TEST(AnimatedImageWriterTest, GIFPlaysItsImagesInTurnAndKeepsTransparency)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rgb.gif"));
    auto writer = TavAnimatedGIFWriter::createWithPathImageCountFramesPerSecond(path, 3, 10);
    const QList<QColor> colors{Qt::red, Qt::green, Qt::blue};
    for (const QColor& color : colors) {
        QImage image = filled(color);
        image.setPixelColor(0, 0, Qt::transparent);
        writer->addImage(image);
    }
    ASSERT_FALSE(writer->finalize());
    QMovie movie(path);
    ASSERT_TRUE(movie.isValid());
    for (const QColor& color : colors) {
        ASSERT_TRUE(movie.jumpToNextFrame());
        const QImage shown = movie.currentImage();
        // The palette keeps 7 bits a channel.
        const QColor got = shown.pixelColor(10, 8);
        // With 7 bits kept, channel values move in steps of 2, so 255 may come back as 254.
        EXPECT_NEAR(got.red(), color.red(), 2);
        EXPECT_NEAR(got.green(), color.green(), 2);
        EXPECT_NEAR(got.blue(), color.blue(), 2);
        EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0);
    }
}

TEST(AnimatedImageWriterTest, AnAnimationMissingImagesOrOfMixedSizesIsAWriteErrorAndNoFile)
{
    QTemporaryDir folder;
    for (const Kind& kind : kKinds) {
        for (const bool mixedSizes : {false, true}) {
            SCOPED_TRACE(testing::Message() << kind.name << (mixedSizes ? " mixed sizes" : " missing images"));
            const QString path = folder.filePath(QStringLiteral("broken.%1").arg(QLatin1String(kind.extension)));
            // Two images are promised. One round delivers a single image, the other a second image
            // of 8 × 8 after one of 24 × 16; both must surface as an error from finalize.
            auto writer = kind.make(path, 2, 10);
            writer->addImage(filled(Qt::red));
            if (mixedSizes) writer->addImage(filled(Qt::red, QSize(8, 8)));
            const auto failure = writer->finalize();
            writer.reset();
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->code, 512);
            EXPECT_FALSE(QFile::exists(path));
        }
    }
}

}  // namespace
