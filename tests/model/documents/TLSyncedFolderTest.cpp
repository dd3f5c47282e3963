// The synced documents folder: moving documents in and out (never to a place outside the folder
// a move goes to), its live list, the download stand-ins, watching a folder, where new documents
// go and the group container.

#include "tests/model/documents/PackageFiles.h"
#include "tests/support/EventsUntil.h"
#include "tests/support/TemporarySettings.h"

#include "model/documents/TLCloudDocumentsController.h"
#include "model/documents/TLDirectoryCoordinator.h"
#include "model/documents/TLDirectoryWatcher.h"
#include "model/documents/TLFileFormat.h"
#include "model/documents/TLGroupContainerUtility.h"
#include "model/documents/TLSyncedFolder.h"
#include "platform/TLSettings.h"
#include "platform/TavMainThread.h"
#include "util/TavDirectoryUtility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace packagefiles;

namespace {

// Each test gets a temporary folder of its own. "Synced" inside it plays the synced documents
// folder, and whatever lies beside it plays local files. m_settings is declared before m_folder,
// so it exists before SetUp changes a setting and is destroyed after the folder.
class SyncedFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist before the setting names it. A failed assertion here keeps the
        // test body from running.
        ASSERT_TRUE(QDir().mkpath(synced()));
        TLSettings::setObjectForKey(synced(), TLSettingSyncedDocumentsFolderKey);
    }
    QString path(const QString& name) const { return m_folder.path() + QLatin1Char('/') + name; }
    // Without a name this gives the folder itself, with no slash at the end. Names are joined as
    // they are, so a name with ".." in it reaches the tested code uncleaned.
    QString synced(const QString& name = {}) const { return path(name.isEmpty() ? QStringLiteral("Synced") : QStringLiteral("Synced/") + name); }

    const TemporarySettings m_settings;
    QTemporaryDir m_folder;
};

struct RecordingDelegate : TLCloudDocumentsDelegate {
    void cloudDocumentsControllerFirstUpdateAvailable(TLCloudDocumentsController& controller, const QStringList& urls) override
    {
        (void)controller;
        // An unset value means that no first listing has come, which an empty list could not tell
        // apart from a folder without documents.
        first = urls;
    }
    void cloudDocumentsControllerUpdateAvailableForPreviousURLs(TLCloudDocumentsController& controller, const QStringList& urls,
                                                               const QStringList& previous) override
    {
        (void)controller;
        EXPECT_TRUE(TavMainThread::isMainThread());
        updates.append({urls, previous});
    }
    std::optional<QStringList> first;
    // Each pair holds the new paths first and the previous ones second, in the order in which the
    // updates arrived.
    QList<std::pair<QStringList, QStringList>> updates;
};

struct CountingWatcherDelegate : TLDirectoryWatcherDelegate {
    void directoryDidChange(TLDirectoryWatcher& watcher) override
    {
        onMainThread = TavMainThread::isMainThread();
        ++changes;
        // Stopping from inside the callback checks that a watcher can be invalidated while it is
        // still delivering a change.
        if (stopsWatching) watcher.invalidate();
    }
    int changes = 0;
    bool onMainThread = false;
    bool stopsWatching = false;
};

