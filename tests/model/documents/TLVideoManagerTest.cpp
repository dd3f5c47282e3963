// Time-lapse segments carried into packages and back, in recording order.

#include "tests/model/documents/PackageFiles.h"
#include "tests/model/documents/PackageFixture.h"
#include "tests/model/timelapse/MovieProbe.h"
#include "tests/support/TemporarySettings.h"

#include "model/documents/TLDocumentPackageSaver.h"
#include "model/documents/TLDocumentReader.h"
#include "model/documents/TLDocumentWrapper.h"
#include "model/documents/TLDocumentZipArchive.h"
#include "model/documents/TLVideoDirectory.h"
#include "model/documents/TLVideoFileOperation.h"
#include "model/documents/TLVideoManager.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavFileWrapper.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace packagefiles;

namespace {

// Comparing bare file names keeps the expected lists free of the temporary folders' paths.
QStringList names(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths) result.append(QFileInfo(path).fileName());
    return result;
}

TEST(TLVideoManagerTest, SegmentsSortWithoutDigitsFirstThenByValue)
{
    // A plain text order would put "video 10" before "video 2". The number is compared by value,
    // so 2 comes before 10, and names without digits come before both.
    const QStringList sorted = TLVideoManager::sortedVideosByName({QStringLiteral("/v/video 10.mov"), QStringLiteral("/v/video 2.mov"), QStringLiteral("/v/first.mov"), QStringLiteral("/v/video.mov")});
    EXPECT_EQ(names(sorted), (QStringList{QStringLiteral("first.mov"), QStringLiteral("video.mov"), QStringLiteral("video 2.mov"), QStringLiteral("video 10.mov")}));
}

TEST(TLVideoManagerTest, SavesCarrySavedThenNewSegmentsInOrder)
{
    QTemporaryDir folder;
    const QString docId = fixture::newIdentifier();
    const QString saved = TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId);
    const QString recorded = TLVideoDirectory::newVideosDocumentTemporaryDirectoryWithDocId(docId);
    // Each segment holds a different word, so a check of the contents also tells which folder a
    // segment came from.
    write(saved + QStringLiteral("/video.mov"), "one");
    write(saved + QStringLiteral("/video 2.mov"), "two");
    write(saved + QStringLiteral("/video 3.mov"), "three");
    // This name is taken among the saved segments too. The new segment must follow them under the
    // next number, so "four" ends up in "video 4.mov".
    write(recorded + QStringLiteral("/video.mov"), "four");

    fixture::Image image(TavSize(8, 8));
    image.addRasterLayer(fixture::filledImage(2, 2, Qt::red));
    TLDocumentPackageSaver saver(TLDocumentWrapper::create());
    const QString package = folder.path() + QStringLiteral("/Pic.tavlora");
    // The writer returns an error, so a false value means that the package was saved.
    ASSERT_FALSE(saver.writePackageToURLOriginalContentsURL(image, package, {}, docId));
    EXPECT_FALSE(saver.warning());
    const QMap<QString, QByteArray> videos{{QStringLiteral("Videos/video.mov"), "one"}, {QStringLiteral("Videos/video 2.mov"), "two"},
                                           {QStringLiteral("Videos/video 3.mov"), "three"}, {QStringLiteral("Videos/video 4.mov"), "four"}};
    QMap<QString, QByteArray> files = snapshot(package);
    // The snapshot covers the whole package, and only the entries of its "Videos" folder matter
    // here.
    files.removeIf([](const auto& item) { return !item.key().startsWith(QLatin1String("Videos/")); });
    EXPECT_EQ(files, videos);
    // After the save the new segment belongs to the saved ones: the recording folder is empty and
    // the saved folder has grown from three to four. A second save therefore does not add it
    // again.
    EXPECT_TRUE(TLVideoManager::videosFromURL(recorded).isEmpty());
    EXPECT_EQ(TLVideoManager::videosFromURL(saved).size(), 4);

    // The zipped form holds the same segments; reading a package copies them into the saved ones.
    ASSERT_FALSE(saver.writeZippedToURL(image, folder.path() + QStringLiteral("/Pic.tavlora.zip"), docId));
    std::optional<TavError> unzipError;
    const auto tree = TLDocumentZipArchive::unzipTavloraFileOutError(folder.path() + QStringLiteral("/Pic.tavlora.zip"), &unzipError);
    ASSERT_TRUE(tree) << (unzipError ? unzipError->message.toStdString() : std::string());
    QStringList zipped;
    for (const auto& [name, child] : tree->fileWrapperNamed(QStringLiteral("Videos"))->fileWrappers()) zipped.append(name + QLatin1Char('=') + QString::fromUtf8(child->regularFileContents()));
    // The entries come in the order of their names as text. A space sorts before a full stop, so
    // "video 2.mov" to "video 4.mov" precede "video.mov".
    EXPECT_EQ(zipped, (QStringList{QStringLiteral("video 2.mov=two"), QStringLiteral("video 3.mov=three"), QStringLiteral("video 4.mov=four"), QStringLiteral("video.mov=one")}));

    // A fresh identifier has empty video folders, so the first read finds no name taken.
    const QString otherDoc = fixture::newIdentifier();
    std::optional<TavError> readError;
    fixture::reader()->readAndCopyVideosWithDocIdError(package, otherDoc, &readError);
    EXPECT_FALSE(readError);
    EXPECT_EQ(names(TLVideoManager::videosFromURL(TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(otherDoc))),
              (QStringList{QStringLiteral("video.mov"), QStringLiteral("video 2.mov"), QStringLiteral("video 3.mov"), QStringLiteral("video 4.mov")}));
    // Segments that cannot be copied (their names are taken) are reported, each one.
    fixture::reader()->readAndCopyVideosWithDocIdError(package, otherDoc, &readError);
    ASSERT_TRUE(readError);
    EXPECT_EQ(readError->code, TLDocumentReader::kCopyFailed);
    int failures = 0;
    // Each error links to the one beneath it. Walking the chain from the first to the last counts
    // one failure for each of the four segments.
    for (const TavError* link = &*readError; link; link = link->underlying.get()) ++failures;
    EXPECT_EQ(failures, 4);
}

