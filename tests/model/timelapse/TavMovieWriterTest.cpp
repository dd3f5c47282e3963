// Movies written frame by frame and decoded again: containers, tags, timing, placement.

#include "tests/model/timelapse/MovieProbe.h"

#include "model/timelapse/TavMovieWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage filled(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(color);
    return image;
}

// Creates a writer and records a test failure with the error's text if that does not work. The
// result is then null, so callers assert on it before appending anything.
std::unique_ptr<TavMovieWriter> writer(const QString& path, TavMovieCodec codec, TavMovieContainer container, QSize size, int fps = 30)
{
    std::optional<TavError> error;
    auto made = TavMovieWriter::createWithPathSettings(path, TavMovieWriterSettings{codec, container, size, fps, {}}, &error);
    EXPECT_TRUE(made) << (error ? error->message.toStdString() : std::string());
    return made;
}

// One row of the container test. The first three fields say what to write; the last three are what
// the decoder must report for the finished file: codec name, codec tag and major brand. Brands are
// four characters long, which is why "qt  " carries two spaces.
struct ContainerCase {
    TavMovieCodec codec;
    TavMovieContainer container;
    const char* file;
    const char* decoder;
    const char* tag;
    const char* brand;
};

// Holds no state of its own; it only ties the test body to the rows listed in the instantiation.
class TavMovieWriterContainers : public ::testing::TestWithParam<ContainerCase> {};

// Each frame keeps its 1/fps s, the last one too; the container is the one asked for.
TEST_P(TavMovieWriterContainers, FramesKeepTheirTimesInTheChosenContainer)
{
    const ContainerCase& c = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(c.file));
    auto movie = writer(path, c.codec, c.container, QSize(160, 96));
    ASSERT_TRUE(movie);
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::white};
    // No repeat count is given, so each image takes one frame, and k places it on the time line.
    for (int k = 0; k < 4; ++k) ASSERT_FALSE(movie->appendImageAtFrameRepeated(filled(160, 96, colors[k]), k));
    ASSERT_FALSE(movie->finish());

    const movieprobe::Movie decoded = movieprobe::decode(path);
    EXPECT_EQ(decoded.info.codecName, QLatin1String(c.decoder));
    EXPECT_EQ(decoded.info.codecTag, QLatin1String(c.tag));
    EXPECT_EQ(decoded.info.majorBrand, QLatin1String(c.brand));
    EXPECT_EQ(decoded.info.size, QSize(160, 96));
    // Four frames at 30 a second last about 0.1333 s. A last frame without a length of its own
    // would give only 0.1 s.
    EXPECT_NEAR(decoded.info.duration, 4.0 / 30, 1e-6);
    ASSERT_EQ(decoded.frames.size(), 4);
    for (int k = 0; k < 4; ++k) {
        // Times count from zero: frame 2 starts at 2/30, about 0.0667 s.
        EXPECT_NEAR(decoded.frames[k].time, k / 30.0, 1e-6) << k;
        EXPECT_TRUE(movieprobe::near(decoded.frames[k].image.pixel(80, 48), colors[k])) << k;
    }
}

// A row for a new codec or container needs the tag and brand the decoder reports, not just the
// settings. H264 appears with both containers, under the same tag but a different brand.
INSTANTIATE_TEST_SUITE_P(Containers, TavMovieWriterContainers,
                         ::testing::Values(ContainerCase{TavMovieCodec::H264, TavMovieContainer::QuickTime, "video.mov", "h264", "avc1", "qt  "},
                                           ContainerCase{TavMovieCodec::PhotoJPEG, TavMovieContainer::QuickTime, "first.mov", "mjpeg", "jpeg", "qt  "},
                                           ContainerCase{TavMovieCodec::H264, TavMovieContainer::MPEG4, "movie.mp4", "h264", "avc1", "isom"},
                                           ContainerCase{TavMovieCodec::HEVC, TavMovieContainer::QuickTime, "hevc.mov", "hevc", "hvc1", "qt  "},
                                           ContainerCase{TavMovieCodec::ProRes4444, TavMovieContainer::QuickTime, "alpha.mov", "prores", "ap4h", "qt  "}));