// A file that cannot be deleted while the object lives: immutable where the file system and the
// user's rights allow it, else in a folder without write access (which binds only other users
// than root).
class UndeletableFile {
public:
    // m_folder is worked out from m_file, not from the parameter, which is already moved from at
    // that point. This relies on m_file being declared before m_folder, since members are
    // initialised in the order of their declaration.
    explicit UndeletableFile(QString file) : m_file(std::move(file)), m_folder(QFileInfo(m_file).absolutePath())
    {
        m_immutable = setImmutable(true);
        // Deleting a file needs write access to its folder, not to the file. Mode 0555 therefore
        // keeps the entry in place while it can still be read and copied.
        if (!m_immutable) m_readOnlyFolder = ::chmod(QFile::encodeName(m_folder).constData(), 0555) == 0;
    }
    // Whichever lock was set is taken off again. An object of this class must end before the
    // temporary folder around the file does, or that folder could not be removed.
    ~UndeletableFile()
    {
        if (m_immutable) setImmutable(false);
        if (m_readOnlyFolder) ::chmod(QFile::encodeName(m_folder).constData(), 0755);
    }
    // Permission bits do not bind root, so a read-only folder counts for other users only. The
    // immutable flag holds for root too.
    bool isUndeletable() const { return m_immutable || (m_readOnlyFolder && ::geteuid() != 0); }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        // The present flags are read first so that the file's other attributes survive the change.
        bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // When reading failed, flags is still 0 and writing it would wipe the attributes, so the
        // short circuit skips the call. Setting the immutable flag usually needs a privilege, and
        // a false result sends the constructor to its fallback.
        set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return set;
    }

    QString m_file, m_folder;
    bool m_immutable = false;
    bool m_readOnlyFolder = false;
};

TEST_F(SyncedFolderTest, MovesNeedTheSettingAndStayInsideTheirFolder)
{
    write(path(QStringLiteral("A.tavlora/Data/data.json")), "{}");
    // This link lies inside the synced folder but leads to its parent. A path through it looks as
    // if it were inside and is not.
    ASSERT_TRUE(QFile::link(m_folder.path(), synced(QStringLiteral("Outside"))));
    const QString outside = path(QStringLiteral("Escaped.tavlora"));
    // The first three destinations climb out with "..", go through the link and name the outer
    // path directly. They all lead to the same Escaped.tavlora, so one existence check covers
    // them. The last one is the parent folder itself.
    for (const QString& destination : {synced(QStringLiteral("../Escaped.tavlora")), synced(QStringLiteral("Outside/Escaped.tavlora")), outside,
                                       synced(QStringLiteral(".."))}) {
        SCOPED_TRACE(destination.toStdString());
        // The call yields an error when the move fails, so a true value means that the move was
        // refused.
        EXPECT_TRUE(syncedfolder::setUbiquitousItemAtURLDestinationURL(true, path(QStringLiteral("A.tavlora")), destination));
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("A.tavlora/Data/data.json"))));
        EXPECT_FALSE(QFileInfo::exists(outside));
    }
    // Nothing is replaced at the destination.
    write(synced(QStringLiteral("A.tavlora/Data/data.json")), "theirs");
    // Both packages exist at this point. The contents "theirs" differ from the "{}" of the source,
    // so an overwritten destination would show.
    EXPECT_TRUE(syncedfolder::setUbiquitousItemAtURLDestinationURL(true, path(QStringLiteral("A.tavlora")), synced(QStringLiteral("A.tavlora"))));
    EXPECT_EQ(contents(synced(QStringLiteral("A.tavlora/Data/data.json"))), "theirs");

    // The folder "Synced" is still on disk, so the refusals that follow come from the cleared
    // setting and not from a missing folder.
    TLSettings::setObjectForKey(QString(), TLSettingSyncedDocumentsFolderKey);
    EXPECT_FALSE(syncedfolder::isSyncedFolderAvailable());
    EXPECT_FALSE(TLDirectoryCoordinator::sharedCoordinator().isiCloudAvailable());
    EXPECT_TRUE(syncedfolder::setUbiquitousItemAtURLDestinationURL(true, path(QStringLiteral("A.tavlora")), synced(QStringLiteral("B.tavlora"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("A.tavlora/Data/data.json"))));
}

