// Saving and reading the package folder: its layout, carrying unchanged layer files over (and
// never a file changed behind the document), reading bad packages, and saves that fail half-way.

#include "tests/model/documents/PackageFiles.h"
#include "tests/model/documents/PackageFixture.h"
#include "tests/support/BitmapBytes.h"

#include "model/documentmodel/TLDocumentStorage.h"
#include "model/documents/TLDocumentPackageSaver.h"
#include "model/documents/TLDocumentReader.h"
#include "model/documents/TLDocumentWrapper.h"
#include "model/documents/TLDocumentZipArchive.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "util/TLRegularFileCopy.h"
#include "engine/storage/TavDataLZ4.h"
#include "engine/storage/TavLayerFile.h"
#include "util/TavFileWrapper.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace packagefiles;
using bitmapbytes::le32;

namespace {

using Identity = TLRegularFileCopy::Identity;
// Empty when the path does not hold a regular file. Tests compare identities before and after a
// save: an equal one means the same file was linked over, a different one that it was written
// again.
std::optional<Identity> identity(const QString& path) { return TLRegularFileCopy::identityOfRegularFile(path); }

// A picture as users save it: the image document over an engine image of raster layers, written
// and committed through the document's storage.
struct EnginePicture {
    explicit EnginePicture(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Position and colour depend on i, so the layers differ in content; one test needs the
            // files of layers 0 and 1 to have different bytes. With up to 10 layers the red part
            // stays between 0 and 0.9.
            auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(i, 0, 8, 6), TavColor(i / 10.0, 0.5, 0, 1), 5);
            image->rootLayers()->attachMergerAtIndex(layer, image->rootLayers()->numberOfMergers());
            layers.append(layer);
        }
    }
    // An empty base means there is no earlier package to take files from. As in the other save
    // helpers, an empty result is success, hence the ASSERT_FALSE around calls.
    std::optional<TavError> save(const QString& destination, const QString& base)
    {
        return storage->writePackage(*image, destination, base, QStringLiteral("DOC"), TLDocumentStorage::WriteKind::Document);
    }
    // Works for any package folder holding this picture, such as a copy or an unpacked archive. It
    // also works for a layer detached from the image, because layers still holds it.
    QString fileOf(const QString& package, int layer) const
    {
        return package + QStringLiteral("/Layers/") + TavLayerFile::fileNameForIdentifier(layers[layer]->identifier());
    }

    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({16, 16});
    QList<std::shared_ptr<TavLayer3>> layers;
    // One storage serves all saves of a picture, so it can notice between two saves that a file
    // has been altered, and lastWriteWarning refers to its latest write.
    std::shared_ptr<TLDocumentStorage> storage = TLDocumentStorage::createPackageStorage();
};

class PackageTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_folder.path() + QLatin1Char('/') + name; }
    // The journal sits beside the packages in the temporary folder. Tests that list this folder
    // and expect the package alone therefore also check that no journal remains.
    TLDocumentPackageSaver saver() const { return TLDocumentPackageSaver(TLDocumentWrapper::create(), TLItemReplacement(path(QStringLiteral("journal")))); }
    // Without a base the layer files have no earlier package to come from; the name is resolved
    // inside the temporary folder.
    std::optional<TavError> save(fixture::Image& image, const QString& name, const QString& base = {})
    {
        return saver().writePackageToURLOriginalContentsURL(image, path(name), base, m_docId);
    }
    // A picture with a raster layer, a group holding another, a text layer, a selection.
    static std::shared_ptr<fixture::Image> layeredPicture(TavSize size = TavSize(400, 300))
    {
        auto image = std::make_shared<fixture::Image>(size);
        image->addRasterLayer(fixture::filledImage(300, 200, Qt::red))->origin = QPoint(40, 50);
        // The reference is used at once, before addTextLayer appends to the same list.
        fixture::Node& group = image->addGroup();
        // Half-transparent, so that a loss of alpha on the way to disk and back would show.
        image->addRasterLayer(fixture::filledImage(5, 3, QColor(0, 0, 255, 128)), &group);
        image->addTextLayer();
        // 7 pixels wide so that a bitmap row needs one byte of padding to reach 8; the layout test
        // checks that byte.
        QImage mask(7, 5, QImage::Format_Grayscale8);
        mask.fill(200);
        image->select(mask);
        return image;
    }

    QTemporaryDir m_folder;
    QString m_docId = fixture::newIdentifier();
    std::optional<TavError> error;
};

