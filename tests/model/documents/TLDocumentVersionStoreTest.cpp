// Keeping the packages that saves replace: what is listed, in which order, how many are kept, and
// that nothing read from a package can steer the store outside its folder.

#include "tests/model/documents/PackageFiles.h"
#include "tests/model/documents/PackageFixture.h"
#include "tests/support/EventsUntil.h"
#include "tests/support/TemporarySettings.h"

#include "model/documents/TLDocumentPackageSaver.h"
#include "model/documents/TLDocumentVersionStore.h"
#include "model/documents/TLDocumentWrapper.h"
#include "model/documents/TLDocumentZipArchive.h"
#include "platform/TLSettings.h"
#include "platform/TavMainThread.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/time.h>

#include <gtest/gtest.h>

using namespace packagefiles;

namespace {

// Documents, the journal and the store's folder share one temporary folder, so they are on one
// file system and a replaced package can be moved into the store as it is. State passes between
// saves only through that folder, the picture and its identifier.
class VersionStoreTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_folder.path() + QLatin1Char('/') + name; }
    TLDocumentVersionStore store(int kept = 20) const { return TLDocumentVersionStore(path(QStringLiteral("Versions")), kept); }
    // Saves the picture in place, as an explicit save does, with one more layer than before.
    void saveAgain(const QString& name, const TLDocumentVersionStore& versions, bool exchange = true)
    {
        // Each save adds one layer, so the number of files in a package's Layers folder tells
        // which save wrote it: the third save of a fresh picture holds three. The colour depends
        // on the node count, so the layers differ in content too.
        m_image->addRasterLayer(fixture::filledImage(4, 3, QColor(int(m_image->nodes.size()) * 20, 0, 0)));
        TLItemReplacement replacement(path(QStringLiteral("journal")));
        replacement.setUsesExchange(exchange);
        // This is the only link between a save and the store: the replacement hands the package it
        // displaced to this keeper.
        replacement.setReplacedItemKeeper(versions.replacedItemKeeper());
        TLDocumentPackageSaver saver(TLDocumentWrapper::create(), replacement);
        const QString destination = path(name);
        // The original is passed only if the document already exists, so a first save replaces
        // nothing and adds no version. A returned value is an error. The assertion leaves this
        // helper only, not the test that called it.
        ASSERT_FALSE(saver.writePackageToURLOriginalContentsURL(*m_image, destination, QFileInfo::exists(destination) ? destination : QString(), m_docId));
    }
    static QStringList pathsOf(const QList<TLDocumentVersionStore::Version>& versions)
    {
        QStringList paths;
        for (const auto& version : versions) paths.append(version.path);
        return paths;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<fixture::Image> m_image = std::make_unique<fixture::Image>(TavSize(8, 6));
    // Every save in a test writes this same identifier, whatever the file name, so two documents
    // of one test can be told apart only by something other than the identifier.
    QString m_docId = fixture::newIdentifier();
};

TEST_F(VersionStoreTest, ExplicitSavesKeepTheReplacedPackagesNewestFirst)
{
    // Both ways of putting the new package in place must hand over the old one. The two rounds
    // share store and identifier but not the name, and the second still has to list three entries,
    // not those of the first round as well.
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange);
        const TLDocumentVersionStore versions = store();
        const QString name = exchange ? QStringLiteral("Exchanged.tavlora") : QStringLiteral("Renamed.tavlora");
        QList<QMap<QString, QByteArray>> saved;
        for (int i = 0; i < 3; ++i) {
            saveAgain(name, versions, exchange);
            // Prepending gives the order of the listing: after three saves saved[0] is the current
            // package with three layers and saved[2] the first one with a single layer.
            saved.prepend(snapshot(path(name)));
            if (i == 0) {
                EXPECT_EQ(versions.versionsOfItemAtPath(path(name)).size(), 1);
            }
        }
        const QList<TLDocumentVersionStore::Version> listed = versions.versionsOfItemAtPath(path(name));
        ASSERT_EQ(listed.size(), 3);
        EXPECT_TRUE(listed[0].isCurrent);
        EXPECT_EQ(listed[0].path, path(name));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(snapshot(listed[i].path), saved[i]) << i;
            if (i > 0) {
                EXPECT_FALSE(listed[i].isCurrent);
                EXPECT_TRUE(versions.isInVersionStore(listed[i].path));
                // The current document is listed first whatever its time: a version is named by the
                // second it was kept, which can be past the time the new package was written.
                if (i > 1) {
                    // Equal times are allowed, because quick saves can fall within the same
                    // second.
                    EXPECT_GE(listed[i - 1].modificationDate, listed[i].modificationDate);
                }
            }
        }
        // Nothing of the replaced packages is left beside the document.
        EXPECT_FALSE(QFileInfo::exists(TLItemReplacement::backupPathForItemAtPath(path(name))));
        // The second round starts from an empty picture again, so its packages hold one, two and
        // three layers like those of the first.
        m_image = std::make_unique<fixture::Image>(TavSize(8, 6));
    }
}

