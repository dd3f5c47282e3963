// The coordinated file manager: work off the main thread, completions on later turns of the main
// loop, renames that keep extensions and never leave their folder, trash, duplicate.

#include "tests/support/ScopedDataHome.h"
#include "tests/util/UtilTestSupport.h"
#include "util/TLCoordinatedFileManager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Collects one error completion and spins the main loop until it has come.
struct Outcome {
    // Set last by the completion, since wait() takes it as the sign that error and thread are
    // filled in.
    bool done = false;
    std::optional<TavError> error;
    // Stays null until the completion has run, then tells run() which thread it ran on.
    QThread* thread = nullptr;

    // The callback holds a plain pointer to this Outcome, so the object must stay at its address
    // until the callback has run.
    TLCoordinatedFileManager::ErrorCompletion completion()
    {
        return [this](const std::optional<TavError>& e) {
            error = e;
            thread = QThread::currentThread();
            done = true;
        };
    }
    void wait()
    {
        // Completions arrive through the main event loop, so simply blocking here would never see
        // one. The loop is pumped in slices of up to 10 ms, and the 30 s limit turns a lost
        // completion into a failed test instead of a hang.
        QDeadlineTimer deadline(30000);
        while (!done && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // A fatal assertion returns from this function alone; the caller goes on with the test
        // already marked as failed.
        ASSERT_TRUE(done);
    }
};

// Starts one operation, pumps the main loop until it reports, and returns its error. An empty
// result means success, so EXPECT_FALSE(run(...)) stands for an operation that must succeed and
// EXPECT_TRUE for one that must fail. Since each call waits, later steps can rely on what earlier
// ones left on disk.
std::optional<TavError> run(const std::function<void(TLCoordinatedFileManager::ErrorCompletion)>& start)
{
    Outcome outcome;
    start(outcome.completion());
    EXPECT_FALSE(outcome.done);  // never synchronous
    outcome.wait();
    // The application object belongs to the main thread, so a completion called straight from a
    // worker fails here.
    EXPECT_EQ(outcome.thread, QCoreApplication::instance()->thread());
    return outcome.error;
}

TLCoordinatedFileManager& manager() { return TLCoordinatedFileManager::defaultManager(); }

}  // namespace

TEST(TLCoordinatedFileManager, RenamesKeepExtensionsOfFilesAndPackages)
{
    QTemporaryDir scratch;
    writeFile(scratch.filePath(QStringLiteral("a.png")), "a");
    // A package is just a directory with an extension. Renamed as an item it has to keep .tavlora,
    // while x.folder below is renamed as a directory.
    QDir().mkpath(scratch.filePath(QStringLiteral("doc.tavlora")));
    QDir().mkpath(scratch.filePath(QStringLiteral("x.folder")));
    EXPECT_FALSE(run([&](auto c) { manager().renameFileAtURLWithNewFilenameCompletion(scratch.filePath(QStringLiteral("a.png")), QStringLiteral("b"), c); }));
    EXPECT_TRUE(QFileInfo::exists(scratch.filePath(QStringLiteral("b.png"))));
    // The trailing slash must not confuse the split into name and extension: doc.tavlora/ with the
    // new name Renamed becomes Renamed.tavlora.
    EXPECT_FALSE(run([&](auto c) {
        manager().renameItemAtURLWithNewItemNameCompletion(scratch.filePath(QStringLiteral("doc.tavlora/")), QStringLiteral("Renamed"), c);
    }));
    EXPECT_TRUE(QFileInfo(scratch.filePath(QStringLiteral("Renamed.tavlora"))).isDir());
    // A directory rename takes the new name whole, so x.folder becomes y and not y.folder.
    EXPECT_FALSE(run([&](auto c) {
        manager().renameDirectoryAtURLWithNewDirectoryNameCompletion(scratch.filePath(QStringLiteral("x.folder")), QStringLiteral("y"), c);
    }));
    EXPECT_TRUE(QFileInfo(scratch.filePath(QStringLiteral("y"))).isDir());
    // A rename onto an existing item fails and changes nothing.
    writeFile(scratch.filePath(QStringLiteral("c.png")), "c");
    // The name b is completed to b.png, which the first rename of this test put there, so the two
    // collide.
    EXPECT_TRUE(run([&](auto c) { manager().renameFileAtURLWithNewFilenameCompletion(scratch.filePath(QStringLiteral("c.png")), QStringLiteral("b"), c); }));
    // The content shows which file survived: "a" is the one renamed first, "c" would mean it had
    // been overwritten.
    QFile b(scratch.filePath(QStringLiteral("b.png")));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray("a"));
}

TEST(TLCoordinatedFileManager, RenameCannotLeaveItsFolder)
{
    QTemporaryDir scratch;
    QDir().mkpath(scratch.filePath(QStringLiteral("inner")));
    const QString file = scratch.filePath(QStringLiteral("inner/a.png"));
    writeFile(file, "a");
    // Joined from a QChar so that the null character really sits inside the string, between x and
    // y; a C string made from it would end after x.
    const QString nul = QStringLiteral("x") + QChar(u'\0') + QStringLiteral("y");
    // Each of these must be refused: names with a separator, the two directory entries, a leading
    // dot, an embedded null character and no name at all.
    for (const QString& name : {QStringLiteral("../escaped"), QStringLiteral(".."), QStringLiteral("."), QStringLiteral(".hidden"),
                                QStringLiteral("sub/name"), nul, QString()}) {
        const auto error = run([&](auto c) { manager().renameFileAtURLWithNewFilenameCompletion(file, name, c); });
        EXPECT_TRUE(error.has_value()) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(file));
    // From inner, ../escaped would land in this folder, so it may hold inner and nothing else.
    // Hidden entries are listed too, otherwise a stray dot file would go unnoticed.
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("inner")});
}

