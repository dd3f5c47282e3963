// Raster layer files: their bytes, reading them back (also from damaged or hostile files) and
// writing them into a package, with unchanged layers carried over from the previous package.

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/storage/TavLayerFile.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavDataLZ4.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorageBitmapCodec.h"
#include "engine/storage/TavTiledBuffer.h"
#include "tests/support/BitmapBytes.h"
#include "util/TavErrorAdditions.h"
#include "util/TLRegularFileCopy.h"
#include "util/TavFileWrapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <sys/stat.h>

namespace {

using bitmapbytes::le16;
using bitmapbytes::le32;

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that; a failed open leaves this helper only, not the
// calling test. Existing content is cut off on opening, and the file is flushed and closed when
// the QFile goes out of scope, before the caller reads it.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Holds a temporary folder for packages and a small image. At three pixels wide, an 8 bit row
// takes 3 bytes and needs one of padding, while a 32 bit row takes 12 and needs none. Tests that
// need more room, or an image without earlier errors, replace the image.
class LayerFileTest : public ::testing::Test {
protected:
    std::shared_ptr<TavLayer3> paintedLayer(const TavRect& rect, const TavColor& color = TavColor(1, 0, 0, 1))
    {
        auto layer = TavMerger::createWithImage<TavLayer3>(image);
        layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(color, rect);
        // The pixels were painted straight into the buffer, so the layer has to be told that its
        // content is different.
        layer->changed();
        return layer;
    }
    // A package folder with a "Layers" folder.
    QString makePackage(const QString& name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(path + "/Layers");
        // Selections are saved in a folder of their own, next to the one for layers.
        QDir().mkpath(path + "/Selection");
        return path;
    }
    std::shared_ptr<TavLayer3> readLayer(const QVariantMap& entry, const QString& package)
    {
        // The layer finds its file through the document URL, so this is set before the layer is
        // created and cleared again afterwards. The cast gives null if the entry produced some
        // other kind of node, which is why callers check the result first.
        image->setDocumentURL(package);
        const auto layer = std::dynamic_pointer_cast<TavLayer3>(TavMerger::createWithDictionaryImage(entry, image));
        image->setDocumentURL(QString());
        return layer;
    }
    QVariantMap entryFor(const QString& identifier, int x = 0, int y = 0)
    {
        // The position is stored as doubles, the same type that dictionaryValue() writes.
        return {{"type", "layer"}, {"identifier", identifier}, {"name", "L"}, {"x", double(x)}, {"y", double(y)}};
    }