// A rename cannot cross file systems, so such a move has to copy and then delete. The three parts
// check a complete move, a package that cannot be copied whole, and a source that cannot be
// deleted.
TEST_F(SyncedFolderTest, MovesAcrossFileSystemsCopyCompletelyBeforeDeleting)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/tavlora-synced-XXXXXX"));
    if (!other.isValid() || QFileInfo(other.path()).canonicalFilePath().isEmpty()) GTEST_SKIP() << "no second file system";
    // Two folders are on different file systems when their device numbers differ. With equal
    // numbers a plain rename would do and the copying would go untested, so the test is skipped.
    struct stat here {}, there {};
    if (::stat(QFile::encodeName(m_folder.path()).constData(), &here) != 0 || ::stat(QFile::encodeName(other.path()).constData(), &there) != 0
        || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system";
    // This replaces the folder that SetUp chose, so the destinations below count as inside the
    // synced folder.
    TLSettings::setObjectForKey(other.path(), TLSettingSyncedDocumentsFolderKey);

    write(path(QStringLiteral("A.tavlora/Data/data.json")), "{}");
    write(path(QStringLiteral("A.tavlora/Layers/L.bmp.lz4")), "pixels");
    // The snapshot is taken before the move because the source is gone afterwards.
    const QMap<QString, QByteArray> before = snapshot(path(QStringLiteral("A.tavlora")));
    EXPECT_FALSE(syncedfolder::setUbiquitousItemAtURLDestinationURL(true, path(QStringLiteral("A.tavlora")), other.filePath(QStringLiteral("A.tavlora"))));
    EXPECT_EQ(snapshot(other.filePath(QStringLiteral("A.tavlora"))), before);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("A.tavlora"))));

    // What cannot be copied whole is not moved, and nothing is deleted.
    write(path(QStringLiteral("B.tavlora/Data/data.json")), "{}");
    // The package now holds a link, which the move does not carry over, so the package as a whole
    // must stay where it is.
    ASSERT_TRUE(QFile::link(m_folder.path(), path(QStringLiteral("B.tavlora/Data/Link"))));
    EXPECT_TRUE(syncedfolder::setUbiquitousItemAtURLDestinationURL(true, path(QStringLiteral("B.tavlora")), other.filePath(QStringLiteral("B.tavlora"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("B.tavlora/Data/data.json"))));
    // Hidden entries are listed as well, so a partly copied package or a hidden working folder
    // left behind would show up beside A.tavlora.
    EXPECT_EQ(QDir(other.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("A.tavlora")});

    // A source that cannot be deleted after the copy is a failed move, with the copy complete.
    write(path(QStringLiteral("C.tavlora/Data/data.json")), "{}");
    const QString pinned = path(QStringLiteral("C.tavlora/Data/data.json"));
    // The lock is set after the file is written and ends with this scope, before the fixture
    // removes its folder.
    const UndeletableFile undeletable(pinned);
    if (!undeletable.isUndeletable()) GTEST_SKIP() << "no file here can be made undeletable";
    // The same call reports an error here although the copy is complete. The checks below find the
    // file in both places, so a failed deletion loses nothing.
    EXPECT_TRUE(syncedfolder::setUbiquitousItemAtURLDestinationURL(true, path(QStringLiteral("C.tavlora")), other.filePath(QStringLiteral("C.tavlora"))));
    EXPECT_TRUE(QFileInfo::exists(pinned));
    EXPECT_EQ(contents(other.filePath(QStringLiteral("C.tavlora/Data/data.json"))), "{}");
}

