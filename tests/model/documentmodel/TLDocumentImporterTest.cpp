// The document importer's roads (Photoshop, PDF, pictures, RAW photos, other files), the fitting of
// large pictures, the PDF pages and the RAW question, over fixtures the tests write themselves.

#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "model/documentmodel/TLDocumentImporter.h"
#include "model/documentmodel/TLPDFParser.h"
#include "model/documentmodel/TLRAWFileImporter.h"
#include "model/documentmodel/TLRAWFilter.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavUndoManager.h"
#include "tests/model/documentmodel/DocumentTestSupport.h"
#include "tests/engine/formats/PsdFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <zlib.h>

namespace doctest {
namespace {

// This is 16384 x 16384, the same limit the importer applies by default. TearDown puts it back
// after tests that lower it.
constexpr uint64_t kEnginePixels = 268435456;

// What an import completed with.
struct Outcome {
    // Kept apart from the other two because they do not tell whether the import has ended.
    // Document and error are not exclusive either: a picture that was scaled down delivers both.
    bool completed = false;
    std::shared_ptr<TLDocument> document;
    std::optional<TavError> error;
};

std::optional<TavError> underlying(const std::optional<TavError>& error)
{
    // Passing a missing error through as a missing result lets callers nest this without a check
    // of their own. The error found is one level down, not the root of a longer chain.
    return error ? tlerror::underlyingError(*error) : std::nullopt;
}

// Big-endian 32 bits, for the PNG chunks.
QByteArray be32(uint32_t value) { return psdFixture::be32(value); }

QByteArray pngChunk(const char* type, const QByteArray& payload)
{
    const QByteArray typed = QByteArray(type) + payload;
    // A PNG chunk is its payload length, the type, the payload and a checksum. The length leaves
    // out the type, but the checksum covers type and payload together, which is why the two are
    // joined first. A wrong checksum in the header would get the file rejected before its size
    // mattered.
    return be32(uint32_t(payload.size())) + typed + be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

// A 100-byte PNG whose header announces the size; its pixel data is no more than padding.
QByteArray pngAnnouncing(uint32_t width, uint32_t height)
{
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    // The five bytes after the size say 8 bits per channel, colour with alpha, and the standard
    // compression and filter without interlacing, so the header is valid apart from its enormous
    // size.
    png += pngChunk("IHDR", be32(width) + be32(height) + QByteArray::fromHex("0806000000"));
    // Signature and header chunk take 8 + 25 = 33 bytes, and a chunk adds 12 bytes around its
    // payload, so the padding is 100 - 33 - 12 = 55 bytes.
    png += pngChunk("IDAT", QByteArray(100 - png.size() - 12, '\0'));
    return png;
}

// A PDF of pages of the given sizes in points, each filled light grey with a red 40-point square at
// its top left.
QByteArray pdfWithPages(const QList<QPageSize>& pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, so page sizes in points can be used
    // directly as drawing coordinates.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The size must be set before the painter starts, because starting it opens the first page.
    // For the same reason the loop sets the size of a later page before calling newPage.
    writer.setPageSize(pages.first());
    QPainter painter(&writer);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(pages[i]);
            writer.newPage();
        }
        const QSize points = pages[i].sizePoints();
        painter.fillRect(QRect(QPoint(0, 0), points), QColor(200, 200, 200));
        painter.fillRect(QRect(0, 0, 40, 40), Qt::red);
    }
    // Ending the painter makes the writer finish the document with its cross-reference table and
    // trailer. The buffer writes straight into the byte array, which would be returned incomplete
    // without this.
    painter.end();
    return bytes;
}

// A hand-written PDF whose pages have the given media boxes (possibly empty ones).
QByteArray pdfWithMediaBoxes(const QStringList& boxes)
{
    // Object 1 is the catalogue and object 2 the page tree, so the pages are numbered from 3. Two
    // boxes give the kids "3 0 R 4 0 R" and a count of 2, and no boxes give an empty but
    // well-formed tree.
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
    QStringList kids;
    for (qsizetype i = 0; i < boxes.size(); ++i) kids.append(QStringLiteral("%1 0 R").arg(3 + i));
    objects.append(QStringLiteral("<< /Type /Pages /Kids [%1] /Count %2 >>").arg(kids.join(' ')).arg(boxes.size()).toLatin1());
    for (const QString& box : boxes) objects.append(QStringLiteral("<< /Type /Page /Parent 2 0 R /MediaBox [%1] >>").arg(box).toLatin1());
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, since the table has to point at the
        // object's first byte.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table starts with the obligatory free entry 0, hence one more entry than there are
    // objects: two pages make four objects and a size of 5.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Entries have a fixed length of 20 bytes, including the space before the line break. The
    // offset is therefore padded to ten digits.
    for (const qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A little-endian TIFF directory entry: tag, type, count and the value bytes.
struct TiffEntry {
    uint16_t tag;
    uint16_t type;
    // Counts values of the entry's type, not bytes: the three rationals of the white balance have
    // a count of 3 and take 24 bytes.
    uint32_t count;
    QByteArray value;
};

QByteArray le(uint64_t value, int width)
{
    QByteArray out;
    // Appends the lowest byte first and drops whatever does not fit the width. 32803 is 0x8023 and
    // becomes 23 80.
    for (int i = 0; i < width; ++i) out.append(char((value >> (8 * i)) & 0xff));
    return out;
}

// A 64 × 48 camera RAW photo in the open raw format: an uncompressed 16-bit colour filter array
// (RGGB) with an identity colour matrix and a neutral white balance.
QByteArray cfaDNG(int width, int height)
{
    // The numbers are TIFF's own type codes and are written to the file as they stand.
    enum : uint16_t { BYTE = 1, ASCII = 2, SHORT = 3, LONG = 4, RATIONAL = 5, SRATIONAL = 10 };
    // Samples run from 8000 to 11000 in diagonal stripes, well inside the 16-bit range. At two
    // bytes each, 64 x 48 samples take 6144 bytes. The width and height come from the caller and
    // are repeated in the directory, so the two always agree.
    QByteArray pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels += le(uint16_t(8000 + 200 * ((x + y) % 16)), 2);
    QByteArray matrix;
    // Each element is a numerator and a denominator of four bytes. Indices 0, 4 and 8 are the
    // diagonal of the 3 x 3 matrix, and they alone are divisible by 4.
    for (int i = 0; i < 9; ++i) matrix += le(i % 4 == 0 ? 1 : 0, 4) + le(1, 4);
    const QByteArray neutral = le(1, 4) + le(1, 4) + le(1, 4) + le(1, 4) + le(1, 4) + le(1, 4);
    // The samples follow directly on the header, which is four bytes of signature and four bytes
    // of directory offset.
    const uint32_t pixelOffset = 8;
    // TIFF wants the entries in ascending order of their tags, so a new one has to be put in its
    // place and not at the end. The text counts include the closing zero: "Tavlora" has seven
    // letters and a count of 8.
    QList<TiffEntry> entries{
        {254, LONG, 1, le(0, 4)},
        {256, LONG, 1, le(uint32_t(width), 4)},
        {257, LONG, 1, le(uint32_t(height), 4)},
        {258, SHORT, 1, le(16, 2)},
        {259, SHORT, 1, le(1, 2)},
        {262, SHORT, 1, le(32803, 2)},
        {271, ASCII, 8, QByteArray("Tavlora", 8)},
        {272, ASCII, 5, QByteArray("Test", 5)},
        {273, LONG, 1, le(pixelOffset, 4)},
        {274, SHORT, 1, le(1, 2)},
        {277, SHORT, 1, le(1, 2)},
        {278, LONG, 1, le(uint32_t(height), 4)},
        {279, LONG, 1, le(uint32_t(pixels.size()), 4)},
        {284, SHORT, 1, le(1, 2)},
        {33421, SHORT, 2, le(2, 2) + le(2, 2)},
        {33422, BYTE, 4, QByteArray::fromHex("00010102")},
        {50706, BYTE, 4, QByteArray::fromHex("01040000")},
        {50708, ASCII, 13, QByteArray("Tavlora Test", 13)},
        {50717, LONG, 1, le(65535, 4)},
        {50721, SRATIONAL, 9, matrix},
        {50728, RATIONAL, 3, neutral},
        {50778, SHORT, 1, le(21, 2)},
    };
    const uint32_t directory = pixelOffset + uint32_t(pixels.size());
    // First free byte after the directory, which is a 2-byte count, 12 bytes for each entry and a
    // 4-byte link. For 64 x 48 the directory starts at 8 + 6144 = 6152, and with 22 entries the
    // longer values start at 6152 + 2 + 264 + 4 = 6422.
    uint32_t extra = directory + 2 + uint32_t(entries.size()) * 12 + 4;
    QByteArray ifd = le(uint16_t(entries.size()), 2);
    QByteArray values;
    for (const TiffEntry& entry : entries) {
        ifd += le(entry.tag, 2) + le(entry.type, 2) + le(entry.count, 4);
        // A value of up to four bytes stands in the entry itself, padded with zeros at its end. A
        // longer one goes to the value area, and the entry holds its position in the file instead.
        if (entry.value.size() <= 4) {
            ifd += entry.value + QByteArray(4 - entry.value.size(), '\0');
            continue;
        }
        ifd += le(extra + uint32_t(values.size()), 4);
        values += entry.value;
        // Keeps the next value on an even position, as TIFF requires. The 5-byte "Test" takes six
        // bytes, so the value after it moves from 6435 to 6436.
        if (values.size() % 2) values += '\0';
    }
    // A link of zero says that no further directory follows.
    ifd += le(0, 4);
    // The parts must be joined in just this order, since the offsets above were computed for it.
    // The signature needs an explicit length because it contains a zero byte.
    return QByteArray("II*\0", 4) + le(directory, 4) + pixels + ifd + values;
}

class TLDocumentImporterTest : public DocumentFixture {
protected:
    // The importer, the storage manager and the RAW importer are shared by the whole process, so a
    // test starts by putting their state on known ground: default settings registered and no RAW
    // choice made. The total memory is noted so that TearDown can restore it.
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // The import resolution among them.
        TLSettings::registerDefaults();
        m_totalMemory = TavStorageManager::sharedInstance().totalMemory();
        TLRAWFileImporter::sharedInstance().setImportType(0);
    }
    void TearDown() override
    {
        TavStorageManager::sharedInstance().setMaxImagePixelsForTesting(kEnginePixels);
        TavStorageManager::sharedInstance().setTotalMemoryForTesting(m_totalMemory);
        // The observers set by the tests refer to local lists that are gone once the test body has
        // returned, so the observer must be removed here before anything else leaves a crumb.
        TavBreadcrumbs::setObserver({});
        DocumentFixture::TearDown();
    }
    // Without an explicit format the suffix of the name decides, so the same call can write PNG or
    // JPEG.
    QString writeImage(const QString& name, QSize size, const char* format = nullptr)
    {
        QImage image(size, QImage::Format_RGBA8888);
        image.fill(Qt::blue);
        const QString path = dataHome.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // Imports the file by its kind and waits for the completion.
    static Outcome import(const QString& path)
    {
        Outcome outcome;
        // The completion may run within the call or later from the event loop. The wait below
        // covers both: it returns at once if the flag is already set, and otherwise keeps
        // processing events so that a callback posted to this thread can arrive.
        TLDocumentImporter::sharedDocumentImporter().importDocumentCompletion(path, [&outcome](const auto& document, const auto& error) {
            outcome = {true, document, error};
        });
        // Running out of time is reported without stopping the test, and the outcome then still
        // has its completed flag unset and neither document nor error.
        EXPECT_TRUE(QTest::qWaitFor([&outcome] { return outcome.completed; }, 60000));
        return outcome;
    }

private:
    uint64_t m_totalMemory = 0;
};

// ---- Routing and other files ---------------------------------------------------------------

TEST_F(TLDocumentImporterTest, RoutesByKindWithPicturesFirst)
{
    QStringList crumbs;
    TavBreadcrumbs::setObserver([&crumbs](const QString& line) { crumbs.append(line); });
    struct Case {
        const char* name;
        bool photoshop;
        std::optional<int> underlyingCode;  // what the road puts under its 101
    };
    // RAW photos are pictures; a damaged PDF gives no image and the bare 101; any other file goes
    // to the document controller, which holds no document type for it.
    const Case cases[] = {{"photo.PSD", true, 101}, {"shot.dng", false, 259}, {"shot.nef", false, 259}, {"doc.pdf", false, std::nullopt},
                          {"notes.xyz", false, 259}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        crumbs.clear();
        // All files have the same content, so any difference in the outcome can come only from the
        // name.
        const Outcome outcome = import(writeFile(QString::fromLatin1(c.name), "not what the name says"));
        EXPECT_FALSE(outcome.document);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, 101);
        EXPECT_EQ(outcome.error->message, QStringLiteral("Could not import file"));
        EXPECT_EQ(crumbs.filter(QStringLiteral("PSD import: ")).size(), c.photoshop ? 1 : 0);
        const auto under = underlying(outcome.error);
        // Comparing optionals covers the damaged PDF too, where no underlying error is expected: a
        // missing error and a missing code are equal, while a code on one side only fails.
        EXPECT_EQ(under ? std::optional(under->code) : std::nullopt, c.underlyingCode);
    }
    EXPECT_TRUE(controller()->documents().isEmpty());
}

// ---- Fitting ------------------------------------------------------------------------------

TEST_F(TLDocumentImporterTest, LargePicturesAreFittedToTheEngineLimits)
{
    struct Case {
        QSize size;
        uint64_t maxPixels;
        QSize expected;
    };
    // Flooring matters when the pixel count decides. 20000 x 100 at a limit of 1000000 is scaled
    // by 0.7071 to 14142.1 x 70.7. Rounding the height to 71 would give 1004082 pixels, over the
    // limit again, while 70 gives 989940. When the side decides, the long side lands exactly on
    // 16384 and the other can be rounded.
    const Case cases[] = {
        {{16384, 4}, 16384 * 4, {16384, 4}},        // exactly both limits: unchanged
        {{20000, 100}, kEnginePixels, {16384, 82}},  // too long only: 81.92 rounds to 82
        {{1000, 1000}, 250000, {500, 500}},          // too many pixels only: floored
        {{20000, 100}, 1000000, {14142, 70}},        // both, the pixel factor smaller: floored
        {{20000, 100}, 1900000, {16384, 82}},        // both, the side factor smaller: rounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width() * 10000 + c.maxPixels);
        TavStorageManager::sharedInstance().setMaxImagePixelsForTesting(c.maxPixels);
        QImage picture(c.size, QImage::Format_RGBA8888);
        picture.fill(Qt::green);
        const TavError previous(TavError::kDomain, 42, QStringLiteral("earlier"));
        // The out-parameter already holds an error on entry. If the picture is scaled, the notice
        // has to wrap that error and not lose it, so 42 is expected beneath 107.
        std::optional<TavError> error = previous;
        const QImage fitted = TLDocumentImporter::processImageBeforeUseError(picture, &error);
        EXPECT_EQ(fitted.size(), c.expected);
        if (c.expected == c.size) {
            // Equal cache keys mean that the very same pixel data came back: a picture that fits
            // is neither copied nor converted.
            EXPECT_EQ(fitted.cacheKey(), picture.cacheKey());
            EXPECT_EQ(error->code, 42) << "the out-parameter is untouched";
            continue;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, 107);
        EXPECT_EQ(underlying(error)->code, 42);
    }

    // The last case of the loop has left its lower limit in the shared manager, so the default is
    // put back before the wording is checked.
    TavStorageManager::sharedInstance().setMaxImagePixelsForTesting(kEnginePixels);
    QImage wide(20000, 100, QImage::Format_RGBA8888);
    wide.fill(Qt::green);
    // This time there is no earlier error, so the notice has to be created from nothing.
    std::optional<TavError> notice;
    TLDocumentImporter::processImageBeforeUseError(wide, &notice);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->message, QStringLiteral("Image is too large"));
    EXPECT_EQ(notice->recoverySuggestion, QStringLiteral("Size of the loaded image (20000x100) was bigger than max Tavlora canvas size for "
                                                         "your device, so it was scaled to: 16384x82"));
}

// ---- Pictures ------------------------------------------------------------------------------

TEST_F(TLDocumentImporterTest, PicturesOpenAsDocumentsAndUnreadableOnesSayWhy)
{
    const Outcome jpeg = import(writeImage(QStringLiteral("Sky.jpg"), QSize(6, 4)));
    ASSERT_TRUE(jpeg.document);
    EXPECT_FALSE(jpeg.error);
    EXPECT_EQ(jpeg.document->displayName(), QStringLiteral("Sky"));
    EXPECT_EQ(jpeg.document->image()->size(), TavSize(6, 4));

    // A text file named as a picture.
    const Outcome text = import(writeFile(QStringLiteral("notes.png"), "just text"));
    EXPECT_FALSE(text.document);
    ASSERT_TRUE(text.error);
    EXPECT_EQ(text.error->code, 101);
    ASSERT_TRUE(underlying(text.error));
    EXPECT_EQ(underlying(text.error)->domain, TavError::kCocoaDomain);
    EXPECT_EQ(underlying(text.error)->code, 259);
    EXPECT_EQ(underlying(text.error)->failureReason, QStringLiteral("The file format is not supported."));

    // A file that cannot be read at all: its read error lies under the 101.
    const Outcome missing = import(dataHome.filePath(QStringLiteral("gone.png")));
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->code, 101);
    EXPECT_EQ(underlying(missing.error)->code, tlerror::kFileReadError);
    // Only the JPEG opened; neither failure left an empty document behind.
    EXPECT_EQ(controller()->documents().size(), 1);
}