    QTemporaryDir dir;
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({3, 2});
};

TEST_F(LayerFileTest, RGBALayerIsA32BitBitmapInAnLZ4Frame)
{
    const auto layer = paintedLayer(TavRect(0, 0, 3, 2), TavColor(1, 0.5, 0, 1));
    const std::optional<QByteArray> file = layer->exportLayerData();
    ASSERT_TRUE(file.has_value());
    // An LZ4 frame starts with this number in little-endian order.
    EXPECT_EQ(le32(*file, 0), 0x184D2204u);
    const QByteArray bmp = *zip::decompressLZ4(*file, false);
    // 70 bytes of headers and 3 x 2 pixels of 4 bytes: 70 + 24 = 94.
    ASSERT_EQ(bmp.size(), 94);
    bitmapbytes::expectBitFieldHeader(bmp, 3, 2);
    // Pixels start at offset 70. The colour has full red and no blue, so 255 here means red comes
    // first, and 255 three bytes later is the alpha.
    EXPECT_EQ(uint8_t(bmp[70]), 255);
    EXPECT_EQ(uint8_t(bmp[73]), 255);

    EXPECT_EQ(layer->layerURLInPackage("/p"), "/p/Layers/" + layer->identifier() + ".bmp.lz4");
    const QVariantMap entry = layer->dictionaryValue();
    // The type is checked as well as the value: a whole number must still be stored as a double.
    EXPECT_EQ(entry.value("x").typeId(), QMetaType::Double);
    EXPECT_EQ(entry.value("x").toDouble(), 0);
}

TEST_F(LayerFileTest, SelectionIsAn8BitBitmapWithAGreyPalette)
{
    const auto selection = image->selectable();
    selection->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(1, 1, 1, 1), TavRect(0, 0, 3, 2));
    // The buffer was filled directly, so the old bounds are dropped before the selection is
    // exported with its new extent.
    selection->invalidateContentBounds();
    selection->updateMarchingAnts();
    const QByteArray bmp = *zip::decompressLZ4(*selection->exportLayerData(), false);
    // 54 bytes of headers, a palette of 256 entries of 4 bytes and two padded rows of 4: 54 + 1024
    // + 8 = 1086. The pixels therefore start at 1078.
    ASSERT_EQ(bmp.size(), 1086);
    EXPECT_EQ(le32(bmp, 10), 1078u);
    EXPECT_EQ(le16(bmp, 28), 8);
    // Palette entry 200 has the value 200 (C8 in hexadecimal) in each of its three colour bytes,
    // which makes it a grey.
    EXPECT_EQ(le32(bmp, 54 + 4 * 200), 0x00C8C8C8u);
    // Rows of three mask bytes and one zero byte of padding.
    EXPECT_EQ(bmp.mid(1078), QByteArray("\xFF\xFF\xFF\x00\xFF\xFF\xFF\x00", 8));
    EXPECT_EQ(selection->layerURLInPackage("/p"), "/p/Selection/" + selection->identifier() + ".bmp.lz4");
}

TEST_F(LayerFileTest, EmptyLayerIsOneTransparentPixelAtTheOrigin)
{
    const auto layer = TavMerger::createWithImage<TavLayer3>(image);
    const QVariantMap entry = layer->dictionaryValue();
    EXPECT_EQ(entry.value("x").toDouble(), 0);
    EXPECT_EQ(entry.value("y").toDouble(), 0);
    const QByteArray bmp = *zip::decompressLZ4(*layer->exportLayerData(), false);
    // A bitmap needs at least one pixel to be readable, so a layer with no content becomes 70
    // header bytes and 4 bytes of zeros.
    ASSERT_EQ(bmp.size(), 74);
    EXPECT_EQ(le32(bmp, 18), 1u);
    EXPECT_EQ(le32(bmp, 70), 0u);
}

// Written, read back at its origin with the file's rectangle as its content bounds, and saved
// again: an unmoved layer is carried over byte for byte, a moved one is written anew.
TEST_F(LayerFileTest, SavedLayersAreReadBackAndCarriedOver)
{
    image = TavImage3::createWithSize({100, 80});
    const auto layer = paintedLayer(TavRect(10, 20, 30, 40), TavColor(0, 0, 1, 1));
    const QString first = makePackage("first.tav");
    const QVariantMap entry = layer->dictionaryValue();
    EXPECT_EQ(entry.value("x").toDouble(), 10);
    // An empty second argument means there is no earlier package to take the file from, so the
    // layer has to be encoded.
    ASSERT_EQ(layer->writeToURLOriginalContentsURL(layer->layerURLInPackage(first), QString()), std::nullopt);
    // The document clears the mark once its package is committed, not the layer's own write.
    EXPECT_TRUE(layer->changedSinceLastWrite());

    // A second image makes sure that what is checked below comes from the entry and the file, not
    // from the layer that was painted.
    image = TavImage3::createWithSize({100, 80});
    const auto read = readLayer(entry, first);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(image->error().has_value());
    // This is the state that allows the file to be carried over at the next save.
    EXPECT_FALSE(read->changedSinceLastWrite());
    // The entry gives only the position, 10 and 20; the size of 30 by 40 has to come from the
    // bitmap.
    EXPECT_EQ(read->rectInDocumentSpace(), TavRect(10, 20, 30, 40));
    EXPECT_EQ(read->offsetToDocumentTopLeftCornerInDocumentSpace(), TavPoint(10, 20));
    EXPECT_EQ(read->contentBoundsInDocumentSpace(), TavRect(10, 20, 30, 40));

    // The second package shares the first one's file (a link), rather than encoding it again.
    const auto identity = [&](const QString& package) { return TLRegularFileCopy::identityOfRegularFile(read->layerURLInPackage(package)); };
    const QString second = makePackage("second.tav");
    // The result is not needed. The call keeps the order of a save, first the entry and then the
    // file, which the other tests of carrying over follow too.
    read->dictionaryValue();
    ASSERT_EQ(read->writeToURLOriginalContentsURL(read->layerURLInPackage(second), first), std::nullopt);
    // Checked first, because two missing identities would also compare as equal.
    ASSERT_TRUE(identity(second));
    EXPECT_EQ(identity(second), identity(first));

    // Only the position changes, from x 10 to 15, and no pixel is touched. That alone is enough to
    // rule out sharing the earlier file.
    read->setOrigin(TavPoint(15, 20));
    EXPECT_EQ(read->dictionaryValue().value("x").toDouble(), 15);
    const QString third = makePackage("third.tav");
    ASSERT_EQ(read->writeToURLOriginalContentsURL(read->layerURLInPackage(third), second), std::nullopt);
    EXPECT_NE(identity(third), identity(second));
}

