// The zipped document: its entries, unpacking, and archives that try to write outside.

#include "tests/model/documents/PackageFiles.h"
#include "tests/model/documents/PackageFixture.h"

#include "model/documents/TLDocumentPackageSaver.h"
#include "model/documents/TLDocumentWrapper.h"
#include "model/documents/TLDocumentZipArchive.h"
#include "model/documents/TLZipArchive.h"
#include "engine/storage/TavLayerFile.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavFileWrapper.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unzip.h>
#include <zip.h>

#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace packagefiles;

namespace {

struct ArchiveEntry {
    QString name;
    uLong method = 0;
    uLong flag = 0;
    quint64 size = 0;
    quint64 compressedSize = 0;
    QByteArray contents;
    // Set from the result of closing the entry: minizip compares the CRC-32 there, once the entry
    // has been read to its end.
    bool crcMatches = false;
};

// Every entry of the archive as minizip reads it, contents checked against their CRC-32.
QList<ArchiveEntry> entriesOf(const QString& path)
{
    QList<ArchiveEntry> entries;
    // An archive that cannot be opened gives the same empty list as one without entries, so
    // callers that need entries check the count or the names as well.
    unzFile unzip = unzOpen64(QFile::encodeName(path).constData());
    if (!unzip) return entries;
    char name[4096];
    for (int status = unzGoToFirstFile(unzip); status == UNZ_OK; status = unzGoToNextFile(unzip)) {
        unz_file_info64 info {};
        // Only the header record and the name are wanted; the null pairs skip the extra field and
        // the comment.
        unzGetCurrentFileInfo64(unzip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        ArchiveEntry entry{QString::fromUtf8(name), info.compression_method, info.flag, info.uncompressed_size, info.compressed_size, {}, false};
        unzOpenCurrentFile(unzip);
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        // Reads in pieces of 64 KiB until minizip returns 0 at the end of the entry or a negative
        // error code. On an error the bytes read so far stay in contents.
        for (int got = 0; (got = unzReadCurrentFile(unzip, buffer.data(), unsigned(buffer.size()))) > 0;) entry.contents.append(buffer.constData(), got);
        entry.crcMatches = unzCloseCurrentFile(unzip) == UNZ_OK;
        entries.append(entry);
    }
    unzClose(unzip);
    return entries;
}

// A crafted archive: each entry's name, bytes and Unix mode (0 for none) exactly as given.
void writeArchive(const QString& path, const QList<std::tuple<QByteArray, QByteArray, uint32_t>>& entries)
{
    // APPEND_STATUS_CREATE starts a new archive, so a test can write to the same path again and
    // again without keeping entries from the round before.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    for (const auto& [name, bytes, mode] : entries) {
        zip_fileinfo info {};
        // ZIP keeps the Unix mode in the upper 16 bits of the external attributes. A symbolic link
        // with 0777 has mode 0xA1FF, which is stored as 0xA1FF0000.
        info.external_fa = uLong(mode) << 16;
        // The method is deflate at level 0, so the bytes are wrapped in stored blocks rather than
        // compressed. The 3 in the high byte of the "made by" version names Unix as the host
        // system, which tells a reader that the upper attribute bits are a mode; entries without a
        // mode leave it 0. No name is checked or normalized here, which lets the tests write names
        // such as "../evil".
        zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 0, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, mode ? 3 << 8 : 0, 0, 0);
        zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// Gives each test its own folder, which goes away with the fixture. Unpacked packages and archives
// made by TLDocumentZipArchive lie in folders of their own, so the tests delete those themselves.
class ZipTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_folder.path() + QLatin1Char('/') + name; }
    // The temporary folders an unpack made, for the caller to check and remove.
    static QString unpackRoot(const QString& package) { return QFileInfo(package).absolutePath(); }

    QTemporaryDir m_folder;
    QString m_docId = fixture::newIdentifier();
};