// A document without video (or whose video was purged) saves an empty "Videos" folder.
TEST(TLVideoManagerTest, NoSegmentsAnEmptyVideosFolder)
{
    QTemporaryDir folder;
    fixture::Image image(TavSize(8, 8));
    TLDocumentPackageSaver saver(TLDocumentWrapper::create());
    ASSERT_FALSE(saver.writePackageToURLOriginalContentsURL(image, folder.path() + QStringLiteral("/Pic.tavlora"), {}, fixture::newIdentifier()));
    // The folder must be there even though nothing goes into it.
    EXPECT_TRUE(QFileInfo(folder.path() + QStringLiteral("/Pic.tavlora/Videos")).isDir());
    EXPECT_TRUE(listing(folder.path() + QStringLiteral("/Pic.tavlora/Videos")).isEmpty());
}

TEST(TLVideoManagerTest, ASegmentThatCannotBeCopiedIsReportedOnceAndKeptForTheNextSave)
{
    QTemporaryDir folder;
    const QString docId = fixture::newIdentifier();
    const QString saved = TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId);
    write(saved + QStringLiteral("/video.mov"), "one");
    // Only regular files are carried: a segment reached through a link cannot be copied.
    write(folder.path() + QStringLiteral("/elsewhere.mov"), "two");
    // The link has the name of an ordinary second segment, so it is picked up like one and fails
    // only when it is to be copied.
    ASSERT_TRUE(QFile::link(folder.path() + QStringLiteral("/elsewhere.mov"), saved + QStringLiteral("/video 2.mov")));
    QStringList crumbs;
    // The observer is shared by the whole program and writes to a local list. It has to be taken
    // off again before that list goes out of scope.
    TavBreadcrumbs::setObserver([&](const QString& line) { crumbs.append(line); });

    fixture::Image image(TavSize(8, 8));
    TLDocumentPackageSaver saver(TLDocumentWrapper::create());
    const QString package = folder.path() + QStringLiteral("/Pic.tavlora");
    // The save itself succeeds. A segment that is left out becomes a warning and not an error, so
    // the picture is not lost with it.
    EXPECT_FALSE(saver.writePackageToURLOriginalContentsURL(image, package, {}, docId));
    TavBreadcrumbs::setObserver({});
    ASSERT_TRUE(saver.warning());
    // With one failed segment the warning has no further error beneath it, which shows that the
    // failure was not recorded twice.
    EXPECT_FALSE(saver.warning()->underlying);
    EXPECT_EQ(listing(package + QStringLiteral("/Videos")), QStringList{QStringLiteral("video.mov")});
    // Both names are still in the saved folder, so the next save can try the second segment again.
    EXPECT_EQ(names(TLVideoManager::videosFromURL(saved)), (QStringList{QStringLiteral("video.mov"), QStringLiteral("video 2.mov")}));
    ASSERT_EQ(crumbs.size(), 1);
    EXPECT_TRUE(crumbs[0].contains(QStringLiteral("video 2.mov")));
}