TEST_F(SyncedFolderTest, ListingFollowsMovesAndWritesOfOtherPrograms)
{
    // Of the three items in the folder only Old.tavlora should be listed. The hidden package and
    // the text file must be left out.
    write(synced(QStringLiteral("Old.tavlora/Data/data.json")), "{}");
    write(synced(QStringLiteral(".Hidden.tavlora/Data/data.json")), "{}");
    write(synced(QStringLiteral("notes.txt")), "x");
    write(path(QStringLiteral("A.tavlora/Data/data.json")), "{}");

    const auto controller = TLCloudDocumentsController::create();
    const auto delegate = std::make_shared<RecordingDelegate>();
    controller->setDelegate(delegate);
    EXPECT_TRUE(controller->generateUpToDateURLs().isEmpty());
    std::optional<QString> container;
    controller->startInBackground([&](const QString& url) { container = url; });
    // The container path and the first listing arrive through separate callbacks, so the wait ends
    // only when both are there, in whichever order they come.
    ASSERT_TRUE(testsupport::eventsUntil([&] { return container && delegate->first; }));
    EXPECT_EQ(*container, QFileInfo(synced()).canonicalFilePath());
    // The controller reports canonical paths, and a temporary folder may itself be reached through
    // a link. The expected paths are therefore built from this one and not from synced().
    const QString folder = *container;
    EXPECT_EQ(*delegate->first, QStringList{folder + QStringLiteral("/Old.tavlora")});

    // Moved in with the move command, then written there by another program.
    std::optional<std::optional<TavError>> moved;
    // The outer optional of moved tells that the completion ran, and the inner one carries its
    // error. After a successful move the outer one is set and the inner one is empty.
    syncedfolder::makeItemUbiquitousAtURLUbiquitousURLCompletion(path(QStringLiteral("A.tavlora")), synced(QStringLiteral("A.tavlora")),
                                                                 [&](std::optional<TavError> error) { moved = error; });
    ASSERT_TRUE(testsupport::eventsUntil([&] { return moved.has_value(); }));
    EXPECT_FALSE(*moved);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("A.tavlora"))));
    const QString a = folder + QStringLiteral("/A.tavlora"), b = folder + QStringLiteral("/B.tavlora.zip");
    ASSERT_TRUE(testsupport::eventsUntil([&] { return controller->initialURLs().contains(a); }));
    // An update carries just the item that changed, while generateUpToDateURLs() below gives the
    // whole list.
    EXPECT_EQ(delegate->updates.last(), std::make_pair(QStringList{a}, QStringList{a}));

    write(synced(QStringLiteral("B.tavlora.zip")), "PK");
    ASSERT_TRUE(testsupport::eventsUntil([&] { return controller->initialURLs().contains(b); }));
    EXPECT_EQ(delegate->updates.last(), std::make_pair(QStringList{b}, QStringList{b}));
    EXPECT_EQ(controller->generateUpToDateURLs(), (QStringList{a, b, folder + QStringLiteral("/Old.tavlora")}));

    // Changes wait while updates are off (a watcher of its own tells when the change was seen).
    const auto seen = std::make_shared<CountingWatcherDelegate>();
    // While updates are off the controller shows nothing to wait for. This second watcher proves
    // that the removal was noticed before the test checks that the list is still the old one.
    const auto watcher = TLDirectoryWatcher::watchDirectoryWithURL(folder, seen);
    controller->disableUpdates();
    ASSERT_TRUE(QDir(synced(QStringLiteral("Old.tavlora"))).removeRecursively());
    ASSERT_TRUE(testsupport::eventsUntil([&] { return seen->changes > 0; }));
    EXPECT_TRUE(controller->initialURLs().contains(folder + QStringLiteral("/Old.tavlora")));
    controller->enableUpdates();
    // Switching updates on again must catch up with the removal that was held back, without a
    // further change in the folder.
    ASSERT_TRUE(testsupport::eventsUntil([&] { return controller->initialURLs() == QStringList{a, b}; }));

    // Moved back out, into the Documents folder.
    const QString documents = TavDirectoryUtility::localDocumentsDirectory();
    EXPECT_FALSE(syncedfolder::setUbiquitousItemAtURLDestinationURL(false, a, documents + QStringLiteral("/A.tavlora")));
    EXPECT_TRUE(QFileInfo::exists(documents + QStringLiteral("/A.tavlora/Data/data.json")));
    ASSERT_TRUE(testsupport::eventsUntil([&] { return !controller->initialURLs().contains(a); }));
    // The Documents folder is not part of the fixture's temporary folder, so the package moved
    // there has to be removed by hand.
    QDir(documents + QStringLiteral("/A.tavlora")).removeRecursively();
}

