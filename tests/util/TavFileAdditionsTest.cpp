// Application folders, copy-over, the trash, URL identity and bookmarks. Every file lives in
// scratch folders; the trash is redirected into one through XDG_DATA_HOME.

#include "tests/support/ScopedDataHome.h"
#include "tests/util/UtilTestSupport.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavFileManagerAdditions.h"
#include "util/TavURLAdditions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A file that is missing or cannot be opened reads as empty bytes, the same as an empty file.
// Comparing with non-empty bytes therefore also proves that the file exists, while comparing with
// empty bytes would not.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden names are listed so that a leftover dot file shows up. QDir sorts by name by default, so
// the literal lists compared with this must be in alphabetical order. A missing folder also gives
// an empty list, so a test for emptiness needs its own check that the folder is there.
QStringList entries(const QString& folder) { return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

// ASSERT_TRUE needs a void function and returns only from this helper. If the folders cannot be
// made, nothing is written and the failure is recorded, but the calling test runs on.
void writeFileInFolders(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    writeFile(path, bytes);
}

}  // namespace

TEST(TavDirectoryUtility, UniqueTemporarySubdirectoriesAreNewAndEmpty)
{
    const QString a = TavDirectoryUtility::uniqueTemporarySubdirectory();
    const QString b = TavDirectoryUtility::uniqueTemporarySubdirectory();
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    // isDir comes with the check for emptiness because a missing folder would list as empty too.
    // The slash added to the root keeps a sibling whose name merely begins like the root from
    // matching.
    for (const QString& folder : {a, b}) {
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_TRUE(entries(folder).isEmpty());
        EXPECT_TRUE(folder.startsWith(TavDirectoryUtility::rootTemporaryDirectory() + QLatin1Char('/')));
    }
    // These folders lie outside any QTemporaryDir, so the test has to remove them itself.
    QDir(a).removeRecursively();
    QDir(b).removeRecursively();
    const QString exportFolder = urlexport::createExportSubdirectory();
    EXPECT_TRUE(exportFolder.endsWith(QStringLiteral("/Export")));
    EXPECT_TRUE(QFileInfo(exportFolder).isDir());
    // Removing only Export would leave the folder around it behind, so the parent is deleted.
    QDir(QFileInfo(exportFolder).absolutePath()).removeRecursively();
}

TEST(TavDirectoryUtility, TemporaryFoldersArePrivateAndNamedForTheApplication)
{
    const QString folder = TavDirectoryUtility::temporaryTavloraDirectory();
    EXPECT_EQ(folder, TavDirectoryUtility::temporaryDirectory());
    EXPECT_EQ(folder, TavDirectoryUtility::rootTemporaryDirectory() + QLatin1Char('/') + TavDirectoryUtility::appName());
    struct stat st {};
    // lstat describes the item itself. Were a symbolic link standing in place of the folder, stat
    // would report the mode of its target and hide that.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    // The mask drops the file type bits and leaves the nine permission bits. A folder made with
    // mode 0777 under the common umask 022 would show 0755 here and fail; 0700 leaves access to
    // the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(TavDirectoryUtility::outboxDirectory().startsWith(folder));
    EXPECT_TRUE(QFileInfo(TavDirectoryUtility::outboxDirectory()).isDir());
}

