// Joining time-lapse movies: the time line (opening still, sped-up segments, closing still, end
// credits), fitting into the final size, the overlays, the repair pass after a failed join, movies
// that cannot be used, one join at a time, and the length estimates.

#include "tests/model/documents/MovieFixtures.h"
#include "tests/model/documents/PackageFixture.h"
#include "tests/model/timelapse/MovieProbe.h"
#include "tests/support/TemporarySettings.h"

#include "model/documents/TLVideoDirectory.h"
#include "model/documents/TLVideoManager.h"
#include "model/timelapse/TavMovieExporter.h"
#include "platform/TavBreadcrumbs.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One frame at 30 frames per second. It is the tolerance for movie lengths, since a time line need
// not end on a whole frame, and the step back from the end to reach the last frame.
constexpr double kMergeFrame = 1.0 / 30;

using moviefixtures::writeSegment;
using moviefixtures::writeStill;

// Three results must be told apart: a movie path, an error, and an empty path without an error,
// which is how a merge with nothing to join reports. `done` separates that last case from a merge
// that has not reported yet.
struct MergeOutcome {
    bool done = false;
    QString movie;
    std::optional<TavError> error;
};

// Starts a merge; `outcome` is filled on the main thread when it reports back.
void startMerge(const QString& docId, TavSize finalSize, float speed, bool credits, MergeOutcome& outcome, const QImage& picture = QImage())
{
    // The callback writes through a reference, so the caller's `outcome` has to live until the
    // merge reports. The call may also report before it returns, as it does when another merge is
    // running.
    TLVideoManager::mergeVideoFilesWithURLWithImageFinalSizeSpeedIncludeEndCreditsDocIdWithCompletion(
        QString(), picture, finalSize, speed, credits, docId, [&outcome](const QString& movie, const std::optional<TavError>& error) {
            outcome.movie = movie;
            outcome.error = error;
            outcome.done = true;
        });
}

// Blocking form of startMerge: qWaitFor keeps the event loop turning so that the completion can
// arrive, for up to 120 s. The check is an EXPECT because gtest's ASSERT macros need a function
// that returns void.
MergeOutcome merge(const QString& docId, TavSize finalSize, float speed, bool credits, const QImage& picture = QImage())
{
    MergeOutcome outcome;
    startMerge(docId, finalSize, speed, credits, outcome, picture);
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, 120000));
    return outcome;
}

// The decoded frames at these indexes, and the count of all frames.
struct SampledMovie {
    TavMovieInfo info;
    int frameCount = 0;
    // Keyed by the zero-based position in decoding order. An index past the end of the movie has
    // no entry, and QMap::value then gives a null image.
    QMap<int, QImage> frames;
};

// Reads the movie from start to end even when few frames are wanted, because the full count is
// part of the result. A movie that cannot be opened fails the check and gives an empty result, so
// the caller's own checks still run.
SampledMovie sample(const QString& path, QList<int> indexes)
{
    SampledMovie movie;
    const auto reader = TavMovieReader::createWithPath(path);
    EXPECT_TRUE(reader) << path.toStdString();
    if (!reader) return movie;
    movie.info = reader->info();
    while (auto frame = reader->nextFrame()) {
        // `frameCount` is still the index of the current frame here, as it grows on the next line.
        // Keeping just the requested images matters for the large movies: 195 frames of 1440 ×
        // 1080 at four bytes a pixel would take about 1.2 GB.
        if (indexes.contains(movie.frameCount)) movie.frames.insert(movie.frameCount, frame->image);
        ++movie.frameCount;
    }
    return movie;
}

// Keeps the order in which the manager lists the movies. Comparing the result with a QStringList
// therefore checks the order as well as the names.
QStringList fileNames(const QString& folder)
{
    QStringList names;
    for (const QString& file : TLVideoManager::videosFromURL(folder)) names.append(QFileInfo(file).fileName());
    return names;
}

// Gives each test its own document identifier and the merge folder that belongs to it, and
// collects the breadcrumb lines, which are the sole sign of some skipped or refused inputs.
class TLVideoMergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TavBreadcrumbs::setObserver([this](const QString& line) { crumbs.append(line); });
    }
    // The observer holds `this`, so it has to be removed before the fixture and its `crumbs` are
    // destroyed.
    void TearDown() override { TavBreadcrumbs::setObserver({}); }
    QString file(const QString& name) const { return mergeFolder + QLatin1Char('/') + name; }

    // Members are built in the order of declaration and destroyed in reverse, so the settings are
    // in place before the identifier and the folder are made and outlast both.
    TemporarySettings settings;
    QString docId = fixture::newIdentifier();
    // Computed from `docId`, which must stay declared above it.
    QString mergeFolder = TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(docId);
    QStringList crumbs;
};