// A previous package's layer file that is a symbolic link is never followed into the new package:
// the unchanged layer is encoded afresh instead.
TEST_F(LayerFileTest, LinkedFileInThePreviousPackageIsNotCarriedOver)
{
    image = TavImage3::createWithSize({100, 80});
    const auto layer = paintedLayer(TavRect(10, 20, 30, 40), TavColor(0, 0, 1, 1));
    const QString first = makePackage("first.tav");
    const QVariantMap entry = layer->dictionaryValue();
    ASSERT_EQ(layer->writeToURLOriginalContentsURL(layer->layerURLInPackage(first), QString()), std::nullopt);
    image = TavImage3::createWithSize({100, 80});
    const auto read = readLayer(entry, first);
    ASSERT_NE(read, nullptr);
    // The test depends on this: a marked layer would be encoded anyway, and the link would never
    // come into play.
    ASSERT_FALSE(read->changedSinceLastWrite());

    const QString secret = dir.filePath("secret");
    writeAll(secret, "private bytes");
    const QString firstFile = read->layerURLInPackage(first);
    // The proper bytes are kept for the comparison at the end, before a link takes the file's
    // place. The file is removed first because QFile::link does not replace an existing one.
    const QByteArray encoded = readAll(firstFile);
    QFile::remove(firstFile);
    ASSERT_TRUE(QFile::link(secret, firstFile));

    const QString second = makePackage("second.tav");
    read->dictionaryValue();
    ASSERT_EQ(read->writeToURLOriginalContentsURL(read->layerURLInPackage(second), first), std::nullopt);
    EXPECT_FALSE(QFileInfo(read->layerURLInPackage(second)).isSymLink());
    // The layer still holds its pixels, and encoding them again gives the same bytes as the first
    // time. Neither the link nor the text it leads to has reached the new package.
    EXPECT_EQ(readAll(read->layerURLInPackage(second)), encoded);
}

TEST_F(LayerFileTest, MissingFileIsReportedAndTheLayerWrittenAgain)
{
    const QString package = makePackage("missing.tav");
    const auto layer = readLayer(entryFor("0A1B-2C"), package);
    ASSERT_NE(layer, nullptr);
    // Must hold before the error is dereferenced in the checks that follow.
    ASSERT_TRUE(image->error().has_value());
    EXPECT_EQ(image->error()->code, 102);
    EXPECT_EQ(image->error()->message, "Missing layer file");
    EXPECT_EQ(image->error()->recoverySuggestion, "A missing layer has been replaced with an empty one.");
    EXPECT_NE(image->error()->underlying, nullptr);
    // There is no file to carry over, so the layer is marked and the next save writes one. A
    // damaged file is treated the other way round.
    EXPECT_TRUE(layer->changedSinceLastWrite());
    EXPECT_TRUE(layer->contentBoundsInDocumentSpace().isNull());
}