// The user's presets live in the data folder. A folder that an earlier version kept in Documents
// moves there whole at the first start, and never again once the data folder has its own.
TEST(TavDirectoryUtility, UserResourcesMoveOnceFromDocumentsIntoTheDataFolder)
{
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("data/Tavlora")), documents = home.filePath(QStringLiteral("Documents"));
    const QString resources = data + QStringLiteral("/User Resources"), earlier = documents + QStringLiteral("/User Resources");
    ASSERT_TRUE(QDir().mkpath(documents));
    // With nothing to move, the folder is made under the data folder given, and Documents must
    // stay empty.
    const QString fresh = TavDirectoryUtility::userResourcesDirectoryIn(home.filePath(QStringLiteral("fresh")), documents);
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    EXPECT_TRUE(entries(documents).isEmpty());

    // Two files in different subfolders show that the whole tree moves and not just one known
    // file.
    writeFileInFolders(earlier + QStringLiteral("/Presets/Recent/Brushes.tavlora_brushes"), "[]");
    writeFileInFolders(earlier + QStringLiteral("/Presets/Colors/Mine.tavlora_colors"), "[1]");
    // Nothing has made the data folder up to here, so this call has to create the missing parents
    // as well as move the presets.
    EXPECT_EQ(TavDirectoryUtility::userResourcesDirectoryIn(data, documents), resources);
    EXPECT_EQ(readFile(resources + QStringLiteral("/Presets/Recent/Brushes.tavlora_brushes")), "[]");
    EXPECT_EQ(readFile(resources + QStringLiteral("/Presets/Colors/Mine.tavlora_colors")), "[1]");
    // An empty Documents means that the earlier folder itself has gone, not only the files in it.
    EXPECT_TRUE(entries(documents).isEmpty());

    // Made again by an earlier version: left alone.
    writeFileInFolders(earlier + QStringLiteral("/Presets/Colors/Mine.tavlora_colors"), "[2]");
    // The data folder now has its own resources, so they win. The contents tell the two copies
    // apart: [1] is the one moved before, [2] the one written since, and neither may overwrite the
    // other.
    EXPECT_EQ(TavDirectoryUtility::userResourcesDirectoryIn(data, documents), resources);
    EXPECT_EQ(readFile(resources + QStringLiteral("/Presets/Colors/Mine.tavlora_colors")), "[1]");
    EXPECT_EQ(readFile(earlier + QStringLiteral("/Presets/Colors/Mine.tavlora_colors")), "[2]");
}