TEST_F(TLDocumentImporterTest, APictureAnnouncingFarTooManyPixelsIsRefusedBeforeDecoding)
{
    // This announces 3.6 billion pixels, about 14 gigabytes at four bytes each. The file holds no
    // picture data, so a refusal with 106 can only rest on the header. A picture with one side too
    // long is scaled with a 107 instead.
    const QByteArray png = pngAnnouncing(60000, 60000);
    ASSERT_EQ(png.size(), 100);
    const Outcome outcome = import(writeFile(QStringLiteral("huge.png"), png));
    EXPECT_FALSE(outcome.document);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 106);
    // The limit is a power of two, which a double holds exactly, so comparing for equality is
    // sound here.
    EXPECT_EQ(outcome.error->userInfo.value(QStringLiteral("maxPixels")).toDouble(), double(kEnginePixels));
}

// What a user sees: a Photoshop file, a two-page PDF and a picture too wide for the engine open as
// three documents; the picture's comes with the notice that it was scaled down.
TEST_F(TLDocumentImporterTest, PhotoshopPDFAndAWidePictureOpenAsThreeDocuments)
{
    psdFixture::Document photoshop;
    photoshop.width = 4;
    photoshop.height = 3;
    photoshop.layers = {psdFixture::namedLayer(QStringLiteral("Ink"))};
    const Outcome layered = import(writeFile(QStringLiteral("x.psd"), photoshop.bytes()));
    const Outcome pages = import(writeFile(QStringLiteral("two.pdf"), pdfWithPages({QPageSize(QPageSize::A6), QPageSize(QPageSize::A6)})));
    const Outcome wide = import(writeImage(QStringLiteral("wide.png"), QSize(20000, 100)));
    // All three pointers are dereferenced below, so one missing document has to end the test.
    ASSERT_TRUE(layered.document && pages.document && wide.document);
    EXPECT_FALSE(layered.error);
    EXPECT_FALSE(pages.error);
    EXPECT_EQ(controller()->documents().size(), 3);
    EXPECT_EQ(layered.document->displayName(), QStringLiteral("x"));
    // Two pages and the background layer the PDF import puts beneath them.
    EXPECT_EQ(pages.document->image()->layers().allLayers().size(), 3);
    EXPECT_EQ(wide.document->image()->size(), TavSize(16384, 82));
    ASSERT_TRUE(wide.error);
    // The notice arrives together with the document, so a caller must not take the presence of an
    // error for a failed import.
    EXPECT_EQ(wide.error->code, 107);
}