// Files that are no layer file give an empty layer and an error; the layer stays unmarked, so the
// next save carries the file over unchanged rather than replacing it with an empty one.
TEST_F(LayerFileTest, DamagedFilesGiveEmptyLayersAndAreKept)
{
    // Builds an uncompressed bitmap with just the header fields passed in or needed: data offset
    // at 10, header size 56 at 14, width at 18, height at 22 and depth at 28. The pixels follow at
    // 14 + 56 = 70, and cut removes bytes from the end.
    const auto bmpOf = [](int width, int height, int depth, int dataOffset, qsizetype cut) {
        QByteArray bmp(70 + qsizetype(width) * height * 4, '\0');
        bmp[0] = 'B';
        bmp[1] = 'M';
        qToLittleEndian<uint32_t>(uint32_t(dataOffset), bmp.data() + 10);
        qToLittleEndian<uint32_t>(56, bmp.data() + 14);
        qToLittleEndian<uint32_t>(uint32_t(width), bmp.data() + 18);
        qToLittleEndian<uint32_t>(uint32_t(height), bmp.data() + 22);
        qToLittleEndian<uint16_t>(uint16_t(depth), bmp.data() + 28);
        return bmp.left(bmp.size() - cut);
    };
    struct Case { const char* what; QByteArray file; };
    // Each case breaks one thing. The first is a sound bitmap that was never compressed. The 30000
    // pixel one is cut by 120000 bytes, so only its 70 header bytes remain. The short one has 42
    // bytes, offset 20 points into the header, a cut of 5 leaves 19 of 24 pixel bytes, and the
    // last has 1 MiB more than its rows need.
    const QList<Case> cases{
        {"not LZ4", bmpOf(3, 2, 32, 70, 0)},
        {"30000 pixels wide", *zip::compressLZ4(bmpOf(30000, 1, 32, 70, 30000 * 4))},
        {"24 bits", *zip::compressLZ4(bmpOf(3, 2, 24, 70, 0))},
        {"under 54 bytes", *zip::compressLZ4(QByteArray("BM", 2) + QByteArray(40, '\0'))},
        {"data offset in the header", *zip::compressLZ4(bmpOf(3, 2, 32, 20, 0))},
        {"rows cut short", *zip::compressLZ4(bmpOf(3, 2, 32, 70, 5))},
        {"more than its rows", *zip::compressLZ4(bmpOf(3, 2, 32, 70, 0) + QByteArray(1 << 20, '\0'))},
    };
    const QString package = makePackage("damaged.tav");
    const QString next = makePackage("next.tav");
    int n = 0;
    for (const Case& c : cases) {
        // A new image for each case, since an error left by the case before would satisfy the
        // check below.
        image = TavImage3::createWithSize({3, 2});
        const QString identifier = QStringLiteral("DAMAGED-%1").arg(++n);
        writeAll(package + "/Layers/" + identifier + ".bmp.lz4", c.file);
        const auto layer = readLayer(entryFor(identifier, 7, 8), package);
        ASSERT_NE(layer, nullptr) << c.what;
        EXPECT_TRUE(image->error().has_value()) << c.what;
        EXPECT_TRUE(layer->contentBoundsInDocumentSpace().isNull()) << c.what;
        // Unlike a missing file, a damaged one still exists and may be worth keeping, so the layer
        // must not ask to be written over it.
        EXPECT_FALSE(layer->changedSinceLastWrite()) << c.what;
        const QVariantMap entry = layer->dictionaryValue();
        // An empty layer otherwise reports position 0. Here the 7 from the entry is kept, so the
        // entry still matches the file that is carried over.
        EXPECT_EQ(entry.value("x").toDouble(), 7) << c.what;
        ASSERT_EQ(layer->writeToURLOriginalContentsURL(layer->layerURLInPackage(next), package), std::nullopt) << c.what;
        EXPECT_EQ(readAll(layer->layerURLInPackage(next)), c.file) << c.what;
    }
}