TEST(TLCoordinatedFileManager, CopyMoveCreateDeleteAndDuplicate)
{
    QTemporaryDir scratch;
    const QString a = scratch.filePath(QStringLiteral("a.txt"));
    writeFile(a, "a");
    EXPECT_FALSE(run([&](auto c) { manager().copyFileAtURLToDestinationURLCompletion(a, scratch.filePath(QStringLiteral("b.txt")), c); }));
    // The same copy again: b.txt exists by now, and a copy does not overwrite.
    EXPECT_TRUE(run([&](auto c) { manager().copyFileAtURLToDestinationURLCompletion(a, scratch.filePath(QStringLiteral("b.txt")), c); }));
    // Neither d nor d/e exists yet, so missing parents have to be created as well.
    EXPECT_FALSE(run([&](auto c) { manager().createDirectoryAtURLCompletion(scratch.filePath(QStringLiteral("d/e")), c); }));
    EXPECT_FALSE(run([&](auto c) { manager().moveFileAtURLToDestinationURLCompletion(a, scratch.filePath(QStringLiteral("d/e/a.txt")), c); }));
    EXPECT_FALSE(QFileInfo::exists(a));
    // The folder still holds e/a.txt from the move above, so the delete has to remove a whole
    // tree.
    EXPECT_FALSE(run([&](auto c) { manager().deleteDirectoryAtURLCompletion(scratch.filePath(QStringLiteral("d")), c); }));
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("d"))));
    EXPECT_TRUE(run([&](auto c) { manager().deleteFileAtURLCompletion(scratch.filePath(QStringLiteral("none")), c); }));

    const QString synced = scratch.filePath(QStringLiteral("Synced"));
    QDir().mkpath(synced);
    // The flag before the completion is false here and true in the last duplicate, so both ways
    // are run. The source b.txt is needed again there and must survive.
    EXPECT_FALSE(run([&](auto c) {
        manager().duplicateFileAtURLToDestinationURLUseLocalCompletion(scratch.filePath(QStringLiteral("b.txt")), synced + QStringLiteral("/b.txt"), false, c);
    }));
    EXPECT_TRUE(QFileInfo::exists(synced + QStringLiteral("/b.txt")));
    EXPECT_TRUE(run([&](auto c) {
        manager().duplicateFileAtURLToDestinationURLUseLocalCompletion(scratch.filePath(QStringLiteral("missing")), synced + QStringLiteral("/m"), false, c);
    }));
    EXPECT_FALSE(run([&](auto c) {
        manager().duplicateFileAtURLToDestinationURLUseLocalCompletion(scratch.filePath(QStringLiteral("b.txt")), scratch.filePath(QStringLiteral("c.txt")), true, c);
    }));

    // Read and write hand out the path; an empty completion is accepted. The operations run
    // side by side, so each completion is waited for on its own.
    bool handed = false;
    Outcome read;
    // These completions also receive a path, which run() cannot pass on, so the lambdas set done
    // themselves and leave the other fields of the Outcome alone.
    manager().readFileAtURLCompletion(synced, [&](const QString& path, const std::optional<TavError>& error) {
        handed = path == synced && !error;
        read.done = true;
    });
    manager().writeFileAtURLCompletion(synced, nullptr);
    Outcome metadata;
    manager().writeMetadataOfFileAtURLCompletion(synced, [&](const QString&, const std::optional<TavError>&) { metadata.done = true; });
    // The lambdas write to locals by reference, so both waits must come before the test ends.
    // Their order is free: if one completion arrives while the other is awaited, its done flag is
    // already set and its own wait returns at once.
    read.wait();
    metadata.wait();
    EXPECT_TRUE(handed);
}

TEST(TLCoordinatedFileManager, ForcedTrashDeletesWhereThereIsNoTrash)
{
    QTemporaryDir scratch;
    // A regular file where the data home's parent folder should be: no directory can be created
    // beneath it, which makes trashing fail.
    writeFile(scratch.filePath(QStringLiteral("blocker")), "x");
    const ScopedDataHome home(scratch.filePath(QStringLiteral("blocker/data")));  // no trash can be made there
    const QString item = scratch.filePath(QStringLiteral("item"));
    writeFile(item, "x");
    EXPECT_TRUE(run([&](auto c) { manager().trashFileAtURLForceCompletion(item, false, c); }));
    EXPECT_TRUE(QFileInfo::exists(item));
    // The same failure to trash as above, but with force the item is deleted instead and the call
    // succeeds.
    EXPECT_FALSE(run([&](auto c) { manager().trashItemAtURLForceCompletion(item, true, c); }));
    EXPECT_FALSE(QFileInfo::exists(item));
}