// ---- Photoshop files -------------------------------------------------------------------------

TEST_F(TLDocumentImporterTest, PhotoshopFilesLeaveACrumbAndAreCheckedBeforeDecoding)
{
    QStringList crumbs;
    TavBreadcrumbs::setObserver([&crumbs](const QString& line) { crumbs.append(line); });
    TavStorageManager& manager = TavStorageManager::sharedInstance();

    psdFixture::Document wrongSignature;
    wrongSignature.signature = "8BPX";
    const Outcome refused = import(writeFile(QStringLiteral("x.psd"), wrongSignature.bytes()));
    // The crumb is there although the file is then refused, so it is left before the content is
    // judged. It holds the file name without its folder, and comparing the whole list shows that
    // there is just one.
    EXPECT_EQ(crumbs, QStringList{QStringLiteral("PSD import: {\"FileName\":\"x.psd\"}")});
    EXPECT_FALSE(refused.document);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, 101);
    EXPECT_EQ(refused.error->failureReason, QStringLiteral("Failed to import the document."));
    // Every way out of the import has to end the storage manager's temporary phase, including this
    // early one; the flag would otherwise stay set for whatever uses the shared manager next.
    EXPECT_FALSE(manager.isTemp()) << "the temporary phase is closed";

    // A large-document file is told for what it is.
    psdFixture::Document large;
    large.version = 2;
    const Outcome largeRefused = import(writeFile(QStringLiteral("large.psd"), large.bytes()));
    EXPECT_FALSE(largeRefused.document);
    ASSERT_TRUE(largeRefused.error);
    EXPECT_EQ(largeRefused.error->code, 101);
    EXPECT_EQ(largeRefused.error->failureReason, QStringLiteral("The large-document format is not supported."));

    // A header too large for the engine: refused before any layer is decoded (the file holds none).
    psdFixture::Document huge;
    // 20000 x 20000 is 400 million pixels against a limit of about 268 million. With the composite
    // removed as well, the file has nothing to decode, so the answer must come from its header.
    huge.width = 20000;
    huge.height = 20000;
    huge.composite = QByteArray();
    const Outcome tooLarge = import(writeFile(QStringLiteral("huge.psd"), huge.bytes()));
    EXPECT_FALSE(tooLarge.document);
    ASSERT_TRUE(tooLarge.error);
    EXPECT_EQ(tooLarge.error->code, 106);
    EXPECT_FALSE(manager.isTemp());
    EXPECT_TRUE(controller()->documents().isEmpty());
}