TEST_F(PackageTest, SavedPackageHasTheLayoutReadersExpect)
{
    // Larger than the thumbnail's limit, so that preview and thumbnail come out in different
    // sizes.
    const auto image = layeredPicture(TavSize(4000, 3000));
    ASSERT_FALSE(save(*image, QStringLiteral("Pic.tavlora")));
    const QString package = path(QStringLiteral("Pic.tavlora"));
    // Follows the order in layeredPicture: node 0 is the raster layer, node 1 the group with one
    // child, node 2 the text layer, which has no file.
    const QString raster1 = image->nodes[0].identifier, raster2 = image->nodes[1].children[0].identifier, selection = image->selection->identifier();
    QStringList expected{QStringLiteral("Data/"), QStringLiteral("Data/DocumentIdentifier"), QStringLiteral("Data/data.json"),
                         QStringLiteral("Layers/"), QStringLiteral("Layers/%1.bmp.lz4").arg(raster1), QStringLiteral("Layers/%1.bmp.lz4").arg(raster2),
                         QStringLiteral("QuickLook/"), QStringLiteral("QuickLook/Preview.png"), QStringLiteral("QuickLook/Thumbnail.png"),
                         QStringLiteral("Selection/"), QStringLiteral("Selection/%1.bmp.lz4").arg(selection), QStringLiteral("Videos/")};
    // The identifiers are random, so their order is not known in advance; listing sorts its result
    // in the same way.
    expected.sort();
    EXPECT_EQ(listing(package), expected);
    // Hidden entries count too, so neither a temporary sibling nor the journal may be left after a
    // save.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("Pic.tavlora")});

    const QByteArray json = contents(package + QStringLiteral("/Data/data.json"));
    // The JSON has to start without a UTF-8 byte order mark.
    ASSERT_FALSE(json.startsWith("\xEF\xBB\xBF"));
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object.value(QStringLiteral("width")).toDouble(), 4000);
    EXPECT_EQ(object.value(QStringLiteral("height")).toDouble(), 3000);
    const QJsonObject root = object.value(QStringLiteral("layers")).toObject();
    EXPECT_EQ(root.value(QStringLiteral("type")).toString(), QStringLiteral("root"));
    EXPECT_EQ(root.value(QStringLiteral("documentVersion")).toString(), QStringLiteral("1.1"));
    EXPECT_EQ(object.value(QStringLiteral("selection")).toObject().value(QStringLiteral("identifier")).toString(), selection);
    const QByteArray identifier = contents(package + QStringLiteral("/Data/DocumentIdentifier"));
    EXPECT_EQ(identifier.size(), 36);
    // The file repeats the identifier of the root entry, not the m_docId handed to the save.
    EXPECT_EQ(QString::fromUtf8(identifier), root.value(QStringLiteral("identifier")).toString());

    // Layer files: an LZ4 frame of a 32-bit bit-field bitmap of the layer's content.
    const QByteArray frame = contents(package + QStringLiteral("/Layers/%1.bmp.lz4").arg(raster1));
    // Makes sure the bytes looked at below exist.
    ASSERT_GE(frame.size(), 7);
    // The four magic bytes of an LZ4 frame and its flag byte. The byte after them gives the
    // maximum block size, for which the next check accepts the four values the format defines.
    EXPECT_EQ(frame.left(5), QByteArray::fromHex("04224D1860"));
    EXPECT_TRUE(QByteArray("\x40\x50\x60\x70").contains(frame.at(5)));
    const QByteArray bitmap = zip::decompressLZ4(frame, false).value_or(QByteArray());
    // A header of 70 bytes and 4 bytes per pixel without row padding: 70 + 240000 = 240070.
    ASSERT_EQ(bitmap.size(), 70 + 4 * 300 * 200);
    bitmapbytes::expectBitFieldHeader(bitmap, 300, 200);

    // The selection: an 8-bit grey-ramp bitmap with zero row padding.
    const QByteArray mask = zip::decompressLZ4(contents(package + QStringLiteral("/Selection/%1.bmp.lz4").arg(selection)), false).value_or(QByteArray());
    // 14 bytes of file header, 40 of info header and 256 palette entries of 4 bytes make 1078; 5
    // rows of 8 bytes bring the total to 1118.
    ASSERT_EQ(mask.size(), 1078 + 8 * 5);
    // Little-endian fields of the bitmap header: at 10 the offset of the pixels, at 14 the size of
    // the info header, at 30 the compression, where 0 means none.
    EXPECT_EQ(le32(mask, 10), 1078u);
    EXPECT_EQ(le32(mask, 14), 40u);
    EXPECT_EQ(le32(mask, 30), 0u);
    // The palette starts at byte 54 and holds 4 bytes per entry. Entry 200 has to be the grey 200,
    // which is C8 in each of the three colours.
    EXPECT_EQ(le32(mask, 54 + 4 * 200), 0x00C8C8C8u);
    // The eighth byte of the first row is the padding after 7 pixels.
    EXPECT_EQ(mask.at(1078 + 7), 0);

    EXPECT_EQ(QImageReader(package + QStringLiteral("/QuickLook/Preview.png")).size(), QSize(4000, 3000));
    // 1024 / 4000 is 0.256, and 3000 * 0.256 is 768, so the proportions are kept.
    EXPECT_EQ(QImageReader(package + QStringLiteral("/QuickLook/Thumbnail.png")).size(), QSize(1024, 768));
}