TEST_F(VersionStoreTest, KeepsTheNewestAndFollowsTheDocumentThroughARename)
{
    const TLDocumentVersionStore versions = store(3);
    // Six saves replace five packages, with one to five layers. A limit of three drops the two
    // oldest and leaves those with five, four and three.
    for (int i = 0; i < 6; ++i) saveAgain(QStringLiteral("Pic.tavlora"), versions);
    const QStringList before = pathsOf(versions.storedVersionsOfDocumentAtPath(path(QStringLiteral("Pic.tavlora"))));
    ASSERT_EQ(before.size(), 3);
    // The newest stored version holds five layers: the one the sixth save replaced.
    EXPECT_EQ(QDir(before[0] + QStringLiteral("/Layers")).entryList(QDir::Files).size(), 5);
    EXPECT_EQ(QDir(before[2] + QStringLiteral("/Layers")).entryList(QDir::Files).size(), 3);

    ASSERT_TRUE(QDir().rename(path(QStringLiteral("Pic.tavlora")), path(QStringLiteral("Moved.tavlora"))));
    const QList<TLDocumentVersionStore::Version> listed = versions.versionsOfItemAtPath(path(QStringLiteral("Moved.tavlora")));
    // The limit counts stored versions only: three of them plus the current document make four
    // entries. The current one is skipped below because its path changed with the rename, while
    // the stored paths must not.
    ASSERT_EQ(listed.size(), 4);
    EXPECT_EQ(pathsOf(listed).mid(1), before);
}

TEST_F(VersionStoreTest, ASavedAsCopyHasVersionsOfItsOwnWhileTheOriginalKeepsItsThroughMoves)
{
    const TLDocumentVersionStore versions = store(2);
    const QString original = path(QStringLiteral("Pic.tavlora")), copy = path(QStringLiteral("Copy.tavlora"));
    for (int i = 0; i < 3; ++i) saveAgain(QStringLiteral("Pic.tavlora"), versions);
    const QStringList originals = pathsOf(versions.storedVersionsOfDocumentAtPath(original));
    ASSERT_EQ(originals.size(), 2);

    // Saved as a new file, the picture keeps its identifier: the copy starts a history of its own
    // and its saves neither list nor drop the original's versions.
    saveAgain(QStringLiteral("Copy.tavlora"), versions);
    EXPECT_EQ(versions.versionsOfItemAtPath(copy).size(), 1);
    // These saves replace the copy's packages with four, five and six layers, of which the last
    // two stay. Had the limit of two been applied per identifier, they would have pushed out the
    // original's versions.
    for (int i = 0; i < 3; ++i) saveAgain(QStringLiteral("Copy.tavlora"), versions);
    const QStringList copies = pathsOf(versions.storedVersionsOfDocumentAtPath(copy));
    ASSERT_EQ(copies.size(), 2);
    EXPECT_NE(QFileInfo(copies[0]).absolutePath(), QFileInfo(originals[0]).absolutePath());
    EXPECT_EQ(pathsOf(versions.storedVersionsOfDocumentAtPath(original)), originals);

    // Renamed, the original finds its versions by its package; copied to another place and
    // deleted, as a move between file systems does, by its path being gone. The copy keeps its own.
    const QString renamed = path(QStringLiteral("Renamed.tavlora")), moved = path(QStringLiteral("Moved/Pic.tavlora"));
    ASSERT_TRUE(QDir().rename(original, renamed));
    EXPECT_EQ(pathsOf(versions.storedVersionsOfDocumentAtPath(renamed)), originals);
    EXPECT_EQ(pathsOf(versions.storedVersionsOfDocumentAtPath(copy)), copies);
    // The files are written anew one by one, so the package at the new place is not the same item
    // on disk as the renamed one, and recognising the package itself cannot help here.
    const QMap<QString, QByteArray> files = snapshot(renamed);
    for (auto file = files.cbegin(); file != files.cend(); ++file) write(moved + QLatin1Char('/') + file.key(), file.value());
    // The removal has to come before the lookup: as long as the old path exists, the package at
    // the new place is just one more copy with the same identifier.
    ASSERT_TRUE(QDir(renamed).removeRecursively());
    EXPECT_EQ(pathsOf(versions.storedVersionsOfDocumentAtPath(moved)), originals);
    EXPECT_EQ(pathsOf(versions.storedVersionsOfDocumentAtPath(copy)), copies);
    saveAgain(QStringLiteral("Moved/Pic.tavlora"), versions);
    // The save stored the moved package as the newest version. With a limit of two, the former
    // newest moves to second place and the former second is dropped.
    EXPECT_EQ(pathsOf(versions.storedVersionsOfDocumentAtPath(moved)).mid(1), originals.mid(0, 1));
}