// A move that cannot be completed (across file systems, a link among the presets) loses nothing:
// the folder stays whole where it was and is used there, and nothing half copied is left behind.
TEST(TavDirectoryUtility, UserResourcesThatCannotMoveStayWhereTheyAre)
{
    // On Linux /dev/shm is usually a memory file system apart from the one holding temporary
    // folders, and a plain rename cannot cross from one file system to another.
    QTemporaryDir other(QStringLiteral("/dev/shm/tavlora-documents-XXXXXX"));
    QTemporaryDir home;
    struct stat a {}, b {};
    // isValid is asked first because a machine without /dev/shm cannot create the folder. Equal
    // device numbers mean that both folders share a file system, where a rename could succeed and
    // the case under test would not arise.
    if (!other.isValid() || ::stat(QFile::encodeName(other.path()).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(home.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    const QString earlier = other.filePath(QStringLiteral("User Resources"));
    writeFileInFolders(earlier + QStringLiteral("/Presets/Colors/Mine.tavlora_colors"), "[1]");
    // The link adds the second obstacle: a tree that has to be copied across file systems also
    // holds an item that is not a plain file or folder.
    ASSERT_TRUE(QFile::link(earlier + QStringLiteral("/Presets/Colors/Mine.tavlora_colors"), earlier + QStringLiteral("/Presets/link")));
    const QString data = home.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    // The path returned is the earlier one, so the caller goes on using the presets where they
    // are.
    EXPECT_EQ(TavDirectoryUtility::userResourcesDirectoryIn(data, other.path()), earlier);
    EXPECT_EQ(readFile(earlier + QStringLiteral("/Presets/Colors/Mine.tavlora_colors")), "[1]");
    EXPECT_TRUE(QFileInfo(earlier + QStringLiteral("/Presets/link")).isSymLink());
    // Any partly copied folder, hidden scratch names included, would appear in this list.
    EXPECT_TRUE(entries(data).isEmpty());
}

TEST(TavDirectoryUtility, SizesCountEveryItemWithoutFollowingLinks)
{
    QTemporaryDir scratch;
    const QString empty = scratch.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    EXPECT_EQ(TavDirectoryUtility::directoryCalculatedSize(empty), 0u);
    QTemporaryDir outside;
    // The large file sits outside the measured folder and can be reached only through the link
    // made below.
    writeFile(outside.filePath(QStringLiteral("big")), QByteArray(100000, 'x'));
    const QString folder = scratch.filePath(QStringLiteral("f"));
    QDir().mkpath(folder + QStringLiteral("/sub"));
    writeFile(folder + QStringLiteral("/sub/a"), QByteArray(10, 'a'));
    QFile::link(outside.path(), folder + QStringLiteral("/link"));
    // Only bounds are checked, so the total may include what folders and links take up themselves.
    // It must hold the 10 bytes of sub/a, and stay under the 100000 that following the link would
    // add.
    const quint64 size = TavDirectoryUtility::directoryCalculatedSize(folder);
    EXPECT_GE(size, 10u);
    EXPECT_LT(size, 100000u);
}

TEST(TavFileManagerAdditions, CopyOverReplacesAndLeavesNoScratchBehind)
{
    QTemporaryDir scratch;
    const QString source = scratch.filePath(QStringLiteral("new.png"));
    const QString destination = scratch.filePath(QStringLiteral("old.png"));
    writeFile(source, "new bytes");
    // The old contents are longer on purpose. Writing the 9 new bytes over the start of these 17
    // without truncating would leave "new byteser bytes", which the comparison below would catch.
    writeFile(destination, "old, longer bytes");
    // The shared temporary folder may already hold other items, so it is compared with its state
    // before the copy and not with an empty list.
    const QStringList itemsBefore = entries(TavDirectoryUtility::temporaryItemsDirectory());
    TavError error;
    ASSERT_TRUE(overwrite::copyAndOverwriteItemAtURLToURLError(source, destination, &error)) << error.message.toStdString();
    EXPECT_EQ(readFile(destination), QByteArray("new bytes"));
    EXPECT_EQ(readFile(source), QByteArray("new bytes"));
    EXPECT_EQ(entries(TavDirectoryUtility::temporaryItemsDirectory()), itemsBefore);
    // The full listing, hidden names included, also rules out a scratch file left beside the
    // destination.
    EXPECT_EQ(entries(scratch.path()), (QStringList{QStringLiteral("new.png"), QStringLiteral("old.png")}));

    // A missing destination is a plain copy; a folder replaces a folder.
    const QString copy = scratch.filePath(QStringLiteral("copy.png"));
    ASSERT_TRUE(overwrite::copyAndOverwriteItemAtURLToURLError(source, copy, &error));
    EXPECT_EQ(readFile(copy), QByteArray("new bytes"));
    QDir().mkpath(scratch.filePath(QStringLiteral("pkgA/Data")));
    writeFile(scratch.filePath(QStringLiteral("pkgA/Data/data.json")), "{}");
    // Stale exists only in the destination. Its absence after the copy shows that the folder was
    // replaced and not merged with the new one.
    QDir().mkpath(scratch.filePath(QStringLiteral("pkgB/Stale")));
    ASSERT_TRUE(overwrite::copyAndOverwriteItemAtURLToURLError(scratch.filePath(QStringLiteral("pkgA")), scratch.filePath(QStringLiteral("pkgB")), &error));
    EXPECT_EQ(readFile(scratch.filePath(QStringLiteral("pkgB/Data/data.json"))), QByteArray("{}"));
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("pkgB/Stale"))));
    // A missing source fails and leaves the destination alone.
    EXPECT_FALSE(overwrite::copyAndOverwriteItemAtURLToURLError(scratch.filePath(QStringLiteral("missing")), destination, &error));
    EXPECT_EQ(readFile(destination), QByteArray("new bytes"));
}

TEST(TavFileManagerAdditions, CreateDirectoryReportsFailure)
{
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("a/b"));
    EXPECT_EQ(overwrite::createDirectoryAtPath(folder), folder);
    // Asking for a folder that already exists succeeds and gives the same path, so callers need
    // not check first.
    EXPECT_EQ(overwrite::createDirectoryAtPath(folder), folder);
    EXPECT_EQ(overwrite::createDirectoryAtURL(QUrl::fromLocalFile(folder)), QUrl::fromLocalFile(folder));
    writeFile(scratch.filePath(QStringLiteral("file")), "x");
    // A regular file cannot have children, so creation fails, and the failure is reported as an
    // empty path.
    EXPECT_TRUE(overwrite::createDirectoryAtPath(scratch.filePath(QStringLiteral("file/sub"))).isEmpty());
}