TEST_F(PackageTest, SmallPictureIsNeverEnlarged)
{
    fixture::Image image(TavSize(500, 300));
    image.addRasterLayer(fixture::filledImage(10, 10, Qt::green));
    ASSERT_FALSE(save(image, QStringLiteral("Small.tavlora")));
    EXPECT_EQ(QImageReader(path(QStringLiteral("Small.tavlora/QuickLook/Preview.png"))).size(), QSize(500, 300));
    EXPECT_EQ(QImageReader(path(QStringLiteral("Small.tavlora/QuickLook/Thumbnail.png"))).size(), QSize(500, 300));
    // A picture without a selection gets no Selection folder, not an empty one.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Small.tavlora/Selection"))));
}

TEST_F(PackageTest, SavedPackageReadsBackPixelForPixel)
{
    const auto image = layeredPicture();
    ASSERT_FALSE(save(*image, QStringLiteral("Pic.tavlora")));
    std::optional<TavError> error;
    // The cast relies on fixture::reader, whose images are made by fixture::Image::read.
    const auto read = std::static_pointer_cast<fixture::Image>(fixture::reader()->readTavImageError(path(QStringLiteral("Pic.tavlora")), &error));
    ASSERT_TRUE(read);
    EXPECT_FALSE(error);
    EXPECT_EQ(read->rootIdentifier(), image->rootIdentifier());
    // Compares order as well as content, and covers the group and the text layer, which have no
    // pixels to compare.
    EXPECT_EQ(read->allLayersIdentifiers(), image->allLayersIdentifiers());
    for (const auto& layer : image->pixelLayers()) {
        const auto original = std::static_pointer_cast<fixture::Layer>(layer);
        EXPECT_EQ(read->rasterLayer(layer->identifier())->pixels(), original->pixels());
        EXPECT_EQ(read->rasterLayer(layer->identifier())->origin, original->origin);
    }
    // The selection comes back in 8-bit grey, so the original is brought to that format for the
    // comparison.
    EXPECT_EQ(read->selection->pixels(), image->selection->pixels().convertToFormat(QImage::Format_Grayscale8));
    EXPECT_EQ(fixture::reader()->readThumbnailError(path(QStringLiteral("Pic.tavlora"))).size(), QSize(400, 300));
}

TEST_F(PackageTest, UnchangedLayersAreCarriedOverNotEncoded)
{
    EnginePicture picture(10);
    const QString package = path(QStringLiteral("Pic.tavlora"));
    // The first save has no base, so all ten layers are encoded, and the identities taken next
    // belong to these files.
    ASSERT_FALSE(picture.save(package, {}));
    QList<std::optional<Identity>> first;
    for (int i = 0; i < 10; ++i) first.append(identity(picture.fileOf(package, i)));
    // Two empty identities would compare equal, so at least one is known to be real before the
    // comparisons below.
    ASSERT_TRUE(first[3]);

    // Saved in place with nothing changed: every file comes from the old package, by link.
    ASSERT_FALSE(picture.save(package, package));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(identity(picture.fileOf(package, i)), first[i]) << i;

    // One layer edited, one deleted: one file encoded, eight carried over, none left for the deleted one.
    picture.layers[0]->setChangedSinceLastWrite(true);
    // The layer leaves the image but stays in picture.layers, so its former file name can still be
    // asked for below.
    picture.image->rootLayers()->detachMerger(picture.layers[9]);
    ASSERT_FALSE(picture.save(package, package));
    EXPECT_NE(identity(picture.fileOf(package, 0)), first[0]);
    for (int i = 1; i < 9; ++i) EXPECT_EQ(identity(picture.fileOf(package, i)), first[i]) << i;
    EXPECT_FALSE(QFileInfo::exists(picture.fileOf(package, 9)));
    // Ten layers less the deleted one, with no stray files beside them.
    EXPECT_EQ(QDir(package + QStringLiteral("/Layers")).entryList(QDir::Files).size(), 9);

    // A base that lacks a layer's file, or is a plain file, gets that layer encoded.
    QFile::remove(picture.fileOf(package, 1));
    const QString copy = path(QStringLiteral("Copy.tavlora"));
    ASSERT_FALSE(picture.save(copy, package));
    EXPECT_TRUE(identity(picture.fileOf(copy, 1)));
    // Linking works into another package as well: layer 2 of the copy is the very file of the
    // first save.
    EXPECT_EQ(identity(picture.fileOf(copy, 2)), first[2]);
    // A plain file in the place of a base package; it has no Layers folder to take files from.
    write(path(QStringLiteral("Old.tavlora.zip")), "PK\x03\x04");
    const QString third = path(QStringLiteral("Third.tavlora"));
    ASSERT_FALSE(picture.save(third, path(QStringLiteral("Old.tavlora.zip"))));
    // No file may be shared with the copy, since the base given here had none to offer. Index 9 is
    // left out because that layer was detached.
    for (int i = 0; i < 9; ++i) EXPECT_NE(identity(picture.fileOf(third, i)), identity(picture.fileOf(copy, i))) << i;
}