TEST_F(SyncedFolderTest, EveryLocalItemIsDownloadedAndCurrent)
{
    write(synced(QStringLiteral("Local.tavlora.zip")), "PK");
    // A hidden name with ".icloud" at its end stands in for an item that is not downloaded. This
    // one stands for Picture.tavlora, the name asked for further down.
    write(synced(QStringLiteral(".Picture.tavlora.icloud")), "");
    std::optional<bool> status;
    std::optional<TavError> error;
    syncedfolder::checkDownloadingStatusCompletion(synced(QStringLiteral("Local.tavlora.zip")), [&](bool current, std::optional<TavError> e) {
        status = current;
        error = e;
    });
    // The result is checked without running the event loop, so the completion has to be called
    // before the function returns.
    EXPECT_EQ(status, true);
    EXPECT_FALSE(error);
    syncedfolder::checkDownloadingStatusCompletion(synced(QStringLiteral("Gone.tavlora")), [&](bool current, std::optional<TavError> e) {
        status = current;
        error = e;
    });
    EXPECT_EQ(status, false);
    EXPECT_TRUE(error);
    EXPECT_TRUE(syncedfolder::checkiCloudPlaceholderIsReachable(synced(QStringLiteral("Picture.tavlora"))));
    EXPECT_FALSE(syncedfolder::checkiCloudPlaceholderIsReachable(synced(QStringLiteral("Local.tavlora.zip"))));

    const auto controller = TLCloudDocumentsController::create();
    bool started = false;
    controller->startInBackground([&](const QString&) { started = true; });
    // The folder is listed after the start, as the first gathering follows a query's start.
    ASSERT_TRUE(testsupport::eventsUntil([&] { return started && controller->cloudDocumentsReady(); }));
    EXPECT_FALSE(controller->isUbiquitousExternalDocument(synced(QStringLiteral("Local.tavlora.zip"))));
    EXPECT_FALSE(controller->isUbiquitousExternalDocument(path(QStringLiteral("Elsewhere.tavlora"))));
    EXPECT_TRUE(syncedfolder::isUbiquitousItemAtURL(synced(QStringLiteral("Local.tavlora.zip"))));

    // A tracked item that arrives reports its progress, then completes once and stops tracking.
    const QString tracked = QFileInfo(synced()).canonicalFilePath() + QStringLiteral("/Arriving.tavlora.zip");
    QStringList events;
    controller->downloadTracker().startTracking(tracked, [&](double percent) { events.append(QString::number(percent)); },
                                                [&](const QString& url) { events.append(url); });
    write(synced(QStringLiteral("Arriving.tavlora.zip")), "PK");
    ASSERT_TRUE(testsupport::eventsUntil([&] { return !controller->downloadTracker().isTracking(); }));
    // Comparing the whole list checks the order and the number of calls at once: one progress
    // report of 100, then one completion with the path.
    EXPECT_EQ(events, (QStringList{QStringLiteral("100"), tracked}));
}

TEST_F(SyncedFolderTest, WatcherReportsWritesOnTheMainThread)
{
    const auto delegate = std::make_shared<CountingWatcherDelegate>();
    // A missing folder and a missing delegate each give a null watcher, which the caller has to
    // check for.
    EXPECT_FALSE(TLDirectoryWatcher::watchDirectoryWithURL(path(QStringLiteral("Missing")), delegate));
    EXPECT_FALSE(TLDirectoryWatcher::watchDirectoryWithURL(m_folder.path(), nullptr));

    delegate->stopsWatching = true;
    const std::unique_ptr<TLDirectoryWatcher> watcher = TLDirectoryWatcher::watchDirectoryWithURL(m_folder.path(), delegate);
    ASSERT_TRUE(watcher);
    write(path(QStringLiteral("new.txt")), "x");
    ASSERT_TRUE(testsupport::eventsUntil([&] { return delegate->changes > 0; }));
    EXPECT_TRUE(delegate->onMainThread);
    EXPECT_FALSE(watcher->isMonitoring());
    // The watcher was invalidated during the first change. This write must not reach the delegate,
    // so the count stays at 1 after the pending events have run.
    write(path(QStringLiteral("more.txt")), "x");
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate->changes, 1);
}