TEST(TavFileManagerAdditions, TrashMovesIntoTheUsersTrash)
{
    QTemporaryDir data;
    QTemporaryDir scratch;
    // Locals are destroyed in reverse order, so declaring this after the temporary folders ends
    // the redirection before the folder it points to is deleted. It must also stand before the
    // first trash call, or the item would go to the real trash.
    ScopedDataHome home(data.path());
    const QString item = scratch.filePath(QStringLiteral("picture.png"));
    writeFile(item, "x");
    EXPECT_FALSE(urlexport::isInTrash(QUrl::fromLocalFile(item)));
    QString inTrash;
    TavError error;
    ASSERT_TRUE(overwrite::trashItemAtURLError(item, &error, &inTrash)) << error.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(item));
    EXPECT_TRUE(inTrash.startsWith(data.path() + QStringLiteral("/Trash/")));
    EXPECT_TRUE(urlexport::isInTrash(QUrl::fromLocalFile(inTrash)));
    // Mounted volumes keep a trash of their own with a numbered folder for each user. Such a path
    // counts as well, although it lies outside the redirected data folder.
    EXPECT_TRUE(urlexport::isInTrash(QUrl::fromLocalFile(QStringLiteral("/media/x/.Trash/1000/files/a"))));
}

TEST(TavFileManagerAdditions, WithoutATrashOnlyForceDeletes)
{
    QTemporaryDir scratch;
    // A regular file as parent makes folder creation fail for every user, root included, which
    // denied permissions would not ensure.
    writeFile(scratch.filePath(QStringLiteral("blocker")), "not a folder");
    ScopedDataHome home(scratch.filePath(QStringLiteral("blocker/data")));  // no trash can be made there
    const QString item = scratch.filePath(QStringLiteral("doomed"));
    writeFile(item, "x");

    std::optional<TavError> reported;
    int calls = 0;
    // The count is read right after the call, so the completion has to run exactly once before the
    // function returns.
    overwrite::trashLocalFileAtURLForceCompletion(item, false, [&](const std::optional<TavError>& e) {
        reported = e;
        ++calls;
    });
    // Without force the failure is handed to the completion and the item stays on disk. This is
    // what lets the forced call below use the same path.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(reported.has_value());
    EXPECT_TRUE(QFileInfo::exists(item));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("files/doomed")));  // nothing moved to a relative place

    overwrite::trashLocalFileAtURLForceCompletion(item, true, [&](const std::optional<TavError>& e) {
        reported = e;
        ++calls;
    });
    EXPECT_EQ(calls, 2);
    // Success is an empty optional. The assignment in the lambda clears the error kept from the
    // first call.
    EXPECT_FALSE(reported.has_value());
    EXPECT_FALSE(QFileInfo::exists(item));
    // Both edge cases come together here, an item that does not exist and a null completion. There
    // is nothing to expect; the call only has to return.
    overwrite::trashLocalFileAtURLForceCompletion(scratch.filePath(QStringLiteral("gone")), true, nullptr);  // no completion
}

TEST(TavFileManagerAdditions, RenamesNeverReplaceAndDeletesNeverFollowLinks)
{
    QTemporaryDir scratch;
    const QString source = scratch.filePath(QStringLiteral("source")), taken = scratch.filePath(QStringLiteral("taken"));
    writeFile(source, "mine");
    writeFile(taken, "theirs");
    EXPECT_FALSE(overwrite::renameItemWithoutReplacing(source, taken));
    // errno is read straight after the rename, since any later library call may change it. EEXIST
    // tells a taken name from other reasons for failing.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readFile(taken), "theirs");
    EXPECT_TRUE(overwrite::renameItemWithoutReplacing(source, scratch.filePath(QStringLiteral("free"))));
    EXPECT_EQ(readFile(scratch.filePath(QStringLiteral("free"))), "mine");

    // A link inside the deleted folder goes, what it points to stays; a link itself is deleted, not its target.
    const QString outside = scratch.filePath(QStringLiteral("outside")), folder = scratch.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(outside) && QDir().mkpath(folder));
    writeFile(outside + QStringLiteral("/kept"), "k");
    writeFile(folder + QStringLiteral("/file"), "f");
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/link")));
    ASSERT_TRUE(QFile::link(outside, scratch.filePath(QStringLiteral("top-link"))));
    EXPECT_TRUE(overwrite::removeItemWithoutFollowingLinks(folder));
    EXPECT_TRUE(overwrite::removeItemWithoutFollowingLinks(scratch.filePath(QStringLiteral("top-link"))));
    // Three items remain: source now goes by the name free, while folder and top-link were
    // deleted. The file read next shows that neither deletion reached through a link into outside.
    EXPECT_EQ(entries(scratch.path()), (QStringList{QStringLiteral("free"), QStringLiteral("outside"), QStringLiteral("taken")}));
    EXPECT_EQ(readFile(outside + QStringLiteral("/kept")), "k");
    EXPECT_FALSE(overwrite::removeItemWithoutFollowingLinks(scratch.filePath(QStringLiteral("gone"))));
    EXPECT_TRUE(overwrite::flushFolder(scratch.path()));
    EXPECT_FALSE(overwrite::flushFolder(scratch.filePath(QStringLiteral("gone"))));
}