TEST_F(TLVideoMergeTest, SegmentsAreSpedUpBetweenTheStillsAndCopiesGoWhileMergedMoviesStay)
{
    writeStill(file(QStringLiteral("first.mov")), QSize(160, 160), TLVideoManager::kBeginMovieDuration, Qt::red);
    writeSegment(file(QStringLiteral("video.mov")), QSize(160, 160), 12, Qt::green);
    writeStill(file(QStringLiteral("video 2.mov")), QSize(160, 160), TLVideoManager::kEndingMovieDuration, Qt::blue);
    // Speed 4: the opening still keeps its 2 s, the 12-s segment takes 3 s and the closing still 0.75 s.
    const MergeOutcome outcome = merge(docId, TavSize(160, 160), 4, false);
    ASSERT_FALSE(outcome.error);
    ASSERT_FALSE(outcome.movie.isEmpty());
    const QDate today = QDate::currentDate();
    // Day and month are written without leading zeros: 7 March 2025 gives Tavlora_7_3_2025.mov.
    EXPECT_EQ(QFileInfo(outcome.movie).fileName(), QStringLiteral("Tavlora_%1_%2_%3.mov").arg(today.day()).arg(today.month()).arg(today.year()));
    // At 30 frames per second the cuts fall at 2 s, frame 60, and at 2 + 12 / 4 = 5 s, frame 150.
    // Sampling one frame to either side of a cut pins its place without depending on which segment
    // owns the boundary frame.
    const SampledMovie movie = sample(outcome.movie, {59, 61, 149, 151, 171});
    // 5.75 s is 172.5 frames, so the written length cannot match exactly and may differ by up to
    // one frame.
    EXPECT_NEAR(movie.info.duration, 5.75, kMergeFrame + 1e-6);
    EXPECT_EQ(movie.info.codecName, QStringLiteral("h264"));
    // A brand is a four-character code, so the two trailing spaces belong to it.
    EXPECT_EQ(movie.info.majorBrand, QStringLiteral("qt  "));
    // Colours are compared with a tolerance because H.264 encoding does not keep them exact.
    EXPECT_TRUE(movieprobe::near(movie.frames.value(59).pixel(80, 80), Qt::red));
    EXPECT_TRUE(movieprobe::near(movie.frames.value(61).pixel(80, 80), Qt::green));
    EXPECT_TRUE(movieprobe::near(movie.frames.value(149).pixel(80, 80), Qt::green));
    EXPECT_TRUE(movieprobe::near(movie.frames.value(151).pixel(80, 80), Qt::blue));
    // The index is at the front: "moov" comes before "mdat".
    QFile merged(outcome.movie);
    ASSERT_TRUE(merged.open(QIODevice::ReadOnly));
    const QByteArray bytes = merged.readAll();
    EXPECT_LT(bytes.indexOf("moov"), bytes.indexOf("mdat"));
    // After a successful join the three source files are gone and the merged movie is the one
    // entry left in the folder.
    EXPECT_EQ(fileNames(mergeFolder), QStringList{QFileInfo(outcome.movie).fileName()});
}