// Another program replaced or rewrote a layer file of the package the document was read from:
// that layer is saved from the document's own pixels, never taken from the other version, and
// the save says so once; the next save carries the file over again.
TEST_F(PackageTest, PackageChangedBehindTheDocumentIsNotCarriedOver)
{
    // A replaced file is a new one on disk, while rewriting keeps the same inode. Covering both
    // shows that comparing the file number alone would not be enough.
    const QList<std::pair<const char*, bool>> cases{{"replaced", true}, {"rewritten in place", false}};
    for (const auto& [label, replaced] : cases) {
        SCOPED_TRACE(label);
        EnginePicture picture(3);
        const QString package = path(QStringLiteral("Pic.tavlora"));
        // Both cases use the same path, so the result of the first one is cleared away.
        QDir(package).removeRecursively();
        ASSERT_FALSE(picture.save(package, {}));
        const QByteArray ours = contents(picture.fileOf(package, 1));
        // The foreign content is another layer's intact file. It would decode without an error, so
        // the change cannot be found by decoding.
        const QByteArray theirs = contents(picture.fileOf(package, 0));
        ASSERT_NE(ours, theirs);
        if (replaced) {
            write(path(QStringLiteral("theirs")), theirs);
            // Removed first because QFile::rename does not replace an existing file.
            ASSERT_TRUE(QFile::remove(picture.fileOf(package, 1)));
            ASSERT_TRUE(QFile::rename(path(QStringLiteral("theirs")), picture.fileOf(package, 1)));
        } else {
            QFile file(picture.fileOf(package, 1));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The bytes are flushed when file goes out of scope at the end of this block, before
            // the save looks at it.
            file.write(theirs);
        }

        ASSERT_FALSE(picture.save(package, package));
        EXPECT_EQ(contents(picture.fileOf(package, 1)), ours);
        // The save has succeeded, so the change is reported as a warning and not as an error.
        const std::optional<TavError> warning = picture.storage->lastWriteWarning();
        ASSERT_TRUE(warning);
        EXPECT_EQ(warning->code, tlerror::TLDocumentErrorChangedOnDisk);
        const std::optional<Identity> written = identity(picture.fileOf(package, 1));
        // The file written by the previous save is now the known one: this save links it again,
        // with the same identity, and the warning is gone.
        ASSERT_FALSE(picture.save(package, package));
        EXPECT_FALSE(picture.storage->lastWriteWarning());
        EXPECT_EQ(identity(picture.fileOf(package, 1)), written);
    }
}

TEST_F(PackageTest, LinkedLayerFileIsNeitherReadNorCarriedOver)
{
    fixture::Image image(TavSize(16, 16));
    const auto layer = image.addRasterLayer(fixture::filledImage(4, 4, Qt::blue));
    const QString package = path(QStringLiteral("Pic.tavlora"));
    ASSERT_FALSE(save(image, QStringLiteral("Pic.tavlora")));
    const QString layerFile = package + QStringLiteral("/Layers/") + TavLayerFile::fileNameForIdentifier(layer->identifier());
    write(path(QStringLiteral("secret")), "private bytes");
    QFile::remove(layerFile);
    // On Unix this makes a symbolic link, so the name of the layer file leads to content outside
    // the package.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("secret")), layerFile));

    // Reading: the link is a missing layer file.
    std::optional<TavError> error;
    // A lost layer does not stop the reading: the image is returned and the error is set beside
    // it.
    ASSERT_TRUE(fixture::reader()->readTavImageError(package, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, tlerror::TLDocumentErrorMissingLayerFile);

    // Saving in place with the layer unchanged: encoded afresh, the linked file never copied.
    EnginePicture picture(1);
    const QString document = path(QStringLiteral("Doc.tavlora"));
    ASSERT_FALSE(picture.save(document, {}));
    QFile::remove(picture.fileOf(document, 0));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("secret")), picture.fileOf(document, 0)));
    // The layer has not changed and would normally be linked over; because its file in the base is
    // a link, it has to be encoded instead.
    ASSERT_FALSE(picture.save(document, document));
    // Checks the kind of file as well as its content, so that neither the link itself nor a copy
    // of its target can pass.
    EXPECT_TRUE(TLRegularFileCopy::isRegularFile(picture.fileOf(document, 0)));
    EXPECT_NE(contents(picture.fileOf(document, 0)), QByteArray("private bytes"));
}