// A file the application exported opens with nothing to undo, also after the events that follow
// the opening have run. (It is marked edited, as every imported file is, so that autosave keeps it.)
TEST_F(TLDocumentImporterTest, AnExportedPhotoshopFileOpensWithNothingToUndo)
{
    const auto picture = TavImage3::createWithSize(TavSize(6, 4));
    const QString path = dataHome.filePath(QStringLiteral("exported.psd"));
    std::optional<TavError> error;
    ASSERT_TRUE(picture->storedForm().exportToPSDWithURL(path, error));

    const Outcome opened = import(path);
    ASSERT_TRUE(opened.document);
    // Runs the event loop for a moment so that work deferred by the opening gets its chance to
    // register an undo step. Checking right away could miss such a step.
    QTest::qWait(50);
    const auto& document = opened.document;
    EXPECT_FALSE(document->image()->undoManager()->canUndo()) << document->image()->undoManager()->undoActionName().toStdString();
}

// ---- PDF files -----------------------------------------------------------------------------

TEST_F(TLDocumentImporterTest, PDFPagesBecomeLayersAtTheImportResolution)
{
    const QString path = writeFile(QStringLiteral("three.pdf"),
                                   pdfWithPages({QPageSize(QPageSize::A4), QPageSize(QPageSize::A5), QPageSize(QPageSize::A4)}));
    const auto image = TLPDFParser::parsePDFFromURL(path);
    ASSERT_TRUE(image);
    // A4 is 595 x 842 points. At 200 pixels per inch that is 595 x 200 / 72 = 1652.8 and 2338.9,
    // rounded to 1653 x 2339.
    EXPECT_EQ(image->size(), TavSize(1653, 2339));
    EXPECT_EQ(image->properties()->integerForKey(QStringLiteral("resolution")), 200);
    const auto layers = image->layers().allLayers();
    ASSERT_EQ(layers.size(), 4);
    QStringList names;
    for (const auto& layer : layers) names.append(layer->name());
    EXPECT_EQ(names, (QStringList{"Background", "Page 1", "Page 2", "Page 3"}));
    EXPECT_TRUE(layers[0]->properties()->boolForKey(QStringLiteral("animationAlwaysVisible")));
    // All pages lie on top of each other in one image, so only the first starts out visible and
    // selected; the others would cover it.
    EXPECT_TRUE(layers[1]->isEnabled());
    EXPECT_FALSE(layers[2]->isEnabled());
    EXPECT_FALSE(layers[3]->isEnabled());
    EXPECT_TRUE(layers[1]->isSelected());
    EXPECT_FALSE(layers[2]->isSelected());
    // The smaller A5 page (420 x 595 points: 1167 x 1653 pixels) is centred.
    EXPECT_EQ(std::static_pointer_cast<TavContentMerger>(layers[2])->contentBoundsInDocumentSpace(), TavRect(243, 343, 1167, 1653));
    // The first page's red mark at its top left.
    const TavColor mark = image->geometry().sampleColorAtPoint(TavPoint(5, 5));
    EXPECT_NEAR(mark.r, 1, 0.01);
    EXPECT_NEAR(mark.g, 0, 0.01);
}