TEST(TLVideoManagerTest, FrameSizesFollowTheRule)
{
    TemporarySettings settings;
    // The value goes up to the next multiple of 16 and is at least 160. So 161 becomes 11 × 16 =
    // 176, 1000 becomes 63 × 16 = 1008, and 100 is raised to 160.
    EXPECT_EQ(TLVideoManager::valueDivisibleBy16(161), 176);
    EXPECT_EQ(TLVideoManager::valueDivisibleBy16(1000), 1008);
    EXPECT_EQ(TLVideoManager::valueDivisibleBy16(100), 160);
    // By default a frame fits into 1920 × 1080. A picture of 4000 × 3000 is scaled by 0.36 to 1440
    // × 1080, and one of 3000 × 1000 by 0.64 to 1920 × 640. At 1000 × 800 no scaling is needed and
    // just the width is rounded up, to 1008.
    const struct {
        TavSize picture, frame;
    } cases[] = {{{4000, 3000}, {1440, 1080}}, {{1000, 800}, {1008, 800}}, {{100, 100}, {160, 160}}, {{1001, 801}, {1009, 802}}, {{3000, 1000}, {1920, 640}}};
    for (const auto& c : cases) EXPECT_EQ(TLVideoManager::videoSizeForSize(c.picture), c.frame) << c.picture.width << "x" << c.picture.height;
    // The square is first limited to 1080 × 1080. Its width then goes up to 68 × 16 = 1088, while
    // the height stays.
    EXPECT_EQ(TLVideoManager::videoSizeForSize(TavSize(5000, 5000)), TavSize(1088, 1080));
    TLSettings::setIntegerForKey(1, TLSettingVideoRecordingQualityKey);
    EXPECT_EQ(TLVideoManager::maxVideoSize(), TavSize(3840, 2160));
    // With the larger limit the square becomes 2160 × 2160. As 2160 is 135 × 16, the width needs
    // no rounding.
    EXPECT_EQ(TLVideoManager::videoSizeForSize(TavSize(5000, 5000)), TavSize(2160, 2160));
    TLSettings::setIntegerForKey(2, TLSettingVideoRecordingQualityKey);
    // The value 2 gives the same frame as the default, so of the values tried here only 1 selects
    // the larger limit.
    EXPECT_EQ(TLVideoManager::videoSizeForSize(TavSize(5000, 5000)), TavSize(1088, 1080));

    const QVariantMap segment = TLVideoManager::videoSettingsWithCodecWithWidthAndHeightSizeLimit(TLVideoManager::videoCodecTypeH264, 1001, 801, true);
    EXPECT_EQ(segment, (QVariantMap{{TLVideoManager::kVideoCodecKey, TLVideoManager::videoCodecTypeH264}, {TLVideoManager::kVideoWidthKey, 1009},
                                    {TLVideoManager::kVideoHeightKey, 802}}));
    // Without the limit the picture keeps its size, its width rounded up.
    const QVariantMap animation = TLVideoManager::videoSettingsWithCodecWithWidthAndHeightSizeLimit(TLVideoManager::videoCodecTypeHEVC, 5000, 3000, false);
    // 5000 lies between 312 × 16 and 313 × 16 and goes up to 5008. The height of 3000 is no
    // multiple of 16 either, but it is kept.
    EXPECT_EQ(animation.value(TLVideoManager::kVideoWidthKey).toInt(), 5008);
    EXPECT_EQ(animation.value(TLVideoManager::kVideoHeightKey).toInt(), 3000);
}