// A layer file that cannot be decoded is written back byte for byte by every later save, zipped
// or as a folder, until the layer changes: the document never replaces it with an empty layer.
TEST_F(PackageTest, UnreadableLayerFileIsWrittenBackVerbatim)
{
    EnginePicture picture(2);
    const QString package = path(QStringLiteral("Pic.tavlora"));
    ASSERT_FALSE(picture.save(package, {}));
    // Starts like a real LZ4 frame, so the failure comes from decoding and not from a file that is
    // plainly something else.
    const QByteArray damaged = QByteArray::fromHex("04224D186040") + QByteArray(64, '\xFF');
    write(picture.fileOf(package, 1), damaged);

    const TLDocumentStorage::Read read = picture.storage->readTavImage(package);
    // Both an image and an error are expected: the damaged layer is reported, yet the document
    // opens.
    ASSERT_TRUE(read.image);
    ASSERT_TRUE(read.error);
    const QString zipped = path(QStringLiteral("Pic.tavlora.zip"));
    ASSERT_FALSE(picture.storage->writeZipped(*read.image, zipped, m_docId, TLDocumentStorage::WriteKind::Document));
    const QString unpacked = TLDocumentZipArchive::unzipTavloraFileAtURLOutError(zipped, &error);
    ASSERT_FALSE(unpacked.isEmpty());
    // The layers read from disk keep their identifiers, so fileOf of the original picture also
    // finds their files in the unpacked package.
    EXPECT_EQ(contents(picture.fileOf(unpacked, 1)), damaged);
    // The intact layer is checked as well, so the damaged bytes have not spread to it.
    EXPECT_NE(contents(picture.fileOf(unpacked, 0)), damaged);
    QDir(QFileInfo(unpacked).absolutePath()).removeRecursively();

    const QString elsewhere = path(QStringLiteral("Elsewhere.tavlora"));
    // The base is empty, so the damaged bytes cannot be linked from an old package; they have to
    // come with the image that was read.
    ASSERT_FALSE(picture.storage->writePackage(*read.image, elsewhere, {}, m_docId, TLDocumentStorage::WriteKind::Document));
    EXPECT_EQ(contents(picture.fileOf(elsewhere, 1)), damaged);
}

TEST_F(PackageTest, StaleSweepRemovesOnlyFilesOfNoLayer)
{
    fixture::Image image(TavSize(16, 16));
    const QString id = image.addRasterLayer(fixture::filledImage(4, 4, Qt::blue))->identifier();
    auto package = TavFileWrapper::createDirectoryWithFileWrappers();
    auto layers = TavFileWrapper::createDirectoryWithFileWrappers();
    layers->setPreferredFilename(QStringLiteral("Layers"));
    package->addFileWrapper(layers);
    // The part before the first dot decides. It equals the identifier in the first three names;
    // "junk", and the identifier with "junk" attached, belong to no layer.
    for (const QString& name : {id, id + QStringLiteral(".bmp.lz4"), id + QStringLiteral(".x.y"), QStringLiteral("junk.bmp.lz4"), id + QStringLiteral("junk.bmp.lz4")})
        layers->addRegularFileWithContentsPreferredFilename("x", name);
    // Works on the wrapper tree in memory; nothing is written to disk in this test.
    TLDocumentWrapper::deleteLayerFileWrappersNoLongerPresentInTavImage(*package, image);
    QStringList kept;
    for (const auto& [name, child] : layers->fileWrappers()) kept.append(name);
    EXPECT_EQ(kept, (QStringList{id, id + QStringLiteral(".bmp.lz4"), id + QStringLiteral(".x.y")}));
}

struct BadPackage {
    const char* name;
    QByteArray json;  // empty: no data.json at all
    // The error code the reader has to report: 104 for a missing data.json, 3840 for text refused
    // as JSON, including a bare number, and 105 for JSON of the wrong shape or with an unusable
    // size.
    int code;
    bool parserError;
};