TEST_F(TLVideoMergeTest, CreditsExtendTheClosingStillAndDrawTheTitleCard)
{
    const QSize size(1440, 1080);
    writeStill(file(QStringLiteral("first.mov")), size, TLVideoManager::kBeginMovieDuration, Qt::red);
    writeSegment(file(QStringLiteral("video.mov")), size, 0.5, Qt::green);
    writeStill(file(QStringLiteral("video 2.mov")), size, TLVideoManager::kEndingMovieDuration, Qt::blue);
    const QImage picture = moviefixtures::filled(QSize(200, 100), Qt::yellow);
    const MergeOutcome outcome = merge(docId, TavSize(1440, 1080), 1, true, picture);
    ASSERT_FALSE(outcome.error);
    // 2 s, 0.5 s and the closing still's 3 s plus 1 s of credits.
    const SampledMovie movie = sample(outcome.movie, {30, 60, 194});
    EXPECT_NEAR(movie.info.duration, 6.5, kMergeFrame + 1e-6);
    ASSERT_EQ(movie.frameCount, 195);
    // The picture covers the bottom left at its own size until it fades out by 2 s.
    EXPECT_TRUE(movieprobe::near(movie.frames.value(30).pixel(100, 1030), Qt::yellow));
    // The picture is 200 pixels wide, so x = 100 lies on it and x = 300 beside it. Red there shows
    // that it was not stretched across the frame.
    EXPECT_TRUE(movieprobe::near(movie.frames.value(30).pixel(300, 1030), Qt::red));
    EXPECT_TRUE(movieprobe::near(movie.frames.value(60).pixel(100, 1030), Qt::green));
    // The last frame: white text on black.
    const QImage last = movie.frames.value(194);
    // The closing still is blue, so black corners show that the fade has covered the video and not
    // merely that text was drawn over it.
    EXPECT_TRUE(movieprobe::near(last.pixel(5, 5), Qt::black));
    EXPECT_TRUE(movieprobe::near(last.pixel(5, 1075), Qt::black));
    int white = 0;
    for (int y = 0; y < last.height(); ++y) {
        // Each comparison adds 0 or 1. Asking for both red and blue above 200 leaves out the plain
        // red, green, blue and yellow used in the sources.
        for (int x = 0; x < last.width(); ++x) white += qRed(last.pixel(x, y)) > 200 && qBlue(last.pixel(x, y)) > 200;
    }
    // A loose lower bound, because the exact number of white pixels depends on the font that draws
    // the text.
    EXPECT_GT(white, 1000);
}

TEST_F(TLVideoMergeTest, ASmallFrameGetsThePictureButNoTitleCardAndItsClosingStillIsSpedUp)
{
    writeStill(file(QStringLiteral("first.mov")), QSize(208, 304), 0.5, Qt::red);
    writeSegment(file(QStringLiteral("video.mov")), QSize(208, 304), 4, Qt::green);
    writeStill(file(QStringLiteral("video 2.mov")), QSize(208, 304), TLVideoManager::kEndingMovieDuration, Qt::blue);
    MergeOutcome outcome;
    // Started without waiting so that the composition can be inspected while the export session
    // exists. The session is gone once a merge has reported.
    startMerge(docId, TavSize(200, 300), 4, true, outcome, moviefixtures::filled(QSize(40, 40), Qt::yellow));
    ASSERT_TRUE(TLVideoManager::exportSession());
    // This reference points into the running session, so every check that uses it stands before
    // the wait below, which lets the merge finish and the session go.
    const TLVideoComposition& composition = TLVideoManager::exportSession()->composition();
    ASSERT_TRUE(composition.animationTool);
    EXPECT_FALSE(composition.animationTool->drawsCredits);
    EXPECT_FALSE(composition.animationTool->picture.isNull());
    ASSERT_EQ(composition.entries.size(), 3u);
    EXPECT_NEAR(composition.entries[1].targetDuration, 1.0, 1e-6);
    // Credits were asked for, but a frame without a title card gets no extra second, and its
    // closing still is divided by the speed like a segment: 3 / 4 = 0.75 s. With the 0.5 s opening
    // still and 4 / 4 = 1 s of recording the movie lasts 2.25 s.
    EXPECT_NEAR(composition.entries[2].targetDuration, 0.75, 1e-6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, 120000));
    EXPECT_NEAR(movieprobe::decode(outcome.movie).info.duration, 2.25, kMergeFrame + 1e-6);
}

TEST_F(TLVideoMergeTest, AWiderSegmentIsFittedAndCentredWithBlackBands)
{
    writeStill(file(QStringLiteral("first.mov")), QSize(1440, 1080), 0.2, Qt::red);
    writeSegment(file(QStringLiteral("video.mov")), QSize(1920, 1080), 0.5, Qt::green);
    writeStill(file(QStringLiteral("video 2.mov")), QSize(1440, 1080), 0.2, Qt::blue);
    const MergeOutcome outcome = merge(docId, TavSize(1440, 1080), 1, false);
    ASSERT_FALSE(outcome.error);
    // Frame 12 is at 0.4 s, well inside the wide segment, which runs from 0.2 to 0.7 s.
    const SampledMovie movie = sample(outcome.movie, {12});
    const QImage frame = movie.frames.value(12);
    ASSERT_EQ(frame.size(), QSize(1440, 1080));
    // Scaled by 0.75 to 1440 × 810: 135 black rows above and below.
    for (const auto& [y, color] : std::vector<std::pair<int, QColor>>{{130, Qt::black}, {140, Qt::green}, {939, Qt::green}, {950, Qt::black}})
        EXPECT_TRUE(movieprobe::near(frame.pixel(720, y), color)) << y;
    // Green almost at the left edge shows that the fitted segment fills the whole width and has no
    // side bands.
    EXPECT_TRUE(movieprobe::near(frame.pixel(2, 540), Qt::green));
}

