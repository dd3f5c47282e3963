/*
 * Checks how names are taken apart and made unique, first on plain strings and then against a real
 * folder. A name splits into a base and a trailing counter; the search for a free name starts
 * again from the bare base and then counts up from 2. File names keep their extension behind the
 * counter. The folder tests work in a temporary directory that holds two movies at the start, and
 * expect the next free URL back.
 */
#include "util/TavStringAdditions.h"
#include "util/TavURLAdditions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(TavUniqueNames, SplitsTrailingCounters)
{
    struct Case { const char* name; const char* base; int counter; };
    // A counter needs a space before it: "Layer12" and "12" stay whole, while " 12" splits into an
    // empty base and 12. "Layer 0" loses its ending although its counter is 0, so a counter of 0
    // does not mean that the base equals the name.
    const Case cases[] = {
        {"Layer 12", "Layer", 12}, {"Layer12", "Layer12", 0}, {"12", "12", 0}, {" 12", "", 12},
        {"Layer ", "Layer ", 0},   {"Layer 0", "Layer", 0},   {"", "", 0},     {"A 1 B", "A 1 B", 0},
        {"Layer 99999999999", "Layer", 2147483647},           // saturates instead of overflowing
        {"Layer \u0663", "Layer", 3},                          // any decimal digit counts
    };
    for (const Case& c : cases) {
        const replace::NameAndCounter split = replace::splitNameAndCounter(text(c.name));
        EXPECT_EQ(split.name, text(c.base)) << c.name;
        EXPECT_EQ(split.counter, c.counter) << c.name;
        EXPECT_EQ(replace::baseFilename(text(c.name)), text(c.base)) << c.name;
        // A zero counter counts as no number, so "Layer 0" is expected to give false here even
        // though its base was cut.
        EXPECT_EQ(replace::filenameEndsWithANumber(text(c.name)), c.counter != 0) << c.name;
    }
}

TEST(TavUniqueNames, SuffixesAndUniqueNames)
{
    // The counter is dropped first, then the suffix is added unless it is already there, so
    // repeated copies do not become "Layer copy copy".
    EXPECT_EQ(replace::baseNameWithSuffix(text("Layer copy 3"), text("copy")), text("Layer copy"));
    EXPECT_EQ(replace::baseNameWithSuffix(text("Layer"), text("copy")), text("Layer copy"));
    EXPECT_EQ(replace::baseNameWithSuffix(text("Layer copy"), text("copy")), text("Layer copy"));
    EXPECT_EQ(replace::baseNameWithSuffix(text("Layer 4"), QString()), text("Layer"));
    EXPECT_TRUE(replace::filenameEndsWithASuffixAndACounterSuffix(text("Layer copy 2"), text("copy")));
    // A suffix needs a name in front of it, and the counter must not be 0.
    EXPECT_FALSE(replace::filenameEndsWithASuffixAndACounterSuffix(text("copy 2"), text("copy")));
    EXPECT_FALSE(replace::filenameEndsWithASuffixAndACounterSuffix(text("Layer copy 0"), text("copy")));

    // The counter asked for is not kept: "Layer 3" is taken, so the bare "Layer" is tried first,
    // and with that taken too, "Layer 2".
    EXPECT_EQ(replace::uniqueNameWithinNames(text("Layer 3"), {text("Layer 3")}), text("Layer"));
    EXPECT_EQ(replace::uniqueNameWithinNames(text("Layer 3"), {text("Layer 3"), text("Layer")}), text("Layer 2"));
    EXPECT_EQ(replace::uniqueNameWithinNames(text("Layer"), {text("Group")}), text("Layer"));

    const auto uniqueFile = [](const char* name, QStringList taken) {
        return replace::uniqueFilenameWithinFilenames(text(name), taken);
    };
    EXPECT_EQ(uniqueFile("Photo.png", {text("Photo.png")}), text("Photo 2.png"));
    EXPECT_EQ(uniqueFile("Photo.png", {text("Photo.png"), text("Photo 2.png")}), text("Photo 3.png"));
    EXPECT_EQ(uniqueFile("Photo 2.png", {text("Photo 2.png")}), text("Photo.png"));
    EXPECT_EQ(uniqueFile("Photo", {text("Photo")}), text("Photo 2"));  // no extension: none added
}