TEST_F(PackageTest, BadDataIsRefusedWithItsError)
{
    const BadPackage cases[] = {
        {"missing", {}, 104, false},
        {"bare number", "7", 3840, false},
        {"top-level array", R"([{"width": 10, "height": 10}])", 105, false},
        {"zero width", R"({"width": 0, "height": 10, "layers": {}})", 105, false},
        {"text width", R"({"width": "10", "height": 10, "layers": {}})", 105, false},
        {"broken", R"({"width": 10,)", 3840, false},
    };
    for (const BadPackage& bad : cases) {
        SCOPED_TRACE(bad.name);
        const QString package = path(QString::fromLatin1(bad.name) + QStringLiteral(".tavlora"));
        // The Data folder exists in each case, so the first one lacks just the file in it.
        QDir().mkpath(package + QStringLiteral("/Data"));
        if (!bad.json.isEmpty()) write(package + QStringLiteral("/Data/data.json"), bad.json);
        std::optional<TavError> error;
        EXPECT_FALSE(fixture::reader()->readTavImageError(package, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, bad.code);
        // With the file missing, the cause from the file system has to be attached as the
        // underlying error.
        if (bad.code == 104) {
            EXPECT_TRUE(error->underlying);
        }
    }
}

TEST_F(PackageTest, DamagedLayerFilesGiveEmptyLayersAndRecordedErrors)
{
    fixture::Image image(TavSize(16, 16));
    const auto missing = image.addRasterLayer(fixture::filledImage(4, 4, Qt::blue));
    const auto damaged = image.addRasterLayer(fixture::filledImage(4, 4, Qt::red));
    const QString package = path(QStringLiteral("Pic.tavlora"));
    ASSERT_FALSE(save(image, QStringLiteral("Pic.tavlora")));
    // One layer loses its file and the other keeps a damaged one, because the two are recorded in
    // different places.
    QFile::remove(package + QStringLiteral("/Layers/") + TavLayerFile::fileNameForIdentifier(missing->identifier()));
    write(package + QStringLiteral("/Layers/") + TavLayerFile::fileNameForIdentifier(damaged->identifier()), QByteArray::fromHex("04224D186040") + QByteArray(64, '\xFF'));

    std::optional<TavError> error;
    const auto read = std::static_pointer_cast<fixture::Image>(fixture::reader()->readTavImageError(package, &error));
    ASSERT_TRUE(read);
    ASSERT_TRUE(error);
    // 102 is the code of the missing file. The damaged file goes into layerErrors, where exactly
    // one entry is expected below.
    EXPECT_EQ(error->code, 102);
    EXPECT_EQ(read->rasterLayer(missing->identifier())->pixels().size(), QSize(1, 1));
    // With no file left the layer counts as changed, while the damaged layer, whose file still
    // exists, does not.
    EXPECT_TRUE(read->rasterLayer(missing->identifier())->changedSinceLastWrite());
    EXPECT_EQ(read->layerErrors.size(), 1);
    EXPECT_FALSE(read->rasterLayer(damaged->identifier())->changedSinceLastWrite());
}

TEST_F(PackageTest, LayerFileDecodesToExactlyWhatItsHeaderSays)
{
    const QByteArray bitmap = fixture::bitmapOfImage(fixture::filledImage(3, 2, Qt::red), 5);
    // 70 bytes of header and 3 * 2 pixels of 4 bytes: 70 + 24 = 94.
    ASSERT_EQ(bitmap.size(), 94);
    EXPECT_EQ(TavLayerFile::decodeLayerFileData(zip::compressLZ4(bitmap).value(), false).bmp, bitmap);
    // Pixels beyond what the header declares: a decompression bomb is refused, not inflated.
    EXPECT_TRUE(TavLayerFile::decodeLayerFileData(zip::compressLZ4(bitmap + QByteArray(1 << 20, '\0')).value(), false).error);
    // The bitmap itself is valid, but without the LZ4 frame around it the file is refused.
    EXPECT_TRUE(TavLayerFile::decodeLayerFileData(bitmap, false).error);
}

TEST_F(PackageTest, IdentifierNeverNamesAPathOutsideLayers)
{
    const QString package = path(QStringLiteral("Pic.tavlora"));
    // A valid layer file placed one level above Layers, just where "../x" would lead, so a refusal
    // cannot be put down to unreadable content.
    write(package + QStringLiteral("/x.bmp.lz4"), zip::compressLZ4(fixture::bitmapOfImage(fixture::filledImage(2, 2, Qt::red), 5)).value());
    const TLPackageSource source = TLPackageSource::createWithURL(package);
    // A step to the parent, the same with an escaped slash, an empty name and a name with a
    // subfolder: each has to be refused as an identifier.
    for (const QString& identifier : {QStringLiteral("../x"), QStringLiteral("..%2Fx"), QStringLiteral(""), QStringLiteral("a/b")}) {
        const TLPackageSource::FileResult file = source.readLayerFileInFolder(identifier, QStringLiteral("Layers"));
        EXPECT_FALSE(file.bytes) << identifier.toStdString();
        ASSERT_TRUE(file.error);
        // The same code as for a missing layer file.
        EXPECT_EQ(file.error->code, 102);
    }

    fixture::Image image(TavSize(16, 16));
    // The bad identifier is set in both the node and its raster layer, since the dictionary uses
    // one and the file name the other.
    image.nodes.append({QStringLiteral("layer"), QStringLiteral("../x"), QStringLiteral("Bad"), std::make_shared<fixture::Layer>(QStringLiteral("../x"), fixture::filledImage(2, 2, Qt::red)), {}});
    EXPECT_TRUE(save(image, QStringLiteral("Bad.tavlora")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.bmp.lz4"))));
}

TEST_F(PackageTest, PreviewFallsBackToTIFF)
{
    const QString package = path(QStringLiteral("Pic.tavlora"));
    QDir().mkpath(package + QStringLiteral("/QuickLook"));
    // Without a preview file the result is a null image.
    EXPECT_TRUE(fixture::reader()->readPreviewError(package).isNull());
    // The TIFF is the sole file in QuickLook, so the size read below can come from nowhere else.
    write(package + QStringLiteral("/QuickLook/Preview.tiff"), TLDocumentWrapper::getRepresentationFromImageForFileFormat(fixture::filledImage(6, 4, Qt::red), QStringLiteral("tiff")));
    EXPECT_EQ(fixture::reader()->readPreviewError(package).size(), QSize(6, 4));
}

// A failure at any step of the writer leaves the previous package whole, no sibling folder,
// and the layers marked for the next save.
TEST_F(PackageTest, FailedSaveKeepsThePreviousPackage)
{
    using Step = TLDocumentPackageSaver::Step;
    // A new package is saved for each step, so one failure cannot hide the effects of the one
    // before.
    for (const Step failing : {Step::CreateFolder, Step::WriteContents, Step::LayerFiles, Step::Selection, Step::Swap}) {
        SCOPED_TRACE(int(failing));
        const auto image = layeredPicture();
        const QString package = path(QStringLiteral("Pic.tavlora"));
        QDir(package).removeRecursively();
        ASSERT_FALSE(save(*image, QStringLiteral("Pic.tavlora")));
        const QMap<QString, QByteArray> before = snapshot(package);
        const auto edited = std::static_pointer_cast<fixture::Layer>(image->pixelLayers().first());
        // The edit changes the content of one file, and removing the group below takes another
        // file away. A package swapped in too early would therefore differ from the snapshot in
        // both ways.
        edited->setPixels(fixture::filledImage(3, 3, Qt::green));
        image->removeNode(image->nodes[1].identifier);

        TLDocumentPackageSaver failingSaver = saver();
        // The check is asked at the saver's steps, and an error it returns ends the save there.
        // Returning nothing lets the save go on.
        failingSaver.setStepCheck([&](Step step) -> std::optional<TavError> {
            if (step == failing) return TavError{TavError::kCocoaDomain, 512, QStringLiteral("injected")};
            return std::nullopt;
        });
        const std::optional<TavError> error = failingSaver.writePackageToURLOriginalContentsURL(*image, package, package, m_docId);
        ASSERT_TRUE(error);
        // The injected error has to come out itself, which shows that the save failed at the
        // chosen step and not for another reason.
        EXPECT_EQ(error->message, QStringLiteral("injected"));
        EXPECT_EQ(snapshot(package), before);
        // Neither the half-built folder nor the journal may remain after the failure.
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("Pic.tavlora")});
        // The new pixels have not reached the disk, so a cleared flag would let the next save keep
        // the old file.
        EXPECT_TRUE(edited->changedSinceLastWrite());
    }
}

TEST_F(PackageTest, PicturesThatCannotBeWrittenFailTheSave)
{
    const auto image = layeredPicture();
    const QString package = path(QStringLiteral("Pic.tavlora"));
    ASSERT_FALSE(save(*image, QStringLiteral("Pic.tavlora")));
    const QMap<QString, QByteArray> before = snapshot(package);

    // A dictionary without JSON form: the write error over the serialiser's failure.
    image->dictionaryFails = true;
    std::optional<TavError> error = save(*image, QStringLiteral("Pic.tavlora"), package);
    ASSERT_TRUE(error);
    // The outer error is the write error; the serialiser's own failure is kept beneath it.
    EXPECT_EQ(error->code, 512);
    EXPECT_TRUE(error->underlying);
    EXPECT_EQ(snapshot(package), before);

    // A layer whose pixels cannot be exported fails the save; the other layers stay marked too.
    image->dictionaryFails = false;
    const auto layers = image->pixelLayers();
    // Layer 0 can be exported and layer 1 cannot. Layer 0 must still be marked afterwards, because
    // the package that would have held its new pixels was given up.
    std::static_pointer_cast<fixture::Layer>(layers[0])->setPixels(fixture::filledImage(2, 2, Qt::black));
    std::static_pointer_cast<fixture::Layer>(layers[1])->setPixels(fixture::filledImage(2, 2, Qt::black));
    std::static_pointer_cast<fixture::Layer>(layers[1])->failsToExport = true;
    EXPECT_TRUE(save(*image, QStringLiteral("Pic.tavlora"), package));
    EXPECT_EQ(snapshot(package), before);
    EXPECT_TRUE(layers[0]->changedSinceLastWrite());
}

}  // namespace