TEST_F(TLDocumentImporterTest, ARotatedPageIsTurnedClockwiseOnce)
{
    QByteArray pdf = pdfWithPages({QPageSize(QPageSize::A4)});
    // The line break in the search text keeps it from matching the page tree, whose type is
    // "/Pages". The matched name is 11 characters long, so the rotation is inserted between it and
    // the line break.
    const qsizetype page = pdf.indexOf("/Type /Page\n");
    ASSERT_GE(page, 0);
    pdf.insert(page + 11, " /Rotate 90");
    const auto image = TLPDFParser::parsePDFFromURL(writeFile(QStringLiteral("turned.pdf"), pdf));
    ASSERT_TRUE(image);
    // Width and height have changed places. A second turn of the page would bring back 1653 x
    // 2339.
    EXPECT_EQ(image->size(), TavSize(2339, 1653));
    // The red mark of the page's top left lands at the picture's top right.
    const TavColor topRight = image->geometry().sampleColorAtPoint(TavPoint(2339 - 5, 5));
    const TavColor topLeft = image->geometry().sampleColorAtPoint(TavPoint(5, 5));
    // The right-hand corner tells the direction, since a turn the other way would put the mark at
    // the bottom left. The left-hand corner has to show the page's grey of 200.
    EXPECT_NEAR(topRight.r, 1, 0.01);
    EXPECT_NEAR(topRight.g, 0, 0.01);
    EXPECT_NEAR(topLeft.g, 200 / 255.0, 0.02);
}