TEST_F(ZipTest, ZippedDocumentHoldsThePackageFilesStored)
{
    fixture::Image image(TavSize(400, 300));
    const auto layer = image.addRasterLayer(fixture::filledImage(30, 20, Qt::red));
    fixture::Node& group = image.addGroup();
    image.addRasterLayer(fixture::filledImage(3, 3, Qt::blue), &group);
    image.addTextLayer();
    // A fully selected mask puts a selection into the document, so that the comparison below has
    // "Selection/" files to cover.
    QImage mask(4, 4, QImage::Format_Grayscale8);
    mask.fill(255);
    image.select(mask);
    TLDocumentPackageSaver saver(TLDocumentWrapper::create());
    ASSERT_FALSE(saver.writePackageToURLOriginalContentsURL(image, path(QStringLiteral("Pic.tavlora")), {}, m_docId));
    const int encodedForPackage = image.encodeCount();
    ASSERT_FALSE(saver.writeZippedToURL(image, path(QStringLiteral("Pic.tavlora.zip")), m_docId));
    // The counter runs on over both saves. Twice the first value means the zipped save encodes
    // everything once more and takes nothing over from the package written before it.
    EXPECT_EQ(image.encodeCount(), 2 * encodedForPackage);

    const QList<ArchiveEntry> entries = entriesOf(path(QStringLiteral("Pic.tavlora.zip")));
    QStringList names;
    for (const ArchiveEntry& entry : entries) {
        names.append(entry.name);
        EXPECT_EQ(entry.method, uLong(Z_DEFLATED)) << entry.name.toStdString();
        // Bit 0 of the general purpose flags marks an encrypted entry.
        EXPECT_EQ(entry.flag & 1, 0u);
        EXPECT_TRUE(entry.crcMatches);
        // With "deflated" as the method and no real compression, an entry can only grow. Each
        // stored block costs 5 bytes, and the bound allows one block per started 16384 bytes plus
        // 2 bytes: for 40000 bytes that is 3 blocks, so at most 40017. An entry that was really
        // compressed would fall below its size and fail here.
        EXPECT_GE(entry.compressedSize, entry.size);
        EXPECT_LE(entry.compressedSize, entry.size + 5 * (entry.size / 16384 + 1) + 2);
    }
    // The listing marks folders with a trailing slash, and the pattern keeps only names that end
    // otherwise. Both lists are compared in order, so the archive must hold its files in the order
    // of the listing, with the empty folder last.
    QStringList expected = listing(path(QStringLiteral("Pic.tavlora"))).filter(QRegularExpression(QStringLiteral("[^/]$")));
    // The empty "Videos" folder is an entry of its own.
    expected.append(QStringLiteral("Videos/"));
    EXPECT_EQ(names, expected);
    for (const ArchiveEntry& entry : entries) {
        // Layers, data and selection must match the package byte for byte; the remaining entries
        // are checked by name and CRC only.
        if (entry.name.startsWith(QLatin1String("Layers/")) || entry.name.startsWith(QLatin1String("Data/")) || entry.name.startsWith(QLatin1String("Selection/"))) {
            EXPECT_EQ(entry.contents, contents(path(QStringLiteral("Pic.tavlora/") + entry.name))) << entry.name.toStdString();
        }
    }
    // Hidden items are listed too, so a temporary file or folder left beside the results by either
    // save would show up here.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), (QStringList{QStringLiteral("Pic.tavlora"), QStringLiteral("Pic.tavlora.zip")}));

    const QString unzipTool = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // A second reader besides minizip, used only where the tool is installed; without it the test
    // goes on.
    if (!unzipTool.isEmpty()) {
        QProcess list;
        list.start(unzipTool, {QStringLiteral("-l"), path(QStringLiteral("Pic.tavlora.zip"))});
        ASSERT_TRUE(list.waitForFinished());
        EXPECT_EQ(list.exitCode(), 0);
        EXPECT_TRUE(list.readAllStandardOutput().contains(TavLayerFile::fileNameForIdentifier(layer->identifier()).toUtf8()));
    }

    // Read back through an unpack, then without the deleted layer's file.
    std::optional<TavError> error;
    const QString unpacked = TLDocumentZipArchive::unzipTavloraFileAtURLOutError(path(QStringLiteral("Pic.tavlora.zip")), &error);
    ASSERT_FALSE(unpacked.isEmpty());
    const auto read = std::static_pointer_cast<fixture::Image>(fixture::reader()->readTavImageError(unpacked, &error));
    ASSERT_TRUE(read);
    EXPECT_FALSE(error);
    EXPECT_EQ(read->rasterLayer(layer->identifier())->pixels(), layer->pixels());
    QDir(unpackRoot(unpacked)).removeRecursively();

    image.removeNode(layer->identifier());
    // Saving to the path of the existing archive has to replace it. If entries were added to the
    // old archive, the removed layer's file would still be found.
    ASSERT_FALSE(saver.writeZippedToURL(image, path(QStringLiteral("Pic.tavlora.zip")), m_docId));
    for (const ArchiveEntry& entry : entriesOf(path(QStringLiteral("Pic.tavlora.zip")))) EXPECT_FALSE(entry.name.contains(layer->identifier()));
}