namespace {

// Gives the permission bits with the set-id and sticky bits, and 0 when the path cannot be
// examined. A link is not followed.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A save keeps the permissions of the file it replaces, folder or zip; a first save gives what
// any new file gets under the user's umask.
TEST_F(PackageTest, SavesKeepThePermissionsOfWhatTheyReplace)
{
    // A umask of 027 turns 0666 into 0640 for files and 0777 into 0750 for folders. It applies to
    // the whole process, so it is put back at the end.
    const mode_t umaskBefore = ::umask(027);
    for (const bool zipped : {false, true}) {
        SCOPED_TRACE(zipped ? "zipped" : "package");
        fixture::Image image(TavSize(8, 8));
        image.addRasterLayer(fixture::filledImage(4, 4, Qt::red));
        const QString destination = path(zipped ? QStringLiteral("Pic.tavlora.zip") : QStringLiteral("Pic.tavlora"));
        // Hides the write helper from packagefiles inside this loop. The package is its own base
        // even on the first save, when it does not exist yet.
        const auto write = [&] {
            return zipped ? saver().writeZippedToURL(image, destination, m_docId) : saver().writePackageToURLOriginalContentsURL(image, destination, destination, m_docId);
        };
        ASSERT_FALSE(write());
        EXPECT_EQ(modeOf(destination), zipped ? 0640u : 0750u);
        // Values this umask would not produce, as it strips all access for others. If the next
        // save simply made a new file, the mode would be 0640 or 0750 again.
        ASSERT_EQ(::chmod(QFile::encodeName(destination).constData(), zipped ? 0604 : 0705), 0);
        ASSERT_FALSE(write());
        EXPECT_EQ(modeOf(destination), zipped ? 0604u : 0705u);
    }
    ::umask(umaskBefore);
}

}  // namespace