TEST_F(SyncedFolderTest, WatcherReportsABurstOfChangesOnce)
{
    const auto delegate = std::make_shared<CountingWatcherDelegate>();
    const std::unique_ptr<TLDirectoryWatcher> watcher = TLDirectoryWatcher::watchDirectoryWithURL(m_folder.path(), delegate);
    ASSERT_TRUE(watcher);
    // The second round shows that a watcher which has merged one burst into a single report still
    // reports the next one.
    for (int burst = 1; burst <= 2; ++burst) {
        SCOPED_TRACE(burst);
        // A package arriving: many items made, written and renamed before the loop runs again.
        for (int i = 0; i < 40; ++i) write(path(QStringLiteral("Burst%1/Layers/%2.bmp.lz4").arg(burst).arg(i)), "pixels");
        for (int i = 0; i < 40; ++i) write(path(QStringLiteral("loose-%1-%2").arg(burst).arg(i)), "x");
        ASSERT_TRUE(QDir().rename(path(QStringLiteral("Burst%1").arg(burst)), path(QStringLiteral("Burst%1.tavlora").arg(burst))));
        // The wait accepts a higher count than expected, so that surplus reports do not hang it.
        // They fail the exact comparison below.
        ASSERT_TRUE(testsupport::eventsUntil([&] { return delegate->changes >= burst; }));
        // A few more passes of the event loop give a late second report the chance to appear
        // before the count is compared.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(delegate->changes, burst);
    }
}

TEST_F(SyncedFolderTest, NewDocumentsGoToTheSyncedFolderWhenSet)
{
    const TLDirectoryCoordinator& coordinator = TLDirectoryCoordinator::sharedCoordinator();
    EXPECT_EQ(coordinator.currentDocumentsDirectory(), QFileInfo(synced()).canonicalFilePath());
    write(synced(QStringLiteral("Picture.tavlora/Data/data.json")), "{}");
    // Picture.tavlora is already in the folder, so the name gets the next free number, 2.
    EXPECT_EQ(QFileInfo(coordinator.uniqueDocumentURLWithFileType(QStringLiteral("Picture"), TLFileFormatTavloraFileUTI)).fileName(),
              QStringLiteral("Picture 2.tavlora"));
    // A name that would lead out of the folder yields an empty path instead of a cleaned name.
    EXPECT_TRUE(coordinator.uniqueDocumentURLWithFileType(QStringLiteral("../Picture"), TLFileFormatTavloraFileUTI).isEmpty());

    TLSettings::setObjectForKey(QString(), TLSettingSyncedDocumentsFolderKey);
    // The same coordinator gives the local folder once the setting is cleared, so the choice must
    // not be kept from the earlier calls.
    EXPECT_EQ(coordinator.currentDocumentsDirectory(), TavDirectoryUtility::localDocumentsDirectory());
    EXPECT_TRUE(QFileInfo(coordinator.currentDocumentsDirectory()).isDir());
}

TEST_F(SyncedFolderTest, ClearingTheGroupContainerRemovesOnlyWhatIsInIt)
{
    const QString container = TLGroupContainerUtility::sharedApplicationGroupContainerURL();
    ASSERT_FALSE(container.isEmpty());
    write(container + QStringLiteral("/Shared/item.bin"), "x");
    write(path(QStringLiteral("Kept/file.txt")), "keep");
    // Clearing has to remove this link itself. Following it would delete the file in "Kept", which
    // lies outside the container.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("Kept")), container + QStringLiteral("/Link")));
    TLGroupContainerUtility::clearGroupContainer();
    EXPECT_TRUE(QDir(container).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_EQ(contents(path(QStringLiteral("Kept/file.txt"))), "keep");

    // A container that is itself a link is not cleared through it.
    ASSERT_TRUE(QDir(container).removeRecursively());
    ASSERT_TRUE(QFile::link(path(QStringLiteral("Kept")), container));
    TLGroupContainerUtility::clearGroupContainer();
    EXPECT_EQ(contents(path(QStringLiteral("Kept/file.txt"))), "keep");
    // Removing a link leaves its target alone. Without this step the container's path would go on
    // leading to a folder of this test.
    QFile::remove(container);
}

}  // namespace