TEST(TavMovieWriter, AStillIsOneImageRepeatedForItsWholeDuration)
{
    QTemporaryDir folder;
    for (const TavMovieCodec codec : {TavMovieCodec::PhotoJPEG, TavMovieCodec::H264}) {
        const QString path = folder.filePath(codec == TavMovieCodec::H264 ? QStringLiteral("h264.mov") : QStringLiteral("jpeg.mov"));
        auto movie = writer(path, codec, TavMovieContainer::QuickTime, QSize(160, 160), 12);
        ASSERT_TRUE(movie);
        ASSERT_FALSE(movie->appendImageAtFrameRepeated(filled(160, 160, Qt::red), 0));
        // Blue starts at frame 1 and is repeated 23 times, so it fills frames 1 to 23. Together
        // with the red frame 0 that makes 24 frames, or 2 s at 12 a second.
        ASSERT_FALSE(movie->appendImageAtFrameRepeated(filled(160, 160, Qt::blue), 1, 23));
        ASSERT_FALSE(movie->finish());
        const movieprobe::Movie decoded = movieprobe::decode(path);
        EXPECT_NEAR(decoded.info.duration, 2.0, 1e-6);
        ASSERT_EQ(decoded.frames.size(), 24);
        // The last repeat is a decoded frame with its own time, 23/12 or about 1.917 s, rather
        // than one long frame starting at 1/12 s.
        EXPECT_NEAR(decoded.frames[23].time, 23 / 12.0, 1e-6);
        EXPECT_TRUE(movieprobe::near(decoded.frames[23].image.pixel(80, 80), Qt::blue));
    }
}

TEST(TavMovieWriter, TransparencyIsBlackAndAnOddSideIsCodedWithABlackColumn)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("odd.mov"));
    auto movie = writer(path, TavMovieCodec::H264, TavMovieContainer::QuickTime, QSize(175, 160));
    ASSERT_TRUE(movie);
    // The odd width 175 goes up to 176, while the even height stays. The caller keeps passing
    // pictures of the size it asked for.
    EXPECT_EQ(movie->codedSize(), QSize(176, 160));
    // Left half transparent, right half white: the frame shows black, then white up to the padding.
    QImage picture = filled(175, 160, Qt::white);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 87; ++x) picture.setPixelColor(x, y, Qt::transparent);
    ASSERT_FALSE(movie->appendImageAtFrameRepeated(picture, 0));
    ASSERT_FALSE(movie->finish());
    const movieprobe::Movie decoded = movieprobe::decode(path);
    ASSERT_EQ(decoded.frames.size(), 1);
    const QImage& frame = decoded.frames[0].image;
    ASSERT_EQ(frame.size(), QSize(176, 160));
    // Column 40 lies in the transparent part (0 to 86), column 170 in the white part (87 to 174).
    EXPECT_TRUE(movieprobe::near(frame.pixel(40, 80), Qt::black));
    EXPECT_TRUE(movieprobe::near(frame.pixel(170, 80), Qt::white));
    // Column 175 is the padding. It touches white column 174, and lossy coding lets some of that
    // brightness bleed across the edge, hence the wider tolerance of 40. Top, middle and bottom
    // are probed so that a partly filled column is noticed.
    for (const int y : {0, 80, 159}) EXPECT_TRUE(movieprobe::near(frame.pixel(175, y), Qt::black, 40)) << y;
}

// ProRes 4444 keeps what the picture shows: clear stays clear, opaque colour stays as it was, and
// the margins a capped scale leaves are clear too.
TEST(TavMovieWriter, ProRes4444KeepsThePicturesAlpha)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("alpha.mov"));
    auto movie = writer(path, TavMovieCodec::ProRes4444, TavMovieContainer::QuickTime, QSize(160, 96));
    ASSERT_TRUE(movie);
    QImage picture = filled(160, 96, Qt::red);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 80; ++x) picture.setPixelColor(x, y, Qt::transparent);
    ASSERT_FALSE(movie->appendImageAtFrameRepeated(picture, 0));
    // Covering 160 × 96 would need a scale of 10, but the limit is 5.
    ASSERT_FALSE(movie->appendImageAtFrameRepeated(filled(16, 16, Qt::red), 1));
    ASSERT_FALSE(movie->finish());
    const movieprobe::Movie decoded = movieprobe::decode(path);
    ASSERT_EQ(decoded.frames.size(), 2);
    const QImage& halves = decoded.frames[0].image;
    EXPECT_EQ(qAlpha(halves.pixel(20, 48)), 0);
    const QRgb red = halves.pixel(140, 48);
    // Opaque red has to come back nearly exact, so the tolerance is 2 rather than the 24 used for
    // the other codecs.
    EXPECT_EQ(qAlpha(red), 255);
    EXPECT_NEAR(qRed(red), 255, 2);
    EXPECT_NEAR(qGreen(red), 0, 2);
    EXPECT_NEAR(qBlue(red), 0, 2);
    // 16 × 16 scaled by 5 covers 80 × 80 in the middle of the frame.
    EXPECT_EQ(qAlpha(decoded.frames[1].image.pixel(10, 48)), 0);
    // The 80 × 80 picture spans columns 40 to 119 and rows 8 to 87, so (80, 48) is inside it and
    // (10, 48) is in the left margin.
    EXPECT_EQ(qAlpha(decoded.frames[1].image.pixel(80, 48)), 255);
}