namespace {

// Gives the killed save many layer files to write, so that a mixture of old and new ones would be
// noticed.
constexpr int kKilledSaveLayers = 40;

// The root identifier is passed in so that the parent process can tell from the package it reads
// which of the two pictures survived.
std::shared_ptr<fixture::Image> manyLayeredPicture(const QString& root, QColor color)
{
    auto image = std::make_shared<fixture::Image>(TavSize(32, 32), root);
    for (int i = 0; i < kKilledSaveLayers; ++i) image->addRasterLayer(fixture::filledImage(32, 32, color));
    return image;
}

// The child process of SaveKilledPartWayLeavesOneCompletePackage: saves a many-layer picture
// over the package its environment names, and kills itself before the step it names.
TEST(PackageSaveChild, SavesAndIsKilledBeforeAStep)
{
    // Set by the parent test alone, so an ordinary run of the test program skips this test.
    const QString package = qEnvironmentVariable("TAVLORA_TEST_KILLED_SAVE");
    if (package.isEmpty()) GTEST_SKIP() << "run as a child process by SaveKilledPartWayLeavesOneCompletePackage";
    const int killedBefore = qEnvironmentVariableIntValue("TAVLORA_TEST_KILLED_BEFORE");
    const auto image = manyLayeredPicture(qEnvironmentVariable("TAVLORA_TEST_KILLED_ROOT"), Qt::blue);
    // The same journal path that the fixture's saver uses, derived here from the folder of the
    // package.
    TLDocumentPackageSaver saver(TLDocumentWrapper::create(), TLItemReplacement(QFileInfo(package).absolutePath() + QStringLiteral("/journal")));
    saver.setStepCheck([&](TLDocumentPackageSaver::Step step) -> std::optional<TavError> {
        // SIGKILL cannot be caught, so no destructor or clean-up code runs, as in a sudden crash.
        // With -1 no step matches and the save completes.
        if (int(step) == killedBefore) ::kill(::getpid(), SIGKILL);
        return std::nullopt;
    });
    ASSERT_FALSE(saver.writePackageToURLOriginalContentsURL(*image, package, package, QStringLiteral("DOC")));
}

// A save killed at any point leaves the previous package as it was, or the new one complete;
// what the killed save left beside it is gone once the document is opened again.
TEST_F(PackageTest, SaveKilledPartWayLeavesOneCompletePackage)
{
    using Step = TLDocumentPackageSaver::Step;
    const QString package = path(QStringLiteral("Pic.tavlora"));
    const QString newRoot = fixture::newIdentifier();
    // Three kills before the new package is in place, and -1 for a save that runs to its end as
    // the comparison.
    for (const int killedBefore : {int(Step::WriteContents), int(Step::Selection), int(Step::Swap), -1}) {
        SCOPED_TRACE(killedBefore);
        QDir(package).removeRecursively();
        // The old picture is red under its own root identifier and the child's is blue, so each
        // can be recognised afterwards.
        ASSERT_FALSE(save(*manyLayeredPicture(fixture::newIdentifier(), Qt::red), QStringLiteral("Pic.tavlora")));
        const QMap<QString, QByteArray> before = snapshot(package);

        QProcess child;
        // Starts from the inherited environment, so the child keeps what it needs to run and gains
        // the three variables.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVLORA_TEST_KILLED_SAVE"), package);
        environment.insert(QStringLiteral("TAVLORA_TEST_KILLED_BEFORE"), QString::number(killedBefore));
        environment.insert(QStringLiteral("TAVLORA_TEST_KILLED_ROOT"), newRoot);
        child.setProcessEnvironment(environment);
        // Runs this same test program again, limited by the filter to the child test.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PackageSaveChild.*")});
        ASSERT_TRUE(child.waitForFinished(120000));
        // A process ended by a signal reports CrashExit. This also shows that the kill really
        // happened and that the unharmed run ended normally.
        EXPECT_EQ(child.exitStatus() == QProcess::CrashExit, killedBefore >= 0);

        std::optional<TavError> error;
        // Comes before the folder is listed below, because leftovers of the killed save are
        // expected to be gone only after the package has been opened.
        const auto read = std::static_pointer_cast<fixture::Image>(fixture::reader()->readTavImageError(package, &error));
        ASSERT_TRUE(read);
        EXPECT_FALSE(error);
        // Either outcome has to be whole: the new package with 40 layers, each blue at its first
        // pixel, or the old one byte for byte.
        if (read->rootIdentifier() == newRoot) {
            EXPECT_EQ(read->pixelLayers().size(), kKilledSaveLayers);
            for (const auto& layer : read->pixelLayers()) EXPECT_EQ(std::static_pointer_cast<fixture::Layer>(layer)->pixels().pixelColor(0, 0), QColor(Qt::blue));
        } else {
            EXPECT_EQ(snapshot(package), before);
        }
        // Settles which outcome belongs to which case: a kill before the swap or earlier leaves
        // the old package, and a completed save gives the new one.
        EXPECT_EQ(read->rootIdentifier() == newRoot, killedBefore < 0);
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("Pic.tavlora")});
    }
}

}  // namespace