TEST(TavURLAdditions, StandardisedPathsResolveLinksOfTheirExistingPart)
{
    QTemporaryDir scratch;
    // The temporary folder may itself be reached through a link on some systems. Building the
    // expected paths from its canonical form keeps that link from causing a mismatch.
    const QString real = QFileInfo(scratch.path()).canonicalFilePath() + QStringLiteral("/real");
    ASSERT_TRUE(QDir().mkpath(real));
    const QString link = scratch.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(real, link));
    // The third case runs through every rule: "a/.." cancels out, "." is dropped and the link
    // becomes real, which leaves real/b/new.tavlora. Neither a nor b exists, so only the part up
    // to the link can be resolved on disk; the rest is settled from the text.
    const struct {
        QString path;
        QString standardised;
    } cases[] = {
        {link, real},
        {link + QStringLiteral("/new.tavlora"), real + QStringLiteral("/new.tavlora")},
        {link + QStringLiteral("/a/../b/./new.tavlora"), real + QStringLiteral("/b/new.tavlora")},
        {scratch.filePath(QStringLiteral("none/new.tavlora")), QFileInfo(scratch.path()).canonicalFilePath() + QStringLiteral("/none/new.tavlora")},
    };
    for (const auto& entry : cases) EXPECT_EQ(urlexport::standardisedPath(entry.path), entry.standardised) << entry.path.toStdString();
    // An item not made yet, named through a link, is inside the folder the link leads to.
    EXPECT_TRUE(urlexport::contains(QUrl::fromLocalFile(real), QUrl::fromLocalFile(link + QStringLiteral("/new.tavlora"))));

    // The last name has a NUL in its middle. System calls that take C strings would stop there and
    // see just "a", so the name must be refused as a whole.
    for (const QString& name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")})
        EXPECT_FALSE(urlexport::isSinglePathComponent(name)) << name.toStdString();
    // Only the exact names "." and ".." are refused; a leading dot is an ordinary hidden name.
    EXPECT_TRUE(urlexport::isSinglePathComponent(QStringLiteral(".hidden")));
}