TEST(TavUniqueNames, PathExtensions)
{
    struct Case { const char* path; const char* extension; const char* full; const char* stem; };
    // The full extension holds at most the last two parts, so "a.b.c" leaves "a". A leading dot
    // belongs to the name, and a dot in a folder's name is not an extension.
    const Case cases[] = {
        {"a.b.c", "c", "b.c", "a"},
        {"a.bmp.lz4", "lz4", "bmp.lz4", "a"},
        {"Layers/1A2B.bmp.lz4", "lz4", "bmp.lz4", "Layers/1A2B"},
        {"a", "", "", "a"},
        {".hidden", "", "", ".hidden"},
        {"dir.x/file", "", "", "dir.x/file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replace::pathExtension(text(c.path)), text(c.extension)) << c.path;
        EXPECT_EQ(replace::fullPathExtension(text(c.path)), text(c.full)) << c.path;
        EXPECT_EQ(replace::stringByDeletingFullPathExtension(text(c.path)), text(c.stem)) << c.path;
    }
}

// Every test gets its own folder, which QTemporaryDir deletes again when the fixture is destroyed.
class TavUniqueFileURLs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (const char* name : {"Movie.mov", "Movie 2.mov"}) touch(text(name));
    }
    // Opening for writing creates an empty file; its name is all the search needs. ASSERT_TRUE
    // works only in functions returning void, and a failure leaves just this helper, not the
    // calling test.
    void touch(const QString& name)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QUrl unique(const QString& name, const QString& extension, bool isDirectory = false, bool isUbiquitous = false)
    {
        return urlexport::uniqueFileURLWithExtensionParentDirectoryIsDirectoryIsUbiquitous(
            name, extension, QUrl::fromLocalFile(folder.path()), isDirectory, isUbiquitous);
    }
    QTemporaryDir folder;
};

// The steps share one folder and each adds to what is taken, so their order matters.
TEST_F(TavUniqueFileURLs, SkipsEveryTakenName)
{
    EXPECT_EQ(unique(text("Movie"), text("mov")), QUrl::fromLocalFile(folder.filePath(text("Movie 3.mov"))));
    // A dangling symbolic link still takes its name.
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(folder.filePath(text("Movie 3.mov"))).constData()), 0);
    // A check that follows links would find no target and offer "Movie 3.mov" again.
    EXPECT_EQ(unique(text("Movie"), text("mov")), QUrl::fromLocalFile(folder.filePath(text("Movie 4.mov"))));
    EXPECT_EQ(unique(text("Clip"), text("mov")), QUrl::fromLocalFile(folder.filePath(text("Clip.mov"))));

    ASSERT_TRUE(QDir(folder.path()).mkdir(text("Group")));
    const QUrl group = unique(text("Group"), QString(), true);
    // A directory's URL ends in a slash, and an empty extension adds no dot.
    EXPECT_EQ(group, QUrl::fromLocalFile(folder.filePath(text("Group 2")) + QLatin1Char('/')));
    // The search returns a free name without creating anything there.
    EXPECT_FALSE(QFileInfo::exists(group.toLocalFile()));

    // Only the ubiquitous search counts a synced-folder placeholder as taken.
    touch(text(".Clip.mov.icloud"));
    EXPECT_EQ(unique(text("Clip"), text("mov")), QUrl::fromLocalFile(folder.filePath(text("Clip.mov"))));
    EXPECT_EQ(unique(text("Clip"), text("mov"), false, true), QUrl::fromLocalFile(folder.filePath(text("Clip 2.mov"))));

    // "Movie copy 2" is reduced to "Movie copy", which is free, so no counter is added.
    EXPECT_EQ(urlexport::uniqueFileURLWithSuffixWithExtensionParentDirectoryIsDirectoryIsUbiquitous(
                  text("Movie copy 2"), text("copy"), text("mov"), QUrl::fromLocalFile(folder.path()), false, false),
              QUrl::fromLocalFile(folder.filePath(text("Movie copy.mov"))));
}

TEST_F(TavUniqueFileURLs, NamesThatLeaveTheFolderGiveNothing)
{
    // An empty name, the folder itself, its parent and names containing a slash all give an empty
    // URL.
    for (const QString& name : {QString(), text("."), text(".."), text("../Movie"), text("a/b")})
        EXPECT_TRUE(unique(name, text("mov")).isEmpty()) << name.toStdString();
}

}  // namespace