TEST_F(TLDocumentImporterTest, PageSizesKeepToTheEngineLimits)
{
    // Both sides shrink by one factor, so the proportions stay: 20000 x 10000 times 0.8192 is
    // 16384 x 8192. A square of that side has exactly the permitted number of pixels, so the pixel
    // limit takes nothing more off it.
    EXPECT_EQ(TLPDFParser::safeSizeForSize(TavSize(20000, 10000)), TavSize(16384, 8192));
    EXPECT_EQ(TLPDFParser::safeSizeForSize(TavSize(20000, 20000)), TavSize(16384, 16384));
    EXPECT_EQ(TLPDFParser::safeSizeForSize(TavSize(1653, 2339)), TavSize(1653, 2339));
}

TEST_F(TLDocumentImporterTest, PagesBeyondTheMemoryBudgetAreLeftOutWithANotice)
{
    // A budget this small has no room for any page, and yet the first page is still imported. A
    // document therefore never comes out empty for lack of memory, and the two layers counted
    // below are the background and page 1.
    TavStorageManager::sharedInstance().setTotalMemoryForTesting(1);
    const QString path = writeFile(QStringLiteral("long.pdf"), pdfWithPages({QPageSize(QPageSize::A6), QPageSize(QPageSize::A6), QPageSize(QPageSize::A6)}));
    const Outcome outcome = import(path);
    ASSERT_TRUE(outcome.document);
    EXPECT_EQ(outcome.document->image()->layers().allLayers().size(), 2);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 107);
    EXPECT_TRUE(outcome.error->recoverySuggestion.contains(QStringLiteral("Only 1 of the 3 pages")));
}