TEST(TavURLAdditions, SlashesNamesAndIdentity)
{
    const QUrl folder(QStringLiteral("file:///tmp/x/"));
    EXPECT_EQ(urlexport::URLByAppendingTrailingSlash(folder), folder);
    EXPECT_EQ(urlexport::URLByDeletingTrailingSlash(folder), QUrl(QStringLiteral("file:///tmp/x")));
    // One call removes one slash, so a path ending in two still ends in one afterwards.
    EXPECT_EQ(urlexport::URLByDeletingTrailingSlash(QUrl(QStringLiteral("file:///tmp/x//"))), folder);
    EXPECT_EQ(urlexport::URLByAppendingTrailingSlash(QUrl(QStringLiteral("file:///tmp/x"))), folder);
    EXPECT_EQ(urlexport::filename(QUrl::fromLocalFile(QStringLiteral("/a/b/picture.tavlora"))), QStringLiteral("picture"));
    // These paths need not exist, so the comparison has to work on the cleaned text: "/a/./b/../c"
    // becomes "/a/c".
    EXPECT_TRUE(urlexport::isEqualToFileURL(QUrl::fromLocalFile(QStringLiteral("/a/./b/../c")), QUrl::fromLocalFile(QStringLiteral("/a/c"))));

    QTemporaryDir scratch;
    const QString a = scratch.filePath(QStringLiteral("a.png"));
    writeFile(a, "1");
    const QString hardLink = scratch.filePath(QStringLiteral("b.png"));
    // A hard link gives the same file a second name. The two paths differ, so the checks below can
    // only hold if the file's identity or attributes are compared and not its path.
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(hardLink).constData()), 0);
    const QUrl ua = QUrl::fromLocalFile(a);
    const QUrl ub = QUrl::fromLocalFile(hardLink);
    EXPECT_TRUE(urlexport::isEqualToFileSystemResourceURL(ua, ub));
    EXPECT_TRUE(urlexport::isEqualToDocumentFileURL(ua, ub));
    EXPECT_TRUE(urlexport::isEqualToLastModificationFileURL(ua, ub));
    EXPECT_FALSE(urlexport::isEqualToFileSystemResourceURL(ua, QUrl::fromLocalFile(scratch.filePath(QStringLiteral("none")))));

    const QString package = scratch.filePath(QStringLiteral("doc.tavlora/Layers"));
    QDir().mkpath(package);
    writeFile(package + QStringLiteral("/deep.bmp.lz4"), "z");
    const QUrl root = QUrl::fromLocalFile(scratch.path());
    EXPECT_TRUE(urlexport::isPackage(QUrl::fromLocalFile(scratch.filePath(QStringLiteral("doc.tavlora")))));
    // Being inside a package does not make a folder one: Layers is an ordinary folder within
    // doc.tavlora.
    EXPECT_FALSE(urlexport::isPackage(QUrl::fromLocalFile(package)));
    EXPECT_TRUE(urlexport::contains(root, QUrl::fromLocalFile(package + QStringLiteral("/deep.bmp.lz4"))));
    // Containment is strict, so an item is not inside itself.
    EXPECT_FALSE(urlexport::contains(ua, ua));
    TavError error;
    // The container is what is missing here; the second URL names an existing file. The result is
    // false and the error is filled in, so a caller can tell this from a plain "not inside".
    EXPECT_FALSE(urlexport::containsError(QUrl::fromLocalFile(scratch.filePath(QStringLiteral("none"))), ua, &error));
    EXPECT_EQ(error.code, 260);
}