// Only a regular file in the package is ever read: a link (to a layer file elsewhere or to a
// device) is not followed and a pipe is not waited on. The layer comes out empty and is written
// afresh at the next save, so nothing from outside the package reaches the user's document.
TEST_F(LayerFileTest, LinksPipesAndDevicesInTheLayerFolderAreNeverRead)
{
    // A proper layer file with visible content: if the link were followed, the layer would come
    // out painted and not empty.
    const QString outside = dir.filePath("outside.bmp.lz4");
    writeAll(outside, *paintedLayer(TavRect(0, 0, 3, 2))->exportLayerData());
    struct Case {
        const char* what;
        // Creates the special file at the given path and tells whether that worked, so a case that
        // could not be set up is not mistaken for a pass.
        std::function<bool(const QString&)> make;
    };
    // Reading /dev/zero never reaches an end, and opening a pipe for reading normally waits for a
    // writer. If either were read as a plain file, the test could hang instead of failing.
    const QList<Case> cases{
        {"link to a layer file", [&](const QString& path) { return QFile::link(outside, path); }},
        {"link to a device", [](const QString& path) { return QFile::link("/dev/zero", path); }},
        {"named pipe", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
    };
    const QString package = makePackage("special.tav");
    const QString next = makePackage("next.tav");
    int n = 0;
    for (const Case& c : cases) {
        image = TavImage3::createWithSize({3, 2});
        const QString identifier = QStringLiteral("SPECIAL-%1").arg(++n);
        ASSERT_TRUE(c.make(package + "/Layers/" + identifier + ".bmp.lz4")) << c.what;
        const auto layer = readLayer(entryFor(identifier), package);
        ASSERT_NE(layer, nullptr) << c.what;
        ASSERT_TRUE(image->error().has_value()) << c.what;
        // The same code as for a missing file: anything that is not a regular file is treated as
        // if no layer file were there.
        EXPECT_EQ(image->error()->code, 102) << c.what;
        EXPECT_TRUE(layer->contentBoundsInDocumentSpace().isNull()) << c.what;
        // Marked, in contrast to a damaged regular file, so the next save writes a new file and
        // does not carry over what stands at this path.
        EXPECT_TRUE(layer->changedSinceLastWrite()) << c.what;
        layer->dictionaryValue();
        ASSERT_EQ(layer->writeToURLOriginalContentsURL(layer->layerURLInPackage(next), package), std::nullopt) << c.what;
        const QFileInfo written(layer->layerURLInPackage(next));
        // QFileInfo::isFile() follows links and is also true for a link to a regular file, so
        // isSymLink() has to be checked as well.
        EXPECT_TRUE(written.isFile() && !written.isSymLink()) << c.what;
        EXPECT_NE(readAll(written.filePath()), readAll(outside)) << c.what;
    }
}

TEST_F(LayerFileTest, UnsafeIdentifierNamesNoFile)
{
    const QString package = makePackage("unsafe.tav");
    // A file where "../x" would lead, outside the layer folder.
    writeAll(package + "/x.bmp.lz4", *paintedLayer(TavRect(0, 0, 3, 2))->exportLayerData());
    const auto layer = readLayer(entryFor("../x"), package);
    ASSERT_NE(layer, nullptr);
    // The layer is still loaded, but under another identifier, so later saves do not build a path
    // from the one in the entry.
    EXPECT_NE(layer->identifier(), "../x");
    EXPECT_TRUE(layer->contentBoundsInDocumentSpace().isNull());
    EXPECT_TRUE(layer->changedSinceLastWrite());
    EXPECT_TRUE(image->error().has_value());
}

// A folder that cannot take the file (a regular file stands in its place, which refuses writes
// whatever the user's rights).
TEST_F(LayerFileTest, FailedWriteKeepsTheLayerMarked)
{
    const auto layer = paintedLayer(TavRect(0, 0, 3, 2));
    const QString package = dir.filePath("blocked.tav");
    // Creates only the package folder. makePackage() would add a "Layers" folder, and that name
    // has to be free for the file written next.
    QDir().mkpath(package);
    writeAll(package + "/Layers", "a file, not a folder");
    const std::optional<TavError> error = layer->writeToURLOriginalContentsURL(layer->layerURLInPackage(package), QString());
    EXPECT_TRUE(error.has_value());
    // A layer that lost its mark here would not be encoded at the next attempt, although its
    // pixels were never stored.
    EXPECT_TRUE(layer->changedSinceLastWrite());
}

TEST_F(LayerFileTest, SelectionIsWrittenAtEverySave)
{
    const auto selection = image->selectable();
    const QString first = makePackage("s1.tav");
    ASSERT_EQ(selection->writeToURLOriginalContentsURL(selection->layerURLInPackage(first), QString()), std::nullopt);
    // The earlier file is overwritten and the earlier package is then named as the source, so a
    // selection that was carried over would bring "stale" along.
    writeAll(selection->layerURLInPackage(first), "stale");
    const QString second = makePackage("s2.tav");
    ASSERT_EQ(selection->writeToURLOriginalContentsURL(selection->layerURLInPackage(second), first), std::nullopt);
    EXPECT_NE(readAll(selection->layerURLInPackage(second)), QByteArray("stale"));
}

}  // namespace