TEST_F(TLVideoMergeTest, NothingIsMadeFromTooFewFilesOrForAFrameWithoutArea)
{
    EXPECT_TRUE(merge(docId, TavSize(160, 160), 1, false).movie.isEmpty());
    writeStill(file(QStringLiteral("first.mov")), QSize(160, 160), 0.2, Qt::red);
    // A single file is too little to join, yet this is not reported as an error: the caller gets
    // an empty path and no error.
    MergeOutcome one = merge(docId, TavSize(160, 160), 1, false);
    EXPECT_TRUE(one.movie.isEmpty());
    EXPECT_FALSE(one.error);
    writeStill(file(QStringLiteral("video.mov")), QSize(160, 160), 0.2, Qt::blue);
    // The folder now holds two usable files, so the zero height alone is what stops this merge. It
    // too ends without an error and leaves its reason in the breadcrumbs.
    const MergeOutcome flat = merge(docId, TavSize(160, 0), 1, false);
    EXPECT_TRUE(flat.movie.isEmpty());
    EXPECT_FALSE(flat.error);
    ASSERT_FALSE(crumbs.isEmpty());
    EXPECT_TRUE(crumbs.last().startsWith(QStringLiteral("Wrong renderSize B: "))) << crumbs.last().toStdString();
}

TEST_F(TLVideoMergeTest, MoviesThatCannotBeUsedAreSkippedAndTheRestIsMerged)
{
    writeStill(file(QStringLiteral("first.mov")), QSize(160, 160), 0.5, Qt::red);
    writeSegment(file(QStringLiteral("video.mov")), QSize(160, 160), 1, Qt::green);
    // The number 5 puts the three unusable files between the segment and the closing still, so
    // skipping them must not disturb the usable files around them.
    writeStill(file(QStringLiteral("video 5.mov")), QSize(160, 160), 0.5, Qt::blue);
    QFile garbage(file(QStringLiteral("video 2.mov")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    // A movie cut in half, and one whose sample entry claims 20000 × 20000.
    QFile whole(file(QStringLiteral("video.mov")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile truncated(file(QStringLiteral("video 3.mov")));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(bytes.left(bytes.size() / 2));
    truncated.close();
    QByteArray huge = bytes;
    const qsizetype entry = huge.indexOf("avc1");
    // indexOf gives -1 when the code is not found, and the writes below would then land on
    // unrelated bytes.
    ASSERT_GT(entry, 0);
    // `entry` points at the type code of the sample entry. The code and the fixed fields after it
    // take 28 bytes, then come width and height, two bytes each with the high byte first: 20000 is
    // stored as 0x4E 0x20.
    for (const qsizetype field : {entry + 28, entry + 30}) {
        huge[field] = char(20000 >> 8);
        huge[field + 1] = char(20000 & 0xff);
    }
    QFile oversized(file(QStringLiteral("video 4.mov")));
    ASSERT_TRUE(oversized.open(QIODevice::WriteOnly));
    oversized.write(huge);
    oversized.close();

    const MergeOutcome outcome = merge(docId, TavSize(160, 160), 1, false);
    ASSERT_FALSE(outcome.error);
    // The usable files add up to 0.5 + 1 + 0.5 = 2 s, so the skipped ones leave neither a gap nor
    // a black stretch.
    EXPECT_NEAR(movieprobe::decode(outcome.movie).info.duration, 2.0, kMergeFrame + 1e-6);
    for (const QString& name : {QStringLiteral("video 2.mov"), QStringLiteral("video 3.mov"), QStringLiteral("video 4.mov")}) {
        // Prefix and file name have to be in the same line, so each unusable movie must have its
        // own report.
        EXPECT_TRUE(std::any_of(crumbs.begin(), crumbs.end(), [&](const QString& line) { return line.startsWith(QStringLiteral("Time-lapse movie skipped")) && line.contains(name); }))
            << name.toStdString();
    }
}

TEST_F(TLVideoMergeTest, ASecondMergeWhileOneRunsFailsAtOnceAndLeavesTheFirstAlone)
{
    writeStill(file(QStringLiteral("first.mov")), QSize(160, 160), 1, Qt::red);
    writeStill(file(QStringLiteral("video.mov")), QSize(160, 160), 1, Qt::blue);
    const QString otherDoc = fixture::newIdentifier();
    const QString otherFolder = TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(otherDoc);
    writeStill(otherFolder + QStringLiteral("/first.mov"), QSize(160, 160), 0.2, Qt::red);
    writeStill(otherFolder + QStringLiteral("/video.mov"), QSize(160, 160), 0.2, Qt::blue);

    MergeOutcome first;
    startMerge(docId, TavSize(160, 160), 1, false, first);
    // Trying the same document and another one shows that the limit is shared by all documents and
    // not kept per document.
    for (const QString& busy : {docId, otherDoc}) {
        MergeOutcome second;
        startMerge(busy, TavSize(160, 160), 1, false, second);
        // No event loop runs between the call and this check, so the refusal must come before
        // startMerge returns. That also lets `second` live inside the loop body.
        EXPECT_TRUE(second.done);
        EXPECT_TRUE(second.error);
        EXPECT_TRUE(second.movie.isEmpty());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.done; }, 120000));
    ASSERT_FALSE(first.error);
    // The full 1 + 1 = 2 s shows that the two refused calls neither cancelled the running merge
    // nor took away its files.
    EXPECT_NEAR(movieprobe::decode(first.movie).info.duration, 2.0, kMergeFrame + 1e-6);
    EXPECT_FALSE(TLVideoManager::isExporting());
    EXPECT_FALSE(TLVideoManager::exportSession());
}

TEST_F(TLVideoMergeTest, AFailedMergeIsRepairedIntoFixedCopiesThatTheNextMergeUsesInOrder)
{
    writeStill(file(QStringLiteral("first.mov")), QSize(160, 160), 0.5, Qt::red);
    // Twice the final size, so that the repair has something to scale down; the size of the fixed
    // copy is checked below.
    writeSegment(file(QStringLiteral("video.mov")), QSize(320, 320), 0.5, Qt::green);
    QFile garbage(file(QStringLiteral("video 2.mov")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a movie");
    garbage.close();
    writeStill(file(QStringLiteral("video 3.mov")), QSize(160, 160), 0.5, Qt::blue);

    // Has to be set before the merge starts, as it applies to the next export.
    TavMovieExporter::failNextExportForTesting();
    const MergeOutcome failed = merge(docId, TavSize(160, 160), 1, false);
    EXPECT_TRUE(failed.error);
    EXPECT_TRUE(failed.movie.isEmpty());
    // A failed merge deletes nothing, as the repair needs the sources. The count of four includes
    // the garbage file, so the listing does not test whether a movie can be read.
    EXPECT_EQ(TLVideoManager::videosFromURL(mergeFolder).size(), 4);

    bool repaired = false;
    QList<float> repairProgress;
    TLVideoManager::fixVideoFilesWithURLFinalSizeDocIdWithCompletion(QString(), TavSize(160, 160), docId,
                                                                     [&](const QString& movie, const std::optional<TavError>& error) {
                                                                         // The repair makes no joined movie, so success is an
                                                                         // empty path without an error. Its result is the set
                                                                         // of fixed copies in the merge folder.
                                                                         EXPECT_TRUE(movie.isEmpty());
                                                                         EXPECT_FALSE(error);
                                                                         repaired = true;
                                                                     });
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // qWaitFor calls this predicate again and again while it handles events, which makes it a
        // place to sample the progress. The value is taken before `repaired` is returned, so the
        // state at completion is recorded too.
        repairProgress.append(TLVideoManager::progress());
        return repaired;
    }, 120000));
    // The originals and the unreadable file are gone. The copies keep the old names behind a
    // prefix, gap in the numbers included, and so keep the order in which the next merge joins
    // them.
    EXPECT_EQ(fileNames(mergeFolder), (QStringList{QStringLiteral("fixed_first.mov"), QStringLiteral("fixed_video.mov"), QStringLiteral("fixed_video 3.mov")}));
    EXPECT_EQ(movieprobe::decode(file(QStringLiteral("fixed_video.mov"))).info.size, QSize(160, 160));
    for (const float value : repairProgress) EXPECT_LE(value, 0.5f);
    // Repair and the merge after it share one progress range. The repair ends at one half and
    // leaves the value there, and the merge continues from it instead of starting again at zero.
    EXPECT_FLOAT_EQ(TLVideoManager::progress(), 0.5f);

    MergeOutcome outcome;
    QList<float> mergeProgress;
    startMerge(docId, TavSize(160, 160), 1, false, outcome);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        mergeProgress.append(TLVideoManager::progress());
        return outcome.done;
    }, 120000));
    ASSERT_FALSE(outcome.error);
    // The last sample is left out because it is taken when the merge has already reported, and by
    // then the progress may be back at zero.
    for (qsizetype k = 0; k + 1 < mergeProgress.size(); ++k) EXPECT_GE(mergeProgress[k], 0.5f);
    // Each part lasts 0.5 s, or 15 frames: red 0 to 14, green 15 to 29, blue 30 to 44. The samples
    // lie inside the three parts and so check their order.
    const SampledMovie movie = sample(outcome.movie, {5, 20, 40});
    EXPECT_NEAR(movie.info.duration, 1.5, kMergeFrame + 1e-6);
    EXPECT_TRUE(movieprobe::near(movie.frames.value(5).pixel(80, 80), Qt::red));
    EXPECT_TRUE(movieprobe::near(movie.frames.value(20).pixel(80, 80), Qt::green));
    EXPECT_TRUE(movieprobe::near(movie.frames.value(40).pixel(80, 80), Qt::blue));
    EXPECT_FLOAT_EQ(TLVideoManager::progress(), 0.0f);
}