// ---- The writer ----------------------------------------------------------------------------------

QImage filledFrame(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(color);
    return image;
}

QVariantMap settingsFor(const QString& codec, int width, int height)
{
    // The recording limit is on here. The 160 × 160 used by most tests passes unchanged, being the
    // smallest size and a multiple of 16.
    return TLVideoManager::videoSettingsWithCodecWithWidthAndHeightSizeLimit(codec, width, height, true);
}

// Finishes the writer and waits for its completion on the main thread.
QString finished(TLVideoManager& writer)
{
    bool called = false;
    QString file;
    // The completion writes to local variables by reference, so the function must not return
    // before it has run.
    writer.finishVideoWithCompletion([&](const QString& url) {
        called = true;
        file = url;
    });
    // The wait keeps the event loop running, which the completion needs to arrive on this thread.
    // It gives up after 20 seconds and fails the check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return called; }, 20000));
    return file;
}

TEST(TLVideoManagerTest, SegmentsAndStillsAreNamedInTheirFoldersAndKeepTheirFrames)
{
    const QString docId = fixture::newIdentifier();
    const QString recorded = TLVideoDirectory::newVideosDocumentTemporaryDirectoryWithDocId(docId);
    ASSERT_EQ(recorded, TavDirectoryUtility::temporaryDirectory() + QLatin1Char('/') + docId + QStringLiteral("/newVideo"));

    // A still of 3.0 s: 90 frames and 3.0 s, one frame written by the worker.
    const auto still = TLVideoManager::createFirstFrameWithSettingsMergeDocId(settingsFor(TLVideoManager::videoCodecTypeJPEG, 160, 160), true, docId);
    EXPECT_EQ(still->fileURL(), TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(docId) + QStringLiteral("/first.mov"));
    // A still needs no opening call, since this one call brings the writer to its full length. At
    // 30 frames a second, 3.0 s make the 90 frames expected below.
    still->createEndingMovieColorSpace(filledFrame(160, 160, Qt::red), QColorSpace());
    EXPECT_EQ(still->frameCounter(), 90);
    ASSERT_EQ(finished(*still), still->fileURL());
    const movieprobe::Movie stillMovie = movieprobe::decode(still->fileURL());
    EXPECT_EQ(stillMovie.info.codecTag, QStringLiteral("jpeg"));
    EXPECT_EQ(stillMovie.frames.size(), 90);
    // The duration is checked as well as the number of frames, because a movie could hold 90
    // frames with wrong times.
    EXPECT_NEAR(stillMovie.info.duration, 3.0, 1e-6);

    // Segments: frame 0 at the start, then one frame per addition at k/30 s.
    const auto first = TLVideoManager::createWithSettingsMergeDocId(settingsFor(TLVideoManager::videoCodecTypeH264, 160, 160), false, docId);
    const auto second = TLVideoManager::createWithSettingsMergeDocId(settingsFor(TLVideoManager::videoCodecTypeH264, 160, 160), false, docId);
    EXPECT_EQ(first->fileURL(), recorded + QStringLiteral("/video.mov"));
    // The second writer is made before the first has received a frame and still gets the next
    // number. A name must therefore be taken when the writer is created.
    EXPECT_EQ(second->fileURL(), recorded + QStringLiteral("/video 2.mov"));
    // The frames are 400 × 400 while the writer was set up for 160 × 160, so it has to bring them
    // to its own size.
    first->startVideoWithImageImageColorSpace(filledFrame(400, 400, Qt::white), QColorSpace(QColorSpace::SRgb));
    first->addImageToVideoImageColorSpace(filledFrame(400, 400, Qt::blue), QColorSpace());
    // An empty image adds no frame and leaves the counter alone, so the count below is 2: the
    // opening frame and the blue one.
    first->addImageToVideoImageColorSpace(QImage(), QColorSpace());
    EXPECT_EQ(first->frameCounter(), 2);
    // After the opening frame a 2.0-s still fills up to 60 frames.
    first->createBeginMovieColorSpace(filledFrame(400, 400, Qt::green), QColorSpace());
    // The still fills the movie up to a length instead of adding its own. 2.0 s at 30 frames a
    // second are 60 frames, so 58 join the two already there.
    EXPECT_EQ(first->frameCounter(), 60);
    ASSERT_EQ(finished(*first), first->fileURL());
    const movieprobe::Movie segment = movieprobe::decode(first->fileURL());
    EXPECT_EQ(segment.info.codecTag, QStringLiteral("avc1"));
    ASSERT_EQ(segment.frames.size(), 60);
    EXPECT_NEAR(segment.info.duration, 2.0, 1e-6);
    // The first, second and last frames are sampled. Frame 59 belongs at 59 / 30 s, about 1.967 s,
    // which leaves one frame's length up to the end at 2.0 s.
    for (const int k : {0, 1, 59}) EXPECT_NEAR(segment.frames[k].time, k / 30.0, 1e-6) << k;
    // The second frame must be the blue one. The comparison is made in the middle of the picture
    // and allows for small differences, as the encoding is lossy.
    EXPECT_TRUE(movieprobe::near(segment.frames[1].image.pixel(80, 80), Qt::blue));
    // A writer finished without frames still completes its file.
    EXPECT_EQ(finished(*second), second->fileURL());
}