namespace {

// A zipped package is built in memory: every layer file is encoded into the tree's folder.
TEST_F(LayerFileTest, LayerIsEncodedIntoAPackageTreeInMemory)
{
    const auto layer = paintedLayer(TavRect(0, 0, 3, 2));
    const QString package = makePackage("disk.tav");
    ASSERT_EQ(layer->writeToURLOriginalContentsURL(layer->layerURLInPackage(package), QString()), std::nullopt);
    // Sets the mark explicitly so that the check after the write shows that writing into the tree
    // leaves it set, just as writing to a folder does.
    layer->setChangedSinceLastWrite(true);

    const auto folder = TavFileWrapper::createDirectoryWithFileWrappers();
    ASSERT_EQ(layer->writeToFileWrapper(*folder), std::nullopt);
    EXPECT_TRUE(layer->changedSinceLastWrite());
    // The name is worked out from the identifier alone, so the file can be looked up without
    // knowing the package's path.
    const auto file = folder->fileWrapperNamed(TavLayerFile::fileNameForIdentifier(layer->identifier()));
    ASSERT_TRUE(file && file->isRegularFile());
    // The same bytes as the file a package folder gets.
    EXPECT_EQ(file->regularFileContents(), readAll(layer->layerURLInPackage(package)));
}

// Identifiers become file names, so separators of both kinds, dots, spaces and the empty string
// are refused. Letters and digits with hyphens pass, and "abc" shows that the full form of a UUID
// is not required.
TEST(LayerFileIdentifierTest, OnlyUUIDCharactersNameAFile)
{
    for (const char* good : {"0A1B-2C", "abc", "F81D4FAE-7DEC-11D0-A765-00A0C91E6BF6"}) EXPECT_TRUE(TavLayerFile::isValidLayerIdentifier(good)) << good;
    for (const char* bad : {"", "../x", "a/b", "a\\b", ".hidden", "a b", "a.b"}) EXPECT_FALSE(TavLayerFile::isValidLayerIdentifier(bad)) << bad;
    // Every character here is allowed, so it is the length of 65 that is refused.
    EXPECT_FALSE(TavLayerFile::isValidLayerIdentifier(QString(65, 'A')));
    // A path handed to the system as a C string would end at the null character, so a QString that
    // contains one must not pass.
    EXPECT_FALSE(TavLayerFile::isValidLayerIdentifier(QString("ab") + QChar(0) + "c"));
}

}  // namespace