TEST_F(ZipTest, ArchivesOpenFlatOrFromTheirNestedPackage)
{
    // The order matters for the last part of the test: the layer comes after the preview, so
    // unpacking up to the preview must leave it out.
    const QList<std::tuple<QByteArray, QByteArray, uint32_t>> flat{
        {"Data/data.json", R"({"width": 4, "height": 4, "layers": {"identifier": "A"}})", 0}, {"QuickLook/Preview.png", "png", 0}, {"Layers/B.bmp.lz4", "x", 0}};
    writeArchive(path(QStringLiteral("Flat.tavlora.zip")), flat);
    QList<std::tuple<QByteArray, QByteArray, uint32_t>> nested;
    for (const auto& [name, bytes, mode] : flat) nested.append({"Pic.tavlora/" + name, bytes, mode});
    writeArchive(path(QStringLiteral("Nested.tavlora.zip")), nested);

    std::optional<TavError> error;
    const QString flatPackage = TLDocumentZipArchive::unzipTavloraFileAtURLOutError(path(QStringLiteral("Flat.tavlora.zip")), &error);
    // Held, not just expected: the unpack root of an empty path is the working directory.
    ASSERT_TRUE(flatPackage.endsWith(QStringLiteral("/Flat.tavlora-Temporary-Unzipped.tavlora")));
    EXPECT_TRUE(fixture::reader()->readTavImageError(flatPackage));
    // The files lie at the top of this archive, so the unpacked folder is itself the package and
    // there is no parent directory to step through.
    EXPECT_FALSE(TLDocumentZipArchive::doesDocumentPreserveParentDirectory(path(QStringLiteral("Flat.tavlora.zip")), flatPackage));
    QDir(unpackRoot(flatPackage)).removeRecursively();

    const QString nestedPackage = TLDocumentZipArchive::unzipTavloraFileAtURLOutError(path(QStringLiteral("Nested.tavlora.zip")), &error);
    ASSERT_TRUE(nestedPackage.endsWith(QStringLiteral("-Temporary-Unzipped.tavlora/Pic.tavlora")));
    EXPECT_TRUE(fixture::reader()->readTavImageError(nestedPackage));
    // The returned package lies one level deeper than in the flat case. The first step up gives
    // the "-Temporary-Unzipped.tavlora" folder, the second the folder that holds it, which is the
    // one to delete.
    QDir(unpackRoot(unpackRoot(nestedPackage))).removeRecursively();
    EXPECT_FALSE(error);

    // Unpacking until the preview stops right after it, and counts as success.
    const QString previewOnly = TLDocumentZipArchive::unzipTavloraFileAtURLUntilFileOutError(path(QStringLiteral("Flat.tavlora.zip")), QStringLiteral("Preview.png"), &error);
    ASSERT_FALSE(previewOnly.isEmpty());
    EXPECT_EQ(listing(previewOnly), (QStringList{QStringLiteral("Data/"), QStringLiteral("Data/data.json"), QStringLiteral("QuickLook/"), QStringLiteral("QuickLook/Preview.png")}));
    QDir(unpackRoot(previewOnly)).removeRecursively();
}