TEST(TLVideoManagerTest, AnAnimationWriterTimesFramesByItsRateInTheContainerAskedFor)
{
    QTemporaryDir folder;
    const auto animation = TLVideoManager::createFirstFrameWithSettingsFileTypeFileURL(settingsFor(TLVideoManager::videoCodecTypeH264, 160, 160),
                                                                                      TavMovieContainer::MPEG4, folder.filePath(QStringLiteral("Pic.mp4")));
    // One frame lasts 1/12 s instead of the 1/30 s of a recording. The time is set before the
    // first frame is added.
    animation->setFrameTime({1, 12});
    animation->startVideoWithImageImageColorSpace(filledFrame(160, 160, Qt::red), QColorSpace());
    // The opening call already supplied frame 0, so three additions make four frames.
    for (int k = 1; k < 4; ++k) animation->addImageToVideoImageColorSpace(filledFrame(160, 160, Qt::red), QColorSpace());
    ASSERT_EQ(finished(*animation), folder.filePath(QStringLiteral("Pic.mp4")));
    const movieprobe::Movie movie = movieprobe::decode(folder.filePath(QStringLiteral("Pic.mp4")));
    EXPECT_EQ(movie.info.majorBrand, QStringLiteral("isom"));
    ASSERT_EQ(movie.frames.size(), 4);
    // Frame k belongs at k / 12 s, so the last of the four starts at 0.25 s.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(movie.frames[k].time, k / 12.0, 1e-6) << k;
}

// The application's document controller, reduced to the active document's file.
class ActiveFileController : public TavDocumentControllerInterface {
public:
    explicit ActiveFileController(QString file) : m_file(std::move(file)) {}
    std::shared_ptr<TavImage3> activeImage() const override { return nullptr; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return nullptr; }
    // The name of an export is taken from this path. The image and the notification centre are not
    // needed for that and stay null.
    QString activeDocumentFileURL() const override { return m_file; }

private:
    QString m_file;
};