TEST_F(TLVideoMergeTest, FrameGrabsAndSizesComeFromTheUsableSavedSegments)
{
    const QString saved = TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId);
    // Without saved segments the lookups give a null image and a zero size instead of failing.
    EXPECT_TRUE(TLVideoManager::imageFrameFromFirstVideoWithDocId(docId).isNull());
    EXPECT_EQ(TLVideoManager::sizeForLastVideoWithDocId(docId), TavSize(0, 0));
    writeSegment(saved + QStringLiteral("/video.mov"), QSize(320, 160), 0.2, Qt::red);
    writeSegment(saved + QStringLiteral("/video 2.mov"), QSize(160, 160), 0.2, Qt::green);
    QFile garbage(saved + QStringLiteral("/video 3.mov"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a movie");
    garbage.close();
    EXPECT_TRUE(movieprobe::near(TLVideoManager::imageFrameFromFirstVideoWithDocId(docId).pixel(10, 10), Qt::red));
    // The file listed last is unreadable, so the last frame and the last size must come from
    // "video 2.mov", the last one that can be opened.
    EXPECT_TRUE(movieprobe::near(TLVideoManager::imageFrameFromLastVideoWithDocId(docId).pixel(10, 10), Qt::green));
    EXPECT_EQ(TLVideoManager::sizeForLastVideoWithDocId(docId), TavSize(160, 160));
    // The two readable segments give 0.2 + 0.2 s; the unreadable file adds nothing.
    EXPECT_NEAR(TLVideoManager::durationVideosWithDocId(docId), 0.4, 1e-6);

    std::optional<TLVideoComposition> composition;
    int calls = 0;
    TLVideoManager::compositionVideoFromFilesWithDocIdCompletion(docId, [&](std::optional<TLVideoComposition> made) {
        composition = std::move(made);
        ++calls;
    });
    // Checked without running the event loop: the completion is called once, before the function
    // returns.
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(composition);
    EXPECT_EQ(composition->renderSize, QSize(160, 160));
    ASSERT_EQ(composition->entries.size(), 2u);
    // The render size is that of the last usable segment. The 320 × 160 one is scaled by the
    // smaller of 160 / 320 and 160 / 160, which is 0.5, to 160 × 80, and moved down by (160 - 80)
    // / 2 = 40 to centre it.
    EXPECT_DOUBLE_EQ(composition->entries[0].scale, 0.5);
    EXPECT_DOUBLE_EQ(composition->entries[0].translation.y(), 40);
    EXPECT_NEAR(composition->entries[1].insertionTime, 0.2, 1e-6);
}

// Overlays drawn over a grey frame of the render size.
QImage overlaysAt(const TLVideoComposition& composition, double time)
{
    // Mid grey shows darkening as well as drawing. As no encoder is involved, colours can be
    // compared exactly where nothing is half faded.
    QImage frame = moviefixtures::filled(composition.renderSize, QColor(128, 128, 128)).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    composition.drawAnimationToolOverFrame(frame, time);
    return frame;
}

TEST_F(TLVideoMergeTest, ThePictureFadesOutAndTheTitleCardFadesInOverBlack)
{
    TLVideoComposition composition;
    // Set by hand because no movies are loaded here; overlaysAt makes its frame in this size.
    composition.renderSize = QSize(1440, 1080);
    const double duration = 8;
    TLVideoManager::applyVideoEffectsToCompositionDurationImageSize(composition, duration, moviefixtures::filled(QSize(100, 80), Qt::yellow), TavSize(1440, 1080));
    ASSERT_TRUE(composition.animationTool);
    const auto& credits = composition.animationTool->credits;
    ASSERT_EQ(credits.size(), 6u);
    const QStringList texts{QStringLiteral("app"), QStringLiteral("Tavlora"), QStringLiteral("device"), QStringLiteral("Linux"), QStringLiteral("date"),
                            TLVideoManager::creditsTextForDate(QDate::currentDate())};
    for (size_t k = 0; k < credits.size(); ++k) {
        // The six lines are three pairs of a small label and a larger value, with the label at the
        // even index.
        const bool label = k % 2 == 0;
        EXPECT_EQ(credits[k].text, texts[qsizetype(k)]);
        EXPECT_DOUBLE_EQ(credits[k].frame.height(), label ? 40 : 58) << k;
        EXPECT_DOUBLE_EQ(credits[k].fontSize, label ? 30 : 48) << k;
        EXPECT_DOUBLE_EQ(credits[k].frame.width(), 1440);
    }
    // These positions count from the bottom edge. The values stand at two thirds, one half and one
    // third of 1080, and a label starts 48 above its value. The first pair reaches from 720 to 768
    // + 40 = 808, which is 272 to 360 counted from the top.
    EXPECT_DOUBLE_EQ(credits[1].frame.y(), 720);
    EXPECT_DOUBLE_EQ(credits[0].frame.y(), 768);
    EXPECT_DOUBLE_EQ(credits[3].frame.y(), 540);
    EXPECT_DOUBLE_EQ(credits[5].frame.y(), 360);
    EXPECT_EQ(TLVideoManager::creditsTextForDate(QDate(2025, 3, 7)), QStringLiteral("March 7, 2025"));

    // The picture at the bottom left at its own size: whole at 1.0 s, gone at 2.0 s.
    EXPECT_EQ(overlaysAt(composition, 1.0).pixel(50, 1040), QColor(Qt::yellow).rgb());
    EXPECT_EQ(overlaysAt(composition, 1.0).pixel(150, 1040), qRgb(128, 128, 128));
    EXPECT_EQ(overlaysAt(composition, 2.0).pixel(50, 1040), qRgb(128, 128, 128));
    // The video fades to black between D − 1.5 and D − 1.0 s.
    EXPECT_EQ(overlaysAt(composition, duration - 1.5).pixel(700, 50), qRgb(128, 128, 128));
    // Halfway through the fade half of the grey is left, 128 / 2 = 64, with two steps allowed for
    // rounding.
    EXPECT_NEAR(qRed(overlaysAt(composition, duration - 1.25).pixel(700, 50)), 64, 2);
    EXPECT_EQ(overlaysAt(composition, duration - 1.0).pixel(700, 50), qRgb(0, 0, 0));
    // The last frame: white text on black in the three bands only.
    const QImage last = overlaysAt(composition, duration - kMergeFrame);
    QList<int> whiteRows;
    for (int y = 0; y < last.height(); ++y) {
        for (int x = 0; x < last.width(); ++x) {
            const QRgb pixel = last.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200) {
                whiteRows.append(y);
                // One bright pixel is enough, so a row is listed at most once.
                break;
            }
        }
    }
    ASSERT_FALSE(whiteRows.isEmpty());
    const auto inBand = [](int y, double top, double bottom) { return y >= top && y <= bottom; };
    bool bands[3] = {false, false, false};
    for (const int y : whiteRows) {
        // Top-down: the pair at two thirds of the height stands 272 … 360, at one half 452 … 540, at one third 632 … 720.
        const bool first = inBand(y, 272, 360), second = inBand(y, 452, 540), third = inBand(y, 632, 720);
        EXPECT_TRUE(first || second || third) << y;
        bands[0] |= first;
        bands[1] |= second;
        bands[2] |= third;
    }
    // The loop above shows that no text lies outside the bands; this shows that none of the three
    // pairs is missing.
    EXPECT_TRUE(bands[0] && bands[1] && bands[2]);

    // A small render: the picture but neither the title card nor the fade.
    TLVideoComposition small;
    small.renderSize = QSize(200, 400);
    TLVideoManager::applyVideoEffectsToCompositionDurationImageSize(small, duration, moviefixtures::filled(QSize(50, 50), Qt::yellow), TavSize(200, 400));
    ASSERT_TRUE(small.animationTool);
    EXPECT_FALSE(small.animationTool->drawsCredits);
    EXPECT_EQ(overlaysAt(small, 1.0).pixel(10, 390), QColor(Qt::yellow).rgb());
    // At 3.0 s the picture has already faded out, so equal frames mean that nothing is drawn or
    // darkened at the end.
    EXPECT_EQ(overlaysAt(small, duration - kMergeFrame), overlaysAt(small, 3.0));
    // Without a picture nothing is drawn at all.
    TLVideoComposition bare;
    // The size is one that would get a title card, yet without a picture no animation tool is
    // made.
    TLVideoManager::applyVideoEffectsToCompositionDurationImageSize(bare, duration, QImage(), TavSize(1440, 1080));
    EXPECT_FALSE(bare.animationTool);
}