TEST_F(ZipTest, ArchivesThatReachOutsideAreRefusedWhole)
{
    // The first four are refused for their names, the last two for the file type in their mode.
    // "a/../../b" goes down one level and up two, so it ends beside the destination even though it
    // starts inside it.
    const QList<std::pair<const char*, std::tuple<QByteArray, QByteArray, uint32_t>>> cases{
        {"parent", {"../evil", "x", 0}},
        {"absolute", {"/abs", "x", 0}},
        {"climbing", {"a/../../b", "x", 0}},
        {"backslash", {"a\\..\\b", "x", 0}},
        {"symbolic link", {"link", "/etc/passwd", S_IFLNK | 0777}},
        {"device", {"dev", "", S_IFCHR | 0644}},
    };
    for (const auto& [label, entry] : cases) {
        SCOPED_TRACE(label);
        const QString archive = path(QStringLiteral("Bad.tavlora.zip"));
        // A harmless entry comes first, so unpacking entry by entry would already have written
        // data.json when the bad one is reached. The archive must be refused as a whole.
        writeArchive(archive, {{"Data/data.json", "{}", 0}, entry});
        const QStringList before = QDir(TavDirectoryUtility::temporaryItemsDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        std::optional<TavError> error;
        EXPECT_TRUE(TLDocumentZipArchive::unzipTavloraFileAtURLOutError(archive, &error).isEmpty());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain, TLZipArchive::kErrorDomain);
        // Same items as before the call: a refused unpack also has to take away the temporary
        // folder it may have made.
        EXPECT_EQ(QDir(TavDirectoryUtility::temporaryItemsDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("evil"))));
    }

    // Declared sizes and entry counts beyond the limits.
    writeArchive(path(QStringLiteral("Big.zip")), {{"a", QByteArray(100, 'a'), 0}, {"b", QByteArray(100, 'b'), 0}});
    // The limits are the number of entries, then the total unpacked size. Two entries of 100 bytes
    // make 200, over the 150 allowed here; the next call fails on the count, 2 against 1. The
    // returned value is the error, so true means refused.
    EXPECT_TRUE(TLZipArchive::unzipFileAtPathToDestination(path(QStringLiteral("Big.zip")), path(QStringLiteral("out1")), {}, {}, {100, 150}));
    EXPECT_TRUE(TLZipArchive::unzipFileAtPathToDestination(path(QStringLiteral("Big.zip")), path(QStringLiteral("out2")), {}, {}, {1, 1000}));
    // The destination does not exist after a refusal.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out1"))));
    // Exactly 2 entries and 200 bytes pass, so both limits are inclusive.
    EXPECT_FALSE(TLZipArchive::unzipFileAtPathToDestination(path(QStringLiteral("Big.zip")), path(QStringLiteral("out3")), {}, {}, {2, 200}));
}

// Rewrites a little-endian field of every local and central header of the archive.
void patchHeaders(const QString& path, int localOffset, int centralOffset, int width, quint32 value)
{
    QByteArray bytes = contents(path);
    const auto patchAfter = [&](const QByteArray& signature, int offset) {
        // This is a plain byte search, so entry names and contents must not contain the signature
        // themselves, or bytes after them would be overwritten too.
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
            // Lowest byte first: 40 in a field of width 4 becomes 28 00 00 00 in hex.
            for (int i = 0; i < width; ++i) bytes[at + offset + i] = char((value >> (8 * i)) & 0xFF);
        }
    };
    // The local header stands before each entry's data and the central one in the directory at the
    // end. Both are changed alike, so that the archive is not refused merely because its headers
    // disagree.
    patchAfter(QByteArray("PK\x03\x04", 4), localOffset);
    patchAfter(QByteArray("PK\x01\x02", 4), centralOffset);
    write(path, bytes);
}

// An entry whose data ends before the size its headers declare is damaged, stored or deflated,
// and so is one declaring more than deflate can ever produce from its bytes.
TEST_F(ZipTest, EntriesShorterThanDeclaredAreRefused)
{
    // Offsets of the method and the uncompressed size, local header first. The central header has
    // an extra two-byte "made by" field near its start, which moves both by 2. The compressed size
    // is left as written.
    constexpr int kMethod[] = {8, 10}, kSize[] = {22, 24};
    struct Case {
        const char* label;
        int method;
        quint32 declaredSize;
    };
    // The entry really holds 11 bytes. The declared 20 and 40 are more than its data can give, and
    // 1 << 30 is far beyond the roughly 1032 to 1 that deflate can reach.
    for (const Case& damaged : {Case{"deflated", Z_DEFLATED, 20}, Case{"stored", 0, 40}, Case{"impossible ratio", Z_DEFLATED, 1u << 30}}) {
        SCOPED_TRACE(damaged.label);
        const QString archive = path(QStringLiteral("Short.zip"));
        writeArchive(archive, {{"a.txt", "hello world", 0}});
        patchHeaders(archive, kMethod[0], kMethod[1], 2, quint32(damaged.method));
        patchHeaders(archive, kSize[0], kSize[1], 4, damaged.declaredSize);
        const QString destination = path(QStringLiteral("out"));
        const std::optional<TavError> error = TLZipArchive::unzipFileAtPathToDestination(archive, destination);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain, TLZipArchive::kErrorDomain);
        EXPECT_EQ(error->code, 5);
        // Clears whatever was unpacked before the damage showed, so the next case starts without a
        // destination.
        QDir(destination).removeRecursively();
    }
}