TEST(TLVideoManagerTest, AnAnimationExportIsNamedAfterTheActiveDocumentAndTimedByTheEditorRate)
{
    TemporarySettings settings;
    TLSettings::setIntegerForKey(12, TLSettingsAnimationEditorFPS);
    const QString docId = fixture::newIdentifier();
    const QString merged = TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(docId);

    const auto untitled = TLVideoManager::setupVideoManegerWithCodecFileTypeSizeDocId(TLVideoManager::videoCodecTypeH264, TavMovieContainer::MPEG4,
                                                                                     TavSize(2560, 1440), docId);
    // No document is active yet, so the export gets a fallback name. Its ending follows the
    // container: "mp4" for MPEG4 and "mov" for QuickTime below.
    EXPECT_EQ(untitled->fileURL(), merged + QStringLiteral("/Untitled.mp4"));
    EXPECT_EQ(untitled->frameTime().timescale, 12);
    // The picture's own size: the recording limit of 1920 × 1080 does not apply to an export.
    EXPECT_EQ(untitled->videoSize(), TavSize(2560, 1440));

    TavDocumentControllerInterface::setSharedDocumentController(std::make_shared<ActiveFileController>(QStringLiteral("/pictures/Walk Cycle.tavlora")));
    const auto named = TLVideoManager::setupVideoManegerWithCodecFileTypeSizeDocId(TLVideoManager::videoCodecTypeH264, TavMovieContainer::QuickTime,
                                                                                  TavSize(320, 240), docId);
    const auto again = TLVideoManager::setupVideoManegerWithCodecFileTypeSizeDocId(TLVideoManager::videoCodecTypeH264, TavMovieContainer::QuickTime,
                                                                                  TavSize(320, 240), docId);
    // The controller is shared by the whole program. It is taken away again so that later tests do
    // not see this document as the active one.
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    EXPECT_EQ(named->fileURL(), merged + QStringLiteral("/Walk Cycle.mov"));
    // The first writer already holds "Walk Cycle.mov", so the second export of the same document
    // gets a number instead of replacing it.
    EXPECT_EQ(again->fileURL(), merged + QStringLiteral("/Walk Cycle 2.mov"));
    for (const auto& writer : {untitled, named, again}) finished(*writer);
}

TEST(TLVideoManagerTest, AnimationFramesFitTheWebOrTheLargeLimitAndAreNeverEnlarged)
{
    struct Case {
        QSize picture;
        bool web;
        QSize expected;
    };
    // For the web, 1000 × 500 is scaled by 0.48 to 480 × 240. In the large form, 5000 × 1000 is
    // scaled by 0.4096, and its height of 409.6 is rounded to 410. A picture of 4096 × 4096 passes
    // unchanged, and the small ones keep their size in both forms.
    const Case cases[] = {
        {{1000, 500}, true, {480, 240}},   {{300, 200}, true, {300, 200}},   {{5000, 1000}, false, {2048, 410}},
        {{4096, 4096}, false, {4096, 4096}}, {{300, 200}, false, {300, 200}},
    };
    for (const Case& c : cases) {
        const QImage frame = filledFrame(c.picture.width(), c.picture.height(), Qt::red);
        EXPECT_EQ(TLVideoManager::scaleImageAccordingToAnimationResolutionRequirementsWebResolution(frame, c.web).size(), c.expected)
            << c.picture.width() << " web " << c.web;
    }
}

TEST(TLVideoManagerTest, AWriterWithoutAFileDropsFramesAndFinishesAtOnce)
{
    QTemporaryDir folder;
    const auto broken = TLVideoManager::createFirstFrameWithSettingsFileTypeFileURL(settingsFor(TLVideoManager::videoCodecTypeH264, 160, 160),
                                                                                   TavMovieContainer::QuickTime, folder.filePath(QStringLiteral("missing/video.mov")));
    // The folder "missing" does not exist, so the file cannot be created. The writer object is
    // still returned, and canWrite() is how a caller learns of the failure.
    EXPECT_FALSE(broken->canWrite());
    broken->startVideoWithImageImageColorSpace(filledFrame(160, 160, Qt::red), QColorSpace());
    broken->createEndingMovieColorSpace(filledFrame(160, 160, Qt::red), QColorSpace());
    // Both calls are accepted without effect, so a caller need not check the writer before each
    // frame.
    EXPECT_EQ(broken->frameCounter(), 0);
    bool called = false;
    // The start value is not empty, so an empty result below must come from the completion.
    QString file = QStringLiteral("unset");
    broken->finishVideoWithCompletion([&](const QString& url) {
        called = true;
        file = url;
    });
    // There is no wait before this check. Without a file there is no work to wait for, and the
    // completion has to run inside the call.
    EXPECT_TRUE(called);
    EXPECT_TRUE(file.isEmpty());
}