// Versions are dropped by age, so a version named by its package's own time could be discarded the
// moment it is kept if that time is old. A limit of one makes this visible.
TEST_F(VersionStoreTest, AVersionIsNamedByTheMomentItIsKeptNotByItsPackagesTime)
{
    const TLDocumentVersionStore versions = store(1);
    for (int i = 0; i < 2; ++i) saveAgain(QStringLiteral("Pic.tavlora"), versions);
    // The document's package now carries a time long past, as a copy that kept its times does.
    const struct timeval past[2] = {{978307200, 0}, {978307200, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path(QStringLiteral("Pic.tavlora"))).constData(), past), 0);
    // Whatever its time, the current package is listed first: every stored version is older.
    const QList<TLDocumentVersionStore::Version> listed = versions.versionsOfItemAtPath(path(QStringLiteral("Pic.tavlora")));
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].isCurrent);
    // This third save replaces the backdated package. Sorted by that old time it would rank below
    // the one-layer version already stored and be the one to go.
    saveAgain(QStringLiteral("Pic.tavlora"), versions);
    // The store keeps one version: the package this save replaced (two layers), not the older one.
    const QStringList stored = pathsOf(versions.storedVersionsOfDocumentAtPath(path(QStringLiteral("Pic.tavlora"))));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(QDir(stored[0] + QStringLiteral("/Layers")).entryList(QDir::Files).size(), 2);
}

TEST_F(VersionStoreTest, OnAnotherFileSystemTheVersionIsZipped)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/tavlora-versions-XXXXXX"));
    struct stat here {}, there {};
    // A rename cannot cross file systems, so the case needs a folder whose device number differs
    // from that of the documents. Where there is none, the test is skipped, not failed.
    if (!other.isValid() || ::stat(QFile::encodeName(m_folder.path()).constData(), &here) != 0
        || ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system";
    const TLDocumentVersionStore versions(other.path(), 20);
    saveAgain(QStringLiteral("Pic.tavlora"), versions);
    // The snapshot is taken between the two saves, since the second one moves this very package
    // out of the document's place.
    const QMap<QString, QByteArray> first = snapshot(path(QStringLiteral("Pic.tavlora")));
    saveAgain(QStringLiteral("Pic.tavlora"), versions);
    const QList<TLDocumentVersionStore::Version> stored = versions.storedVersionsOfDocumentAtPath(path(QStringLiteral("Pic.tavlora")));
    ASSERT_EQ(stored.size(), 1);
    ASSERT_TRUE(stored[0].path.endsWith(QStringLiteral(".tavlora.zip")));
    std::optional<TavError> error;
    const QString unzipped = TLDocumentZipArchive::unzipTavloraFileAtURLOutError(stored[0].path, &error);
    ASSERT_FALSE(unzipped.isEmpty());
    EXPECT_EQ(snapshot(unzipped), first);
    // The whole folder around the unzipped package is removed, which relies on the unzipping
    // giving each package a folder of its own.
    QDir(QFileInfo(unzipped).absolutePath()).removeRecursively();
}