// Within a reading session, a large file and its bitmap take the memory of the ones read before
// once nobody holds those any more, and never memory somebody still holds.
TEST(LayerFileReadingSessionTest, MemoryIsReusedOnlyOnceLetGo)
{
    QTemporaryDir dir;
    const TavSize size(1024, 512);   // 2 MiB of pixels, random so the files stay as large
    // Returns the encoded file together with the bitmap it was made from, so that both reading and
    // decoding can be checked against known bytes. The header is copied over the first random
    // bytes, and the two seeds give files with different content.
    const auto layerFile = [&](quint32 seed, const QString& name) {
        QByteArray bitmap(70 + qsizetype(4 * size.width * size.height), Qt::Uninitialized);
        QRandomGenerator(seed).fillRange(reinterpret_cast<quint32*>(bitmap.data()), bitmap.size() / 4);
        const s_bitmap_header header = TavStorageBitmapCodec::bmpHeaderForFormatAndSize(5, size);
        std::memcpy(bitmap.data(), &header, sizeof header);
        // A failed encoding gives an empty file, which the size check on the first file below
        // would catch.
        const QByteArray file = TavLayerFile::encodeLayerFileData(bitmap).value_or(QByteArray());
        writeAll(dir.filePath(name), file);
        return std::pair{file, bitmap};
    };
    const auto [fileA, bitmapA] = layerFile(1, QStringLiteral("a.bmp.lz4"));
    const auto [fileB, bitmapB] = layerFile(2, QStringLiteral("b.bmp.lz4"));
    // Makes sure that the random pixels did not shrink away: of 2 MiB, more than 1 MiB must be
    // left.
    ASSERT_GT(fileA.size(), qsizetype(1) << 20);

    // Has to stay in scope for all the reads below, as memory is handed on only within a session.
    const TavLayerFile::ReadingSession session;
    TavLayerFile::Read first = TavLayerFile::readFileAtPath(dir.filePath(QStringLiteral("a.bmp.lz4")));
    TavLayerFile::Decoded firstBitmap = TavLayerFile::decodeLayerFileData(first.bytes, false);
    TavLayerFile::Read second = TavLayerFile::readFileAtPath(dir.filePath(QStringLiteral("b.bmp.lz4")));
    TavLayerFile::Decoded secondBitmap = TavLayerFile::decodeLayerFileData(second.bytes, false);
    // All four results are still held at this point, so intact contents show that the second read
    // did not write into memory used by the first.
    EXPECT_EQ(first.bytes, fileA);
    EXPECT_EQ(firstBitmap.bmp, bitmapA);
    EXPECT_EQ(second.bytes, fileB);
    EXPECT_EQ(secondBitmap.bmp, bitmapB);

    // constData() does not detach, so these are the addresses of the buffers themselves. They are
    // kept for comparison only and must not be read through once the buffers have been let go.
    const char* const secondFileMemory = second.bytes.constData();
    const char* const secondBitmapMemory = secondBitmap.bmp.constData();
    // Assigning an empty value gives up the hold on each buffer. The second pair is released last,
    // and it is the second pair's memory that the next read is expected to take.
    first = {};
    firstBitmap = {};
    second = {};
    secondBitmap = {};
    const TavLayerFile::Read again = TavLayerFile::readFileAtPath(dir.filePath(QStringLiteral("a.bmp.lz4")));
    const TavLayerFile::Decoded againBitmap = TavLayerFile::decodeLayerFileData(again.bytes, false);
    EXPECT_EQ(again.bytes.constData(), secondFileMemory);
    EXPECT_EQ(againBitmap.bmp.constData(), secondBitmapMemory);
    // The memory last held the contents of b, so matching a in full shows that nothing of the
    // earlier file or bitmap is left in it.
    EXPECT_EQ(again.bytes, fileA);
    EXPECT_EQ(againBitmap.bmp, bitmapA);
}