TEST(TLVideoManagerTest, AFrameThatFindsNoRoomIsDroppedAfterFifteenWaits)
{
    const QString docId = fixture::newIdentifier();
    const auto writer = TLVideoManager::createWithSettingsMergeDocId(settingsFor(TLVideoManager::videoCodecTypeH264, 160, 160), false, docId);
    // With the worker held no frame leaves the queue, so it fills up in the same way on a fast and
    // on a slow machine.
    writer->setWorkerHeldForTesting(true);
    writer->startVideoWithImageImageColorSpace(filledFrame(160, 160, Qt::red), QColorSpace());
    // The opening frame took the first place, so the loop starts at 1 and adds seven more. That
    // fills the eight places of the queue.
    for (int k = 1; k < TLVideoManager::kQueuedFrameLimit; ++k) writer->addImageToVideoImageColorSpace(filledFrame(160, 160, Qt::red), QColorSpace());
    EXPECT_EQ(writer->frameCounter(), 8);
    QElapsedTimer clock;
    clock.start();
    writer->addImageToVideoImageColorSpace(filledFrame(160, 160, Qt::blue), QColorSpace());
    // Fifteen waits of 20 ms make 300 ms. One wait is allowed for as tolerance, so at least 280 ms
    // must have passed.
    EXPECT_GE(clock.elapsed(), 15 * 20 - 20);
    // The dropped frame is not counted. The counter has to match the frames that really reach the
    // movie.
    EXPECT_EQ(writer->frameCounter(), 8);
    // A still cannot get in either: its loop ends.
    writer->createEndingMovieColorSpace(filledFrame(160, 160, Qt::blue), QColorSpace());
    // The still gives up when a frame is refused. Otherwise it would go through the waits again
    // for each of its missing frames.
    EXPECT_EQ(writer->frameCounter(), 8);
    // Finishing lets the worker go: the eight frames are in the movie.
    ASSERT_EQ(finished(*writer), writer->fileURL());
    EXPECT_EQ(movieprobe::decode(writer->fileURL()).frames.size(), 8);
}

TEST(TLVideoManagerTest, AnExportWaitsForTheEncoderInsteadOfDroppingFrames)
{
    QTemporaryDir folder;
    const auto writer = TLVideoManager::createFirstFrameWithSettingsFileTypeFileURL(settingsFor(TLVideoManager::videoCodecTypeH264, 160, 160),
                                                                                   TavMovieContainer::MPEG4, folder.filePath(QStringLiteral("Walk.mp4")));
    // The queue is filled as in the test before, but this time the worker is released while the
    // caller waits.
    writer->setWorkerHeldForTesting(true);
    writer->startVideoWithImageImageColorSpace(filledFrame(160, 160, Qt::red), QColorSpace());
    for (int k = 1; k < TLVideoManager::kQueuedFrameLimit; ++k) writer->addImageToVideoImageColorSpace(filledFrame(160, 160, Qt::red), QColorSpace());
    // The encoder stays busy for longer than a recording waits, then catches up.
    std::thread encoder([&writer] {
        // The pause is 600 ms, twice the 300 ms after which a recording drops its frame. A writer
        // that kept to the recording's limit would lose the ninth frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(15 * 20 * 2));
        writer->setWorkerHeldForTesting(false);
    });
    // This call blocks the test's own thread until there is room, which is why the worker has to
    // be released from another thread.
    writer->addImageToVideoWaitingForRoomImageColorSpace(filledFrame(160, 160, Qt::blue), QColorSpace());
    // The thread uses the writer by reference, so it must have ended before the writer does.
    encoder.join();
    EXPECT_EQ(writer->frameCounter(), 9);
    ASSERT_EQ(finished(*writer), writer->fileURL());
    const movieprobe::Movie movie = movieprobe::decode(writer->fileURL());
    ASSERT_EQ(movie.frames.size(), 9);
    // The last frame is the blue one that had to wait. The count alone would not show that it kept
    // its place at the end.
    EXPECT_TRUE(movieprobe::near(movie.frames[8].image.pixel(80, 80), Qt::blue));
}

// ---- Folders -------------------------------------------------------------------------------------