// Pins down the placement rule: scale until the frame is covered, but by no more than 5, then
// centre, crop what sticks out and leave the rest black.
TEST(TavMovieWriter, APictureCoversTheFrameScaledAtMostFiveTimes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cover.mov"));
    auto movie = writer(path, TavMovieCodec::PhotoJPEG, TavMovieContainer::QuickTime, QSize(320, 160));
    ASSERT_TRUE(movie);
    // 40 × 40 scaled by 5 (not the 8 that covering needs): 200 × 200, centred, its top and bottom
    // cut off, with black margins left and right. Its left half is red, its right half green.
    QImage picture = filled(40, 40, Qt::green);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x) picture.setPixelColor(x, y, Qt::red);
    ASSERT_FALSE(movie->appendImageAtFrameRepeated(picture, 0));
    ASSERT_FALSE(movie->finish());
    const movieprobe::Movie decoded = movieprobe::decode(path);
    ASSERT_EQ(decoded.frames.size(), 1);
    const QImage& frame = decoded.frames[0].image;
    // The 200 × 200 result starts at column (320 - 200) / 2 = 60. Red therefore covers columns 60
    // to 159 and green 160 to 259, and 20 rows are cut at the top and at the bottom. The four
    // probes at 30, 100, 220 and 290 hit margin, red, green and margin.
    EXPECT_TRUE(movieprobe::near(frame.pixel(30, 80), Qt::black));
    EXPECT_TRUE(movieprobe::near(frame.pixel(100, 80), Qt::red));
    EXPECT_TRUE(movieprobe::near(frame.pixel(220, 80), Qt::green));
    EXPECT_TRUE(movieprobe::near(frame.pixel(290, 80), Qt::black));
}

TEST(TavMovieWriter, AFileThatCannotBeCreatedIsAnError)
{
    QTemporaryDir folder;
    std::optional<TavError> error;
    // The folder "missing" is not created, so the path has no parent directory. Creation must
    // return null and fill in the error, with the path in its message.
    EXPECT_FALSE(TavMovieWriter::createWithPathSettings(folder.filePath(QStringLiteral("missing/video.mov")),
                                                        TavMovieWriterSettings{TavMovieCodec::H264, TavMovieContainer::QuickTime, QSize(160, 160), 30, {}}, &error));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->message.contains(QStringLiteral("missing/video.mov")));
    // The error still holds the writer's failure at this point, so only the null result says
    // anything about the reader.
    EXPECT_FALSE(TavMovieReader::createWithPath(folder.filePath(QStringLiteral("missing/video.mov")), &error));
}

// A movie from outside is used only within the limits of size, rate and duration; what it states
// is reported in its own time scale.
TEST(TavMovieReader, AValidatedOpenRefusesMoviesOutsideTheLimits)
{
    // A movie to write and whether the validated open should accept it. The rows sit at the edges:
    // 240 frames a second passes and 241 does not, a side of 16 passes and one of 8 does not.
    struct Case {
        QSize size;
        int fps;
        bool usable;
    };
    QTemporaryDir folder;
    for (const Case& row : {Case{QSize(160, 96), 30, true}, Case{QSize(16, 16), 240, true}, Case{QSize(160, 160), 241, false}, Case{QSize(8, 160), 30, false}}) {
        const QString path = folder.filePath(QStringLiteral("%1x%2-%3.mov").arg(row.size.width()).arg(row.size.height()).arg(row.fps));
        const auto movie = writer(path, TavMovieCodec::H264, TavMovieContainer::QuickTime, row.size, row.fps);
        // The writer accepts every row, including those to be refused, so a refusal below comes
        // from the reader's own check.
        ASSERT_TRUE(movie);
        ASSERT_FALSE(movie->appendImageAtFrameRepeated(filled(row.size.width(), row.size.height(), Qt::red), 0, 3));
        // The movie has to be finished before the reader opens the same path.
        ASSERT_FALSE(movie->finish());
        std::optional<TavError> error;
        const auto reader = TavMovieReader::createValidatedWithPath(path, &error);
        EXPECT_EQ(bool(reader), row.usable) << path.toStdString();
        // Reader and error exclude each other: an accepted movie leaves the error empty, a refused
        // one sets it.
        EXPECT_EQ(bool(error), !row.usable) << path.toStdString();
        if (!reader) continue;
        EXPECT_DOUBLE_EQ(reader->info().frameRate, row.fps);
        // Asserted first because the next check divides by it.
        ASSERT_GT(reader->info().timescale, 0);
        // The duration is a count of time scale units. Three frames at 30 a second must come to
        // 0.1 s, whatever time scale the file uses.
        EXPECT_DOUBLE_EQ(double(reader->info().durationValue) / reader->info().timescale, 3.0 / row.fps);
    }
}

}  // namespace