TEST(TavURLAdditions, ResourceValuesByKey)
{
    using urlexport::ResourceKey;
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral(".hidden.png"));
    writeFile(file, "1");
    const QString link = scratch.filePath(QStringLiteral("link"));
    ASSERT_EQ(::symlink(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    const QUrl fileURL = QUrl::fromLocalFile(file);
    const QUrl linkURL = QUrl::fromLocalFile(link);
    // With the trailing slash the last segment of the URL is empty. The Name check further down
    // shows that the folder's own name is still found.
    const QUrl folderURL = QUrl::fromLocalFile(scratch.path() + QLatin1Char('/'));
    const QUrl missing = QUrl::fromLocalFile(scratch.filePath(QStringLiteral("none")));

    EXPECT_TRUE(urlexport::getBooleanResourceValueForKey(fileURL, ResourceKey::IsRegularFile));
    EXPECT_TRUE(urlexport::getBooleanResourceValueForKey(fileURL, ResourceKey::IsHidden));
    EXPECT_TRUE(urlexport::getBooleanResourceValueForKey(linkURL, ResourceKey::IsSymbolicLink));
    // A link answers yes to both questions: IsSymbolicLink looks at the link itself, IsRegularFile
    // at the file it leads to.
    EXPECT_TRUE(urlexport::getBooleanResourceValueForKey(linkURL, ResourceKey::IsRegularFile));
    EXPECT_TRUE(urlexport::getBooleanResourceValueForKey(folderURL, ResourceKey::IsDirectory));
    EXPECT_FALSE(urlexport::getBooleanResourceValueForKey(missing, ResourceKey::IsDirectory));
    EXPECT_FALSE(urlexport::getBooleanResourceValueForKey(fileURL, ResourceKey::Name));  // not a boolean
    EXPECT_FALSE(urlexport::getBooleanResourceValueForKey(fileURL, ResourceKey::UbiquitousItemHasUnresolvedConflicts));

    EXPECT_EQ(urlexport::getStringResourceValueForKey(fileURL, ResourceKey::Name), QStringLiteral(".hidden.png"));
    EXPECT_EQ(urlexport::getStringResourceValueForKey(folderURL, ResourceKey::Name), QFileInfo(scratch.path()).fileName());
    // A missing item gives no value, although its name could be read from the path alone.
    EXPECT_FALSE(urlexport::getStringResourceValueForKey(missing, ResourceKey::Name).has_value());
    // The key has a value for this file, but a boolean one, and asking for it as a string gives
    // nothing instead of a conversion.
    EXPECT_FALSE(urlexport::getStringResourceValueForKey(fileURL, ResourceKey::IsHidden).has_value());

    EXPECT_FALSE(urlexport::getErrorResourceValueForKey(fileURL, ResourceKey::UbiquitousItemUploadingError).has_value());
    EXPECT_FALSE(urlexport::getErrorResourceValueForKey(fileURL, ResourceKey::Name).has_value());
}

TEST(TavURLAdditions, SizesAndVideoSizes)
{
    QTemporaryDir scratch;
    writeFile(scratch.filePath(QStringLiteral("a.mov")), QByteArray(7, 'm'));
    writeFile(scratch.filePath(QStringLiteral("b.MOV")), QByteArray(5, 'm'));
    QDir().mkpath(scratch.filePath(QStringLiteral("Videos")));
    writeFile(scratch.filePath(QStringLiteral("Videos/c.mov")), QByteArray(3, 'm'));
    // The 10 is made up of 7 for a.mov and 3 for Videos/c.mov. Subfolders are searched, while the
    // 5 bytes of b.MOV are left out because its suffix is in capitals.
    EXPECT_EQ(urlexport::calculateVideoSize(QUrl::fromLocalFile(scratch.path())), 10u);
    // A single file gives no value here, even a video; the function wants a folder.
    EXPECT_FALSE(urlexport::calculateVideoSize(QUrl::fromLocalFile(scratch.filePath(QStringLiteral("a.mov")))).has_value());
    EXPECT_EQ(urlexport::calculateFileSize(QUrl::fromLocalFile(scratch.filePath(QStringLiteral("a.mov")))), 7u);
    EXPECT_FALSE(urlexport::calculateFileSize(QUrl::fromLocalFile(scratch.filePath(QStringLiteral("none")))).has_value());
    // The three files hold 7 + 5 + 3 = 15 bytes. It is a lower bound because the folders' own
    // sizes may be counted too.
    EXPECT_GE(*urlexport::calculateFileSize(QUrl::fromLocalFile(scratch.path())), 15u);
    EXPECT_TRUE(urlexport::getThumbnailByReadingMetadataHasLocalContents(QUrl::fromLocalFile(scratch.path()), true).isNull());
}

TEST(TavURLAdditions, BookmarksRoundTripThroughBase64)
{
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("A folder with a rather long name, so that the text spans lines"));
    QDir().mkpath(folder);
    const QUrl url = QUrl::fromLocalFile(folder);
    EXPECT_EQ(bookmarkURLFromData(bookmarkDataFromURL(url)), url);
    const QString text = bookmarkBase64FromURL(url);
    // This asserts that the long name did its work. Were the text a single line, the checks on
    // line length and on joined lines would prove nothing.
    ASSERT_TRUE(text.contains(QStringLiteral("\r\n")));
    for (const QString& line : text.split(QStringLiteral("\r\n"))) EXPECT_LE(line.size(), 64);
    QString unbroken = text;
    unbroken.remove(QStringLiteral("\r\n"));
    EXPECT_EQ(bookmarkURLFromBase64(text), url);
    // The line breaks are only layout, so text that lost them on its way still decodes to the same
    // folder.
    EXPECT_EQ(bookmarkURLFromBase64(unbroken), url);
    EXPECT_TRUE(bookmarkURLFromBase64(QString()).isEmpty());
    EXPECT_TRUE(bookmarkURLFromData(QByteArray("garbage")).isEmpty());
    EXPECT_TRUE(bookmarkDataFromURL(QUrl()).isEmpty());
    QDir(folder).removeRecursively();
    // This has to come last: the text is unchanged and decoded above, so only the deletion can
    // account for the empty URL.
    EXPECT_TRUE(bookmarkURLFromBase64(text).isEmpty());  // the folder is gone
}