TEST_F(TLDocumentImporterTest, PDFsWithoutUsablePagesGiveNoImage)
{
    EXPECT_FALSE(TLPDFParser::parsePDFFromURL(writeFile(QStringLiteral("garbage.pdf"), "%PDF-1.4 nothing else")));
    EXPECT_FALSE(TLPDFParser::parsePDFFromURL(writeFile(QStringLiteral("empty.pdf"), pdfWithMediaBoxes({}))));
    // A side of 0.1 points is 0.28 pixels at 200 per inch, which leaves nothing to draw. If no
    // page has a usable size, the whole file counts as unreadable.
    EXPECT_FALSE(TLPDFParser::parsePDFFromURL(writeFile(QStringLiteral("flat.pdf"), pdfWithMediaBoxes({"0 0 0.1 0.1"}))));
    // A page of no size is skipped: the next page makes the picture.
    const auto image = TLPDFParser::parsePDFFromURL(writeFile(QStringLiteral("skip.pdf"), pdfWithMediaBoxes({"0 0 0.1 0.1", "0 0 72 36"})));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), TavSize(200, 100));
    ASSERT_EQ(image->layers().allLayers().size(), 2);
    // The layer keeps the number the page has in the file, even though it is the first one used.
    // Its size comes from 72 x 36 points, which are 200 x 100 pixels.
    EXPECT_EQ(image->layers().allLayers().last()->name(), QStringLiteral("Page 2"));
}