TEST(TLVideoManagerTest, FoldersTellWhetherVideoExistsAndKeepMergedMovies)
{
    const QString docId = fixture::newIdentifier();
    EXPECT_FALSE(TLVideoManager::videoRecordedWithDocId(docId));
    const QString saved = TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId);
    const QString recorded = TLVideoDirectory::newVideosDocumentTemporaryDirectoryWithDocId(docId);
    const QString merge = TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(docId);
    write(recorded + QStringLiteral("/.hidden"), "x");
    // A hidden file does not count as video, even though the recording folder is no longer empty.
    EXPECT_FALSE(TLVideoManager::videoRecordedWithDocId(docId));
    QFile::remove(recorded + QStringLiteral("/.hidden"));
    write(recorded + QStringLiteral("/video.mov"), "new");
    EXPECT_TRUE(TLVideoManager::videoRecordedWithDocId(docId));
    QFile::remove(recorded + QStringLiteral("/video.mov"));
    write(saved + QStringLiteral("/video.mov"), "saved");
    // The new segment was removed before, so this shows that saved video alone is enough.
    EXPECT_TRUE(TLVideoManager::videoRecordedWithDocId(docId));

    // Movies of an opened document go into an empty "FromDocument" only, under their own names.
    QTemporaryDir folder;
    write(folder.filePath(QStringLiteral("video 2.mov")), "b");
    write(folder.filePath(QStringLiteral("video.mov")), "a");
    // The movies are passed in the wrong order on purpose. Their order must come from the names,
    // not from the list.
    const QStringList movies{folder.filePath(QStringLiteral("video 2.mov")), folder.filePath(QStringLiteral("video.mov"))};
    TLVideoManager::prepareDocumentDirectoryForVideoFiles(movies, docId);
    // The saved folder already has a segment, so nothing is added and the existing file is not
    // replaced by the "a" of the same name.
    EXPECT_EQ(contents(saved + QStringLiteral("/video.mov")), "saved");
    EXPECT_EQ(listing(saved), QStringList{QStringLiteral("video.mov")});
    // A second document, whose saved folder is empty, takes both movies.
    const QString other = fixture::newIdentifier();
    TLVideoManager::prepareDocumentDirectoryForVideoFiles(movies, other);
    EXPECT_EQ(names(TLVideoManager::videosFromURL(TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(other))),
              (QStringList{QStringLiteral("video.mov"), QStringLiteral("video 2.mov")}));

    // After a merge the working files go and the merged movie stays; a save then removes that too.
    TLVideoFileOperation::copyVideoToTemporaryBeforeMergeWithDocId(docId);
    write(merge + QStringLiteral("/first.mov"), "still");
    write(merge + QStringLiteral("/Tavlora_7_3_2025.mov"), "merged");
    // The file is written after the copying, so it plays no part in the merge folder. It is there
    // to show that the cleaning up empties the recording folder as well.
    write(recorded + QStringLiteral("/video.mov"), "new");
    // The two names without digits come first. The merged movie has digits in its name and sorts
    // after them.
    EXPECT_EQ(names(TLVideoManager::videosFromURL(merge)),
              (QStringList{QStringLiteral("first.mov"), QStringLiteral("video.mov"), QStringLiteral("Tavlora_7_3_2025.mov")}));
    TLVideoFileOperation::removeVideoTemporaryFilesWithDocId(docId);
    // The still and the copied segment are gone, while the merged movie stays for its user. The
    // saved segment is kept too, as the check further down shows.
    EXPECT_EQ(listing(merge), QStringList{QStringLiteral("Tavlora_7_3_2025.mov")});
    EXPECT_TRUE(listing(recorded).isEmpty());
    EXPECT_EQ(listing(saved), QStringList{QStringLiteral("video.mov")});
    TLVideoFileOperation::removeVideoMergeFilesWithDocId(docId);
    EXPECT_TRUE(listing(merge).isEmpty());

    TLVideoFileOperation::purgeVideoTemporaryDirectoryWithDocId(docId);
    // Purging removes the document's whole temporary folder and not just its contents, so the
    // saved segment goes as well and no video is found afterwards.
    EXPECT_FALSE(QFileInfo::exists(TavDirectoryUtility::temporaryDirectory() + QLatin1Char('/') + docId));
    EXPECT_FALSE(TLVideoManager::videoRecordedWithDocId(docId));
}

}  // namespace
