// Time-lapse segments carried into packages and back, in recording order.

#include "tests/app/documents/PackageFiles.h"
#include "tests/app/documents/PackageFixture.h"

#include "app/documents/TLDocumentPackageSaver.h"
#include "app/documents/TLDocumentReader.h"
#include "app/documents/TLDocumentWrapper.h"
#include "app/documents/TLVideoDirectory.h"
#include "app/documents/TLDocumentZipArchive.h"
#include "app/documents/TLVideoManager.h"
#include "util/TavFileWrapper.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace packagefiles;

namespace {

// Reduces paths to their last components in the given order, so an expectation can check names and
// order without the temporary folder in front.
QStringList names(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths) result.append(QFileInfo(path).fileName());
    return result;
}

TEST(TLVideoManagerTest, SegmentsSortWithoutDigitsFirstThenByValue)
{
    // The input is out of order on purpose. As plain text "video 10" would sort before "video 2";
    // by value 2 comes before 10, and the two names without digits come ahead of both.
    const QStringList sorted = TLVideoManager::sortedVideosByName({QStringLiteral("/v/video 10.mov"), QStringLiteral("/v/video 2.mov"), QStringLiteral("/v/first.mov"), QStringLiteral("/v/video.mov")});
    EXPECT_EQ(names(sorted), (QStringList{QStringLiteral("first.mov"), QStringLiteral("video.mov"), QStringLiteral("video 2.mov"), QStringLiteral("video 10.mov")}));
}

TEST(TLVideoManagerTest, SavesCarrySavedThenNewSegmentsInOrder)
{
    QTemporaryDir folder;
    // A fresh identifier gives this test its own pair of temporary folders, one for saved and one
    // for newly recorded segments.
    const QString docId = fixture::newIdentifier();
    const QString saved = TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId);
    const QString recorded = TLVideoDirectory::newVideosDocumentTemporaryDirectoryWithDocId(docId);
    // Each segment holds different bytes, so the checks below can tell which segment ended up
    // under which name.
    write(saved + QStringLiteral("/video.mov"), "one");
    write(saved + QStringLiteral("/video 2.mov"), "two");
    write(saved + QStringLiteral("/video 3.mov"), "three");
    // The recorded folder numbers from its own start, so this name clashes with a saved one. The
    // save has to give it the next number: after video, 2 and 3 it becomes "video 4.mov".
    write(recorded + QStringLiteral("/video.mov"), "four");

    fixture::Image image(TavSize(8, 8));
    image.addRasterLayer(fixture::filledImage(2, 2, Qt::red));
    TLDocumentPackageSaver saver(TLDocumentWrapper::create());
    const QString package = folder.path() + QStringLiteral("/Pic.tavlora");
    // The call returns an optional error, so false means that the package was written.
    ASSERT_FALSE(saver.writePackageToURLOriginalContentsURL(image, package, {}, docId));
    EXPECT_FALSE(saver.warning());
    const QMap<QString, QByteArray> videos{{QStringLiteral("Videos/video.mov"), "one"}, {QStringLiteral("Videos/video 2.mov"), "two"},
                                           {QStringLiteral("Videos/video 3.mov"), "three"}, {QStringLiteral("Videos/video 4.mov"), "four"}};
    QMap<QString, QByteArray> files = snapshot(package);
    // The snapshot also holds the picture's own files, which are dropped here so that the
    // comparison covers the segments alone.
    files.removeIf([](const auto& item) { return !item.key().startsWith(QLatin1String("Videos/")); });
    EXPECT_EQ(files, videos);
    // The save moves the new segment over to the saved ones, 3 + 1 = 4, so a further save does not
    // add it a second time.
    EXPECT_TRUE(TLVideoManager::videosFromURL(recorded).isEmpty());
    EXPECT_EQ(TLVideoManager::videosFromURL(saved).size(), 4);

    // The zipped form holds the same segments; reading a package copies them into the saved ones.
    ASSERT_FALSE(saver.writeZippedToURL(image, folder.path() + QStringLiteral("/Pic.tavlora.zip"), docId));
    std::optional<TavError> unzipError;
    const auto tree = TLDocumentZipArchive::unzipTavloraFileOutError(folder.path() + QStringLiteral("/Pic.tavlora.zip"), &unzipError);
    ASSERT_TRUE(tree) << (unzipError ? unzipError->message.toStdString() : std::string());
    QStringList zipped;
    for (const auto& [name, child] : tree->fileWrapperNamed(QStringLiteral("Videos"))->fileWrappers()) zipped.append(name + QLatin1Char('=') + QString::fromUtf8(child->regularFileContents()));
    // The names come in plain text order here, not in recording order: a space sorts before a dot,
    // which puts "video.mov" last.
    EXPECT_EQ(zipped, (QStringList{QStringLiteral("video 2.mov=two"), QStringLiteral("video 3.mov=three"), QStringLiteral("video 4.mov=four"), QStringLiteral("video.mov=one")}));

    // A second identifier starts with no saved segments, so the first copy finds no name taken and
    // the second finds four.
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
    // The failures are chained through the underlying error, so the number of links is the number
    // of segments that were not copied.
    for (const TavError* link = &*readError; link; link = link->underlying.get()) ++failures;
    EXPECT_EQ(failures, 4);
}

TEST(TLVideoManagerTest, NoSegmentsNoVideosFolder)
{
    QTemporaryDir folder;
    fixture::Image image(TavSize(8, 8));
    TLDocumentPackageSaver saver(TLDocumentWrapper::create());
    // With a fresh identifier neither folder has a segment, and the package is written without a
    // Videos folder instead of with an empty one.
    ASSERT_FALSE(saver.writePackageToURLOriginalContentsURL(image, folder.path() + QStringLiteral("/Pic.tavlora"), {}, fixture::newIdentifier()));
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/Pic.tavlora/Videos")));
}

}  // namespace