TEST_F(TLVideoMergeTest, EstimatesAddTheStillsAndCreditsToTheSpedUpRecording)
{
    struct Case {
        unsigned long seconds;
        const char* text;
    };
    // Hours appear from 3600 s on and minutes from 60 s on. The leading part is not padded but the
    // later ones are: 3725 = 1 × 3600 + 2 × 60 + 5 gives "1:02:05". Below a minute the text is
    // plain seconds.
    for (const Case& row : {Case{3725, "1:02:05"}, Case{95, "1:35"}, Case{42, "42 s"}, Case{60, "1:00"}, Case{3600, "1:00:00"}})
        EXPECT_EQ(TLVideoManager::stringFromDuration(row.seconds), QString::fromLatin1(row.text)) << row.seconds;

    const QString saved = TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId);
    struct Estimate {
        double recorded;
        float speed;
        bool credits;
        std::optional<QString> text;
    };
    // The estimate is recording / speed plus 2 s and 3 s for the stills, plus 1 s for credits: 200
    // / 8 + 5 = 30, or 31 with credits. At speed 2 the 0.3 s recording shrinks to 0.15 s and gets
    // no estimate; at speed 1 it gives 5.3 s, shown as "5 s".
    const Estimate rows[] = {
        {200, 8, false, QStringLiteral("30 s")}, {200, 8, true, QStringLiteral("31 s")}, {20, 1, false, QStringLiteral("25 s")},
        {0.3, 2, false, std::nullopt},           {0.3, 1, false, QStringLiteral("5 s")},
    };
    double written = -1;
    for (const Estimate& row : rows) {
        // Rows with the same recorded length stand together so that the movie is written once for
        // them. The starting value of -1 matches no row and forces the first write.
        if (row.recorded != written) {
            QDir(saved).removeRecursively();
            // The folder is asked for again here because the line above has just deleted it.
            writeStill(TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId) + QStringLiteral("/video.mov"), QSize(160, 160), row.recorded, Qt::red);
            written = row.recorded;
        }
        EXPECT_EQ(TLVideoManager::totalDurationStringForVideosWithSpeedEndCreditsDocId(row.speed, row.credits, docId), row.text) << row.recorded << " " << row.speed;
    }
    // Uses the 0.3 s recording left by the last row. The form without a credits argument counts
    // them in: 0.3 + 2 + 3 + 1 = 6.3 s, shown as "6 s".
    EXPECT_EQ(TLVideoManager::totalDurationStringForVideosWithSpeedDocId(1, docId), QStringLiteral("6 s"));
}

}  // namespace