TEST_F(ZipTest, TreesZipWithoutLinksAndFolderEntries)
{
    auto tree = TavFileWrapper::createDirectoryWithFileWrappers();
    tree->setPreferredFilename(QStringLiteral("Pic.tavlora"));
    auto data = TavFileWrapper::createDirectoryWithFileWrappers();
    data->setPreferredFilename(QStringLiteral("Data"));
    data->addRegularFileWithContentsPreferredFilename("{}", QStringLiteral("data.json"));
    auto link = TavFileWrapper::createSymbolicLinkWithDestination(QStringLiteral("/etc/passwd"));
    link->setPreferredFilename(QStringLiteral("secret"));
    data->addFileWrapper(link);
    tree->addFileWrapper(data);
    auto empty = TavFileWrapper::createDirectoryWithFileWrappers();
    empty->setPreferredFilename(QStringLiteral("Videos"));
    tree->addFileWrapper(empty);
    ASSERT_TRUE(TLZipArchive::createZipFileAtPathWithContentsOfFileWrapper(path(QStringLiteral("tree.zip")), *tree));
    const QList<ArchiveEntry> entries = entriesOf(path(QStringLiteral("tree.zip")));
    ASSERT_EQ(entries.size(), 1);
    // Entry names are relative to the root wrapper, so its own name "Pic.tavlora" does not appear.
    // The link and the empty folder leave no entry.
    EXPECT_EQ(entries[0].name, QStringLiteral("Data/data.json"));

    auto folders = TavFileWrapper::createDirectoryWithFileWrappers();
    folders->addFileWrapper(empty);
    // Having nothing to write is still a success.
    ASSERT_TRUE(TLZipArchive::createZipFileAtPathWithContentsOfFileWrapper(path(QStringLiteral("empty.zip")), *folders));
    EXPECT_TRUE(entriesOf(path(QStringLiteral("empty.zip"))).isEmpty());

    // From disk: empty folders become folder entries, links are skipped.
    QDir().mkpath(path(QStringLiteral("Disk.tavlora/Videos")));
    write(path(QStringLiteral("Disk.tavlora/Data/data.json")), "{}");
    QFile::link(QStringLiteral("/etc/passwd"), path(QStringLiteral("Disk.tavlora/Data/secret")));
    std::optional<TavError> error;
    const QString archive = TLDocumentZipArchive::zipTavloraFileAtURLOutError(path(QStringLiteral("Disk.tavlora")), &error);
    ASSERT_FALSE(archive.isEmpty());
    // The result keeps the package extension although it is a ZIP file, so its kind cannot be told
    // from its name alone.
    EXPECT_TRUE(archive.endsWith(QStringLiteral("/Disk-Temporary-Zipped.tavlora")));
    QStringList names;
    for (const ArchiveEntry& entry : entriesOf(archive)) names.append(entry.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Data/data.json"), QStringLiteral("Videos/")}));
    QDir(QFileInfo(archive).absolutePath()).removeRecursively();
}

TEST_F(ZipTest, NestedPackageIsFoundByTheArchivesInnerExtension)
{
    // Sorts before "Pic.tavlora", so simply taking the first subfolder would give the wrong
    // answer.
    QDir().mkpath(path(QStringLiteral("unpacked/aaa.other")));
    QDir().mkpath(path(QStringLiteral("unpacked/Pic.tavlora")));
    const QString folder = path(QStringLiteral("unpacked"));
    // Dropping ".zip" leaves "tavlora" as the extension to look for. The archive path need not
    // exist; only its name is used.
    EXPECT_EQ(TLDocumentZipArchive::extractDocumentFromParentDirectory(QStringLiteral("/x/Pic.tavlora.zip"), folder), folder + QStringLiteral("/Pic.tavlora"));
    EXPECT_EQ(TLDocumentZipArchive::extractDocumentFromParentDirectory(QStringLiteral("/x/Pic.TAVLORA"), folder), folder + QStringLiteral("/Pic.tavlora"));
    // No inner extension remains after ".zip", so the folder itself is returned.
    EXPECT_EQ(TLDocumentZipArchive::extractDocumentFromParentDirectory(QStringLiteral("/x/Pic.zip"), folder), folder);
    // The four bytes of a local header signature are enough to count as a ZIP file; no complete
    // archive is needed.
    write(path(QStringLiteral("Doc.tavlora.zip")), "PK\x03\x04");
    EXPECT_TRUE(TLDocumentZipArchive::isDocumentInZipFormat(path(QStringLiteral("Doc.tavlora.zip"))));
    EXPECT_FALSE(TLDocumentZipArchive::isDocumentInZipFormat(folder + QStringLiteral("/Pic.tavlora")));
}

}  // namespace
