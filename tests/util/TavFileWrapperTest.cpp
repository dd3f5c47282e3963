// The file-wrapper tree: children by name, reading without following links, writing to disk.

#include "util/TavFileWrapper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Missing and empty files both read as empty bytes, so only a comparison with non-empty bytes
// proves that a file was written.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TavFileWrapperTest, ChildrenAreKeptByNameAndReplaced)
{
    auto folder = TavFileWrapper::createDirectoryWithFileWrappers();
    folder->addRegularFileWithContentsPreferredFilename("b", QStringLiteral("b"));
    folder->addRegularFileWithContentsPreferredFilename("a", QStringLiteral("a"));
    // The name b is already taken. The newer child replaces the older one, so two children remain
    // and b holds "b2".
    folder->addRegularFileWithContentsPreferredFilename("b2", QStringLiteral("b"));
    QStringList names;
    for (const auto& [name, child] : folder->fileWrappers()) names.append(name + QLatin1Char('=') + QString::fromUtf8(child->regularFileContents()));
    EXPECT_EQ(names, (QStringList{QStringLiteral("a=a"), QStringLiteral("b=b2")}));
    // A regular file cannot hold children, and trying to add one throws instead of being ignored.
    EXPECT_THROW(folder->fileWrapperNamed(QStringLiteral("a"))->addFileWrapper(folder), std::logic_error);
}

TEST(TavFileWrapperTest, DiskRoundTripKeepsLinksAsLinksAndSkipsThemOnWrite)
{
    QTemporaryDir scratch;
    const QString source = scratch.path() + QStringLiteral("/source");
    QDir().mkpath(source + QStringLiteral("/Data"));
    QFile file(source + QStringLiteral("/Data/data.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}");
    file.close();
    // The target lies outside the source folder, so following the link would pull foreign contents
    // into the tree.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), source + QStringLiteral("/Data/link")));

    const TavFileWrapper::ReadResult read = TavFileWrapper::createWithPath(source);
    ASSERT_TRUE(read.wrapper);
    const auto data = read.wrapper->fileWrapperNamed(QStringLiteral("Data"));
    ASSERT_TRUE(data && data->isDirectory());
    EXPECT_TRUE(data->fileWrapperNamed(QStringLiteral("link"))->isSymbolicLink());

    const QString copy = scratch.path() + QStringLiteral("/copy");
    // writeToPath returns an error that tests false on success, hence ASSERT_FALSE here and
    // EXPECT_TRUE for the refused second write.
    ASSERT_FALSE(read.wrapper->writeToPath(copy));
    EXPECT_EQ(readAll(copy + QStringLiteral("/Data/data.json")), QByteArray("{}"));
    EXPECT_FALSE(QFileInfo(copy + QStringLiteral("/Data/link")).exists());
    // Writing never goes over an existing item.
    EXPECT_TRUE(read.wrapper->writeToPath(copy));
    EXPECT_TRUE(TavFileWrapper::createWithPath(scratch.path() + QStringLiteral("/missing")).error);
}

TEST(TavFileWrapperTest, NamesThatLeaveTheirFolderAreNotWritten)
{
    QTemporaryDir scratch;
    // The three names would lead to the parent folder, into a subfolder, and to the folder itself.
    for (const QString& name : {QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("")}) {
        auto folder = TavFileWrapper::createDirectoryWithFileWrappers();
        folder->addRegularFileWithContentsPreferredFilename("x", name);
        // The names under test cannot serve as path parts, so the hash supplies plain digits for a
        // target name.
        const QString target = scratch.path() + QStringLiteral("/t") + QString::number(qHash(name));
        // The bad name is accepted when the child is added; it is the write that reports the
        // error.
        EXPECT_TRUE(folder->writeToPath(target)) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(scratch.path() + QStringLiteral("/a")));
}

}  // namespace