TEST_F(VersionStoreTest, NoVersionIsKeptUnderAnIdentifierThatIsNotPlain)
{
    const TLDocumentVersionStore versions = store();
    // The identifier is read from a file inside the package and becomes part of a path in the
    // store, so separators, parent steps and a leading dot are refused. The 200 letters are
    // harmless one by one and fail by length alone.
    for (const QByteArray& identifier : {QByteArray("../../Escaped"), QByteArray("a/b"), QByteArray(""), QByteArray(".hidden"), QByteArray(200, 'A')}) {
        SCOPED_TRACE(identifier.toStdString());
        const QString package = path(QStringLiteral("Old.tavlora"));
        write(package + QStringLiteral("/Data/DocumentIdentifier"), identifier);
        // A refusal returns false and leaves the package where it was, neither moved nor deleted,
        // and creates nothing in the store's folder.
        EXPECT_FALSE(versions.keepReplacedPackage(package, path(QStringLiteral("Pic.tavlora"))));
        EXPECT_TRUE(QFileInfo::exists(package + QStringLiteral("/Data/DocumentIdentifier")));
        EXPECT_TRUE(listing(versions.folder()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Escaped"))));
        QDir(package).removeRecursively();
    }
}

TEST_F(VersionStoreTest, OnlyPathsThatResolveIntoTheStoreAreInIt)
{
    const TLDocumentVersionStore versions = store();
    ASSERT_TRUE(QDir().mkpath(versions.folder() + QStringLiteral("/ID")));
    // The link lies inside the store but points to the folder that contains it, so a path through
    // it begins like a stored version and yet ends outside. Its parent folder must exist first,
    // hence the mkpath above.
    ASSERT_TRUE(QFile::link(m_folder.path(), versions.folder() + QStringLiteral("/ID/Outside")));
    // The first path names no existing file and still counts as inside, so the answer does not
    // depend on the package being there. The store's own folder is not in itself, parent steps and
    // links are followed before comparing, and a relative path is refused.
    const struct {
        QString path;
        bool inside;
    } cases[] = {
        {versions.folder() + QStringLiteral("/ID/20260101-000000.tavlora"), true},
        {versions.folder(), false},
        {versions.folder() + QStringLiteral("/../Pic.tavlora"), false},
        {versions.folder() + QStringLiteral("/ID/Outside/Pic.tavlora"), false},
        {QStringLiteral("Versions/ID/x.tavlora"), false},
    };
    for (const auto& entry : cases) EXPECT_EQ(versions.isInVersionStore(entry.path), entry.inside) << entry.path.toStdString();
}

TEST_F(VersionStoreTest, ListingArrivesOnTheMainThreadAndTheSettingsHaveTheirDefaults)
{
    const TemporarySettings settings;
    TLSettings::registerDefaults();
    EXPECT_EQ(TLDocumentVersionStore::keptCountSetting(), 20);

    const TLDocumentVersionStore versions = store();
    saveAgain(QStringLiteral("Pic.tavlora"), versions);
    saveAgain(QStringLiteral("Pic.tavlora"), versions);
    // The optional tells a listing that has not arrived from one that arrived empty.
    std::optional<QList<TLDocumentVersionStore::Version>> listed;
    bool onMainThread = false;
    versions.getVersionsOfItemAtURLCompletionHandler(path(QStringLiteral("Pic.tavlora")), [&](QList<TLDocumentVersionStore::Version> found) {
        onMainThread = TavMainThread::isMainThread();
        // Set last, because a value in listed is what ends the wait below; the thread must have
        // been noted by then.
        listed = std::move(found);
    });
    // The wait has to let events run: the handler is due on the main thread, which this test
    // occupies, so simply blocking would hold it up.
    ASSERT_TRUE(testsupport::eventsUntil([&] { return listed.has_value(); }));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(listed->size(), 2);
}

}  // namespace