// ---- Camera RAW photos ---------------------------------------------------------------------

TEST_F(TLDocumentImporterTest, TheRAWChoiceStaysUntilAskedAgain)
{
    TLRAWFileImporter& importer = TLRAWFileImporter::sharedInstance();
    // Never asked: the denoised rendering.
    TLRAWFilter first(QStringLiteral("/nowhere/a.dng"));
    // The file does not exist, and the returned image is ignored. What counts is that the importer
    // writes its choice into the filter it is given, before or regardless of any decoding.
    importer.imageWithFilter(first);
    EXPECT_EQ(first.fbddNoiseReduction(), TLRAWFilter::kDefaultFBDDNoiseReduction);
    EXPECT_EQ(first.waveletThreshold(), TLRAWFilter::kDefaultWaveletThreshold);

    // The recording host answers "Load Original RAW"; the completion reaches the file again.
    const QString photo = writeFile(QStringLiteral("a.dng"), cfaDNG(64, 48));
    QString reached;
    importer.showRAWAlertWithURLJpgAllowedCompletion(photo, false, [&reached](const QString& path) { reached = path; });
    EXPECT_EQ(host->rawQuestions, QStringList{photo});
    // The expected path is the canonical one, with links resolved, because the path handed to the
    // completion may be spelled differently from the one that was passed in.
    EXPECT_EQ(reached, QFileInfo(photo).canonicalFilePath());
    EXPECT_EQ(importer.importType(), TLRAWFileImporter::kImportTypeOriginal);
    // A later import without the question still loads the original data.
    TLRAWFilter second(photo);
    const QImage original = importer.imageWithFilter(second);
    EXPECT_EQ(second.fbddNoiseReduction(), 0);
    EXPECT_EQ(second.waveletThreshold(), 0);
    EXPECT_EQ(original.size(), QSize(64, 48));
    EXPECT_EQ(original.format(), QImage::Format_RGBX64);
}

TEST_F(TLDocumentImporterTest, RAWPhotosOpenAsPicturesAndUnreadableOnesFail)
{
    // This goes through the whole road of picture files and not through the RAW importer alone. No
    // choice has been made in this test, so the photo is rendered with the denoising defaults.
    const Outcome photo = import(writeFile(QStringLiteral("shot.dng"), cfaDNG(64, 48)));
    ASSERT_TRUE(photo.document) << (photo.error ? photo.error->message.toStdString() : "");
    EXPECT_EQ(photo.document->image()->size(), TavSize(64, 48));
    EXPECT_EQ(photo.document->displayName(), QStringLiteral("shot"));

    // A RAW suffix on a plain text file ends with the same pair of codes as an unsupported
    // picture, 101 over 259.
    const Outcome text = import(writeFile(QStringLiteral("shot.nef"), "not a photo"));
    EXPECT_FALSE(text.document);
    ASSERT_TRUE(text.error);
    EXPECT_EQ(text.error->code, 101);
    EXPECT_EQ(underlying(text.error)->code, 259);
}

}  // namespace
}  // namespace doctest
