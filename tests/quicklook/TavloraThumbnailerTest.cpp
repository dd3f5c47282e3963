// The file manager's thumbnailer: the command run as the file manager runs it, on archives made
// here with minizip and on a document saved zipped by the application.

#include "quicklook/TavloraLookPicture.h"

#include "model/documentmodel/TLDocumentImagePackage.h"
#include "model/documents/TLDocumentPackageSaver.h"
#include "model/documents/TLDocumentWrapper.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "tests/support/ScopedDataHome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>
#include <QtEndian>

#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Both paths come from the build as macros. QStringLiteral needs a string literal, so they have to
// be defined with their quotes.
const QString kCommand = QStringLiteral(TAVLORA_THUMBNAILER);
const QString kSourceDir = QStringLiteral(TAVLORA_SOURCE_DIR);

// One file to put into a test archive. The name is stored as raw bytes and may contain folders,
// which the lookup tests use.
struct Entry {
    QByteArray name;
    QByteArray bytes;
    uint32_t mode = 0;  // a Unix file mode, 0 for none
};

QImage filled(int width, int height, const QColor& color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Left half red, right half blue: shows a scaled picture kept its sides apart.
QImage halves(int width, int height)
{
    QImage image = filled(width, height, Qt::red);
    // The width of the right part is computed as the remainder, so an odd width leaves no gap: at
    // 5 pixels the blue starts at 2 and is 3 wide.
    QPainter(&image).fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A PNG whose header declares the size, followed by a few kilobytes of image data that never
// make up that many pixels.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    // Builds one PNG chunk: a big-endian length, the four-letter type, the data and a checksum.
    // The length counts the data alone, while the checksum covers type and data. Both have to be
    // right, so that a reader objects to the declared size and not to a damaged chunk.
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray bytes(4, '\0');
        qToBigEndian(quint32(data.size()), bytes.data());
        const QByteArray typed = QByteArray(type) + data;
        bytes += typed;
        QByteArray crc(4, '\0');
        qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))), crc.data());
        return bytes + crc;
    };
    // The last three bytes stay 0, which selects the standard compression and filtering and no
    // interlacing.
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8;  // bits per sample
    header[9] = 6;  // RGBA
    // qCompress puts a four-byte length before the zlib stream, which PNG does not have, so mid(4)
    // drops it. The 4096 bytes are far from enough: an RGBA row one pixel wide takes 5 bytes with
    // its filter byte, so 1 x 100,000,000 pixels would need 500,000,000.
    return QByteArray("\x89PNG\r\n\x1a\n") + chunk("IHDR", header) + chunk("IDAT", qCompress(QByteArray(4096, '\0')).mid(4)) + chunk("IEND", {});
}

// Each entry's name, bytes and Unix mode exactly as given, deflated.
void writeArchive(const QString& path, const QList<Entry>& entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    // ASSERT returns from the function it stands in and needs that function to return void, which
    // is why this helper hands nothing back.
    ASSERT_TRUE(zip);
    for (const Entry& entry : entries) {
        zip_fileinfo info {};
        // A Unix mode sits in the upper 16 bits of the external attributes. For a symbolic link,
        // S_IFLNK | 0777 is 0xA1FF, stored as 0xA1FF0000.
        info.external_fa = uLong(entry.mode) << 16;
        // The 3 in the upper byte of the "made by" version marks the entry as made on Unix;
        // without it a reader need not take the attributes as a mode. The last argument, 0, keeps
        // zip64 off, so the sizes stay in the 32-bit header fields that declareSize overwrites.
        zipOpenNewFileInZip4_64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, entry.mode ? 3 << 8 : 0, 0, 0);
        zipWriteInFileInZip(zip, entry.bytes.constData(), unsigned(entry.bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// Makes the archive's only entry declare another size, in its local header and in the central
// directory alike.
void declareSize(const QString& path, quint32 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The uncompressed size is at offset 22 of the local header and at offset 24 of the central
    // directory record. The local header is searched from the front and the central one from the
    // back. The compressed size and the checksum stay as they were, so only the declared length
    // disagrees with the data.
    qToLittleEndian(size, bytes.data() + bytes.indexOf("PK\x03\x04") + 22);
    qToLittleEndian(size, bytes.data() + bytes.lastIndexOf("PK\x01\x02") + 24);
    // readAll left the position at the end. The length of the file has not changed, so writing
    // from the start replaces it completely.
    file.seek(0);
    file.write(bytes);
}

// One entry of an archive, read with minizip.
QByteArray entryBytes(const QString& path, const char* name)
{
    QByteArray bytes;
    unzFile unzip = unzOpen64(QFile::encodeName(path).constData());
    // The 1 makes the name match case-sensitive. If the archive cannot be opened or has no such
    // entry, the result is empty.
    if (unzip && unzLocateFile(unzip, name, 1) == UNZ_OK && unzOpenCurrentFile(unzip) == UNZ_OK) {
        char buffer[65536];
        // Reads until minizip returns 0 at the end of the entry, or a negative number on an error.
        for (int got = 0; (got = unzReadCurrentFile(unzip, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
        unzCloseCurrentFile(unzip);
    }
    if (unzip) unzClose(unzip);
    return bytes;
}

// Compares each channel by itself, alpha included. A tolerance of 0 demands equal 8-bit values,
// and a small one allows for the rounding of a scaler.
bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance && std::abs(a.blue() - b.blue()) <= tolerance &&
           std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// The -1 stays when the command did not start, crashed or ran out of time. It differs from the
// statuses 0, 1 and 2 the tests expect, so such a run cannot pass for an orderly refusal.
struct CommandRun {
    int exitCode = -1;
    QString errors;
};

// Settings for one run. A member left at its default changes nothing: the command then inherits
// the limits, environment and working folder of the test.
struct RunOptions {
    // The most address space the command may take.
    qulonglong addressSpaceLimit = 0;
    std::optional<QProcessEnvironment> environment;
    QString workingDirectory;
};

CommandRun runCommand(const QString& program, const QStringList& arguments, const RunOptions& options = {})
{
    QProcess process;
    if (options.addressSpaceLimit) {
        const rlim_t limit = options.addressSpaceLimit;
        // The modifier runs in the child process before the program is started, so the limit binds
        // the command and not the test itself.
        process.setChildProcessModifier([limit] {
            // Sets the soft and the hard limit alike, so an unprivileged command cannot raise its
            // own limit again.
            const rlimit space{limit, limit};
            setrlimit(RLIMIT_AS, &space);
        });
    }
    if (options.environment) process.setProcessEnvironment(*options.environment);
    if (!options.workingDirectory.isEmpty()) process.setWorkingDirectory(options.workingDirectory);
    process.start(program, arguments);
    // Waits at most 60 seconds. A program that cannot be started also ends up here, and returns
    // the default result with -1 and no error text.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// Gives each test its own temporary folder and short ways to make an archive in it and to run the
// command on it. GoogleTest builds a new fixture for each test, so files do not carry over from
// one to the next.
class ThumbnailerTest : public ::testing::Test {
protected:
    // Only composes the name; the file need not exist.
    QString path(const QString& name) const { return m_folder.filePath(name); }
    CommandRun thumbnailer(const QStringList& arguments, const RunOptions& options = {}) const { return runCommand(kCommand, arguments, options); }
    // A document whose only entry is the thumbnail at the given path in the archive.
    QString archiveWith(const QString& name, const QList<Entry>& entries) const
    {
        writeArchive(path(name), entries);
        return path(name);
    }

    // Deleted with its contents when the fixture is destroyed.
    QTemporaryDir m_folder;
};

TEST_F(ThumbnailerTest, CommandWritesTheThumbnailAtTheAskedSize)
{
    const QString archive = archiveWith(QStringLiteral("Pic.tavlora.zip"), {{"QuickLook/Thumbnail.png", encoded(halves(1024, 768), "png")}});
    // A 4:3 picture of 1024 x 768 fits into 256 as 256 x 192 and into 128 as 128 x 96. The last
    // case gives the input as a file URL, since the registration passes one (%u), and must give
    // the same picture as the path.
    const struct {
        const char* size;
        QString input;
        QSize written;
    } cases[] = {
        {"256", archive, {256, 192}},
        {"128", archive, {128, 96}},
        {"256", QUrl::fromLocalFile(archive).toString(), {256, 192}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString() + " at " + c.size);
        const QString output = path(QStringLiteral("out.png"));
        // Without this, a picture left by the case before could pass for the output of a run that
        // wrote nothing.
        QFile::remove(output);
        const CommandRun run = thumbnailer({QStringLiteral("-s"), QLatin1String(c.size), c.input, output});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QImage written(output, "png");
        ASSERT_EQ(written.size(), c.written);
        // Probes the middle of each half, at a quarter and three quarters of the width, clear of
        // the seam where scaling mixes red and blue. At 256 x 192 that is x = 64 and x = 192, both
        // at y = 96.
        EXPECT_TRUE(near(written.pixelColor(c.written.width() / 4, c.written.height() / 2), Qt::red, 2));
        EXPECT_TRUE(near(written.pixelColor(c.written.width() * 3 / 4, c.written.height() / 2), Qt::blue, 2));
    }
}

TEST_F(ThumbnailerTest, UsageErrorsPrintTheUsageAndWriteNothing)
{
    // The archive is a good one, so only the arguments can be the reason for a failure.
    const QString archive = archiveWith(QStringLiteral("Pic.tavlora.zip"), {{"QuickLook/Thumbnail.png", encoded(filled(64, 64, Qt::red), "png")}});
    const QString output = path(QStringLiteral("out.png"));
    // In order: an unknown option, no output path, a size option that swallows the archive's path
    // as its value, no size at all, a size that is not a number, and a size of 0.
    const QStringList cases[] = {
        {QStringLiteral("-x"), QStringLiteral("-s"), QStringLiteral("256"), archive, output},
        {QStringLiteral("-s"), QStringLiteral("256"), archive},
        {QStringLiteral("-s"), archive, output},
        {archive, output},
        {QStringLiteral("-s"), QStringLiteral("none"), archive, output},
        {QStringLiteral("-s"), QStringLiteral("0"), archive, output},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const CommandRun run = thumbnailer(arguments);
        // Status 1 stands for wrong arguments, while an archive that yields no picture ends with
        // 2.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(QLatin1String("Usage:"))) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(output));
    }
}

TEST_F(ThumbnailerTest, SizeRuleCoversTheMinimumFitsTheMaximumAndIsClampedInWholePixels)
{
    // The minimum is 10 on each side. A 5 x 3 picture grows by 10/3 until its short side reaches
    // it, giving 16.67 x 10, written as 17 x 10 whatever the maximum. A 2048 x 1024 picture
    // shrinks by a quarter-factor of 0.25 to 512 x 256, and 300 x 200 lies between the limits and
    // keeps its size.
    const struct {
        std::optional<QSize> picture;
        int maximum;
        QSizeF drawn;
        QSize written;
    } cases[] = {
        {QSize(5, 3), 128, {50.0 / 3.0, 10}, {17, 10}},
        {QSize(5, 3), 256, {50.0 / 3.0, 10}, {17, 10}},
        {QSize(2048, 1024), 512, {512, 256}, {512, 256}},
        {QSize(1024, 2048), 512, {256, 512}, {256, 512}},
        {QSize(300, 200), 512, {300, 200}, {300, 200}},
        // Growing a thin picture to the minimum would overrun the maximum on the long side.
        {QSize(1, 12000), 256, {10, 120000}, {10, 256}},
        {std::nullopt, 256, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture ? c.picture->width() : 0);
        // An absent picture gives an empty size here, which the whole-pixel step below still turns
        // into 1 x 1, so there is at least one pixel to write.
        const QSizeF drawn = GetSizeForImage(c.picture, c.maximum, c.maximum, 10, 10);
        EXPECT_NEAR(drawn.width(), c.drawn.width(), 1e-9);
        EXPECT_NEAR(drawn.height(), c.drawn.height(), 1e-9);
        // Rounding and clamping happen only in this second step: the drawn size of the thin
        // picture stays at 10 x 120000, while the written one is cut to 10 x 256.
        EXPECT_EQ(wholePixelSizeWithin(drawn, QSize(c.maximum, c.maximum)), c.written);
    }
}

TEST_F(ThumbnailerTest, CommandWritesThePicturesAtTheSizeRule)
{
    // The sizes repeat cases of the rule test above, here through the whole command, so that
    // reading, drawing and writing are shown to follow the same rule.
    const struct {
        QSize picture;
        const char* size;
        QSize written;
    } cases[] = {
        {{5, 3}, "128", {17, 10}},
        {{5, 3}, "256", {17, 10}},
        {{2048, 1024}, "512", {512, 256}},
        {{300, 200}, "512", {300, 200}},
        {{1, 12000}, "256", {10, 256}},
    };
    const QString output = path(QStringLiteral("out.png"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QString archive = archiveWith(QStringLiteral("Pic.tavlora.zip"), {{"QuickLook/Thumbnail.png", encoded(filled(c.picture.width(), c.picture.height(), Qt::green), "png")}});
        QFile::remove(output);
        const CommandRun run = thumbnailer({QStringLiteral("-s"), QLatin1String(c.size), archive, output});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(QImage(output, "png").size(), c.written);
        QFile::remove(archive);
    }
}

// Entries are found by substring in the archive's order; the preview falls back from PNG to
// TIFF; an archive without the picture gives no output and leaves an existing file alone.
TEST_F(ThumbnailerTest, PicturesAreFoundWhereTheArchiveHoldsThem)
{
    const QByteArray red = encoded(filled(40, 30, Qt::red), "png");
    const QByteArray blue = encoded(filled(40, 30, Qt::blue), "png");
    const QByteArray layer = QByteArray(100, 'x');
    // Each case lists the entries in archive order, which matters for "first listed wins": the
    // name under x/ contains the wanted path as well and comes first, so blue is drawn. An empty
    // drawn colour means the command has to refuse.
    const struct {
        const char* name;
        QList<Entry> entries;
        bool preview;
        std::optional<QColor> drawn;
    } cases[] = {
        {"root", {{"Data/data.json", "{}"}, {"QuickLook/Thumbnail.png", red}}, false, QColor(Qt::red)},
        {"nested", {{"Picture.tavlora/Layers/A.bmp", layer}, {"Picture.tavlora/QuickLook/Thumbnail.png", red}}, false, QColor(Qt::red)},
        {"first listed wins", {{"x/QuickLook/Thumbnail.png", blue}, {"QuickLook/Thumbnail.png", red}}, false, QColor(Qt::blue)},
        {"preview png", {{"QuickLook/Thumbnail.png", red}, {"QuickLook/Preview.png", blue}}, true, QColor(Qt::blue)},
        {"preview tiff", {{"QuickLook/Thumbnail.png", red}, {"QuickLook/Preview.tiff", encoded(filled(40, 30, Qt::green), "tiff")}}, true, QColor(Qt::green)},
        {"no thumbnail", {{"QuickLook/Preview.png", blue}}, false, std::nullopt},
        {"no preview", {{"QuickLook/Thumbnail.png", red}}, true, std::nullopt},
    };
    const QString output = path(QStringLiteral("out.png"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = archiveWith(QStringLiteral("Pic.tavlora.zip"), c.entries);
        // Puts known bytes where the output goes, so that a refusal can be shown to leave them
        // alone and a success to replace them.
        QFile previous(output);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly | QIODevice::Truncate));
        previous.write("previous");
        previous.close();
        // The preview is asked for without a size.
        const QStringList mode = c.preview ? QStringList{QStringLiteral("--preview")} : QStringList{QStringLiteral("-s"), QStringLiteral("256")};
        const CommandRun run = thumbnailer(mode + QStringList{archive, output});
        if (c.drawn) {
            ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
            const QImage written(output, "png");
            // 40 x 30 lies between the minimum and the maximum, so the picture is not scaled. That
            // is why the colour check below allows no tolerance.
            EXPECT_EQ(written.size(), QSize(40, 30));
            EXPECT_TRUE(near(written.pixelColor(20, 15), *c.drawn, 0));
        } else {
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_FALSE(run.errors.isEmpty());
            // The file object is reused, closed after the writing above; opening it again reads
            // what is on disk after the run.
            ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
            EXPECT_EQ(previous.readAll(), QByteArray("previous"));
            previous.close();
        }
        QFile::remove(archive);
    }
}

// Archives from anywhere: each is refused with exit status 2 and no output, and the command
// stays within a 512-MiB address space while refusing it; a good archive passes under the same
// limit.
TEST_F(ThumbnailerTest, BadArchivesAreRefusedWithinTheMemoryLimit)
{
    const QByteArray good = encoded(halves(1024, 768), "png");
    // Returns a function that writes the archive later, right before its run, since the cases
    // share one file name. The entries are captured by value because the parameter is gone by the
    // time the function is called.
    const auto archive = [&](const QList<Entry>& entries) { return [=, this] { return archiveWith(QStringLiteral("Bad.tavlora.zip"), entries); }; };
    // The good picture under the same limit shows that 512 MiB is enough to run at all. The
    // oversized headers ask for far more: 20,000 x 20,000 pixels at 4 bytes each are 1.6 billion
    // bytes, and 30,000 x 30,000 are 3.6 billion.
    const struct {
        const char* name;
        std::function<QString()> make;
        bool preview;
        int exitCode;
    } cases[] = {
        {"good", archive({{"QuickLook/Thumbnail.png", good}}), false, 0},
        {"not a zip",
         [&] {
             // A good PNG under the document's name: the contents decide, not the name.
             QFile file(path(QStringLiteral("Bad.tavlora.zip")));
             file.open(QIODevice::WriteOnly);
             file.write(good);
             return file.fileName();
         },
         false, 2},
        {"truncated",
         [&] {
             const QString made = archiveWith(QStringLiteral("Bad.tavlora.zip"), {{"QuickLook/Thumbnail.png", good}});
             // A zip keeps its central directory at the end, so cutting off the second half
             // removes the list of entries.
             QFile::resize(made, QFileInfo(made).size() / 2);
             return made;
         },
         false, 2},
        {"larger than the cap",
         [&] {
             // A picture that would decode, padded beyond the cap: only the cap refuses it.
             return archiveWith(QStringLiteral("Bad.tavlora.zip"), {{"QuickLook/Thumbnail.png", good + QByteArray(65 << 20, '\0')}});
         },
         false, 2},
        {"inflates beyond its declared size",
         [&] {
             // Only the declared bytes are inflated, and they fail the checksum of the whole.
             const QString made = archiveWith(QStringLiteral("Bad.tavlora.zip"), {{"QuickLook/Thumbnail.png", good + QByteArray(1 << 20, '\0')}});
             // Declares the length of the picture alone, although 1 MiB of zeros follows it in the
             // compressed data. The declared part would be a complete picture, so the checksum is
             // what gives the mismatch away.
             declareSize(made, quint32(good.size()));
             return made;
         },
         false, 2},
        // Entries that hold a good picture but declare another kind of file.
        {"symbolic link", archive({{"QuickLook/Thumbnail.png", good, S_IFLNK | 0777}}), false, 2},
        {"folder", archive({{"QuickLook/Thumbnail.png", good, S_IFDIR | 0755}}), false, 2},
        {"header of 1 x 100,000,000 pixels", archive({{"QuickLook/Thumbnail.png", pngDeclaring(1, 100000000)}}), false, 2},
        {"header of 20,000 x 20,000 pixels", archive({{"QuickLook/Thumbnail.png", pngDeclaring(20000, 20000)}}), false, 2},
        {"preview of 30,000 x 30,000 pixels", archive({{"QuickLook/Preview.png", pngDeclaring(30000, 30000)}}), true, 2},
        {"not a picture", archive({{"QuickLook/Thumbnail.png", QByteArray(5000, 'x')}}), false, 2},
    };
    const QString output = path(QStringLiteral("out.png"));
    RunOptions limited;
    // 512 << 20 is 536,870,912 bytes.
    limited.addressSpaceLimit = 512ull << 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString made = c.make();
        const QStringList mode = c.preview ? QStringList{QStringLiteral("--preview")} : QStringList{QStringLiteral("-s"), QStringLiteral("256")};
        const CommandRun run = thumbnailer(mode + QStringList{made, output}, limited);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
        // Ties the output to the status: a file for 0 and no file at all for 2.
        EXPECT_EQ(QFile::exists(output), c.exitCode == 0);
        if (c.exitCode != 0) {
            // The image library may warn first; the command's own reason comes last.
            EXPECT_TRUE(run.errors.trimmed().section(QLatin1Char('\n'), -1).startsWith(QLatin1String("tavlora-thumbnailer: "))) << run.errors.toStdString();
        }
        // The check above needs each case to start without an output file.
        QFile::remove(output);
        QFile::remove(made);
    }
}

// A preview too large for the image reader's allocation limit is decoded scaled to the most
// pixels a preview is written with, within the same address-space limit as above.
TEST_F(ThumbnailerTest, LargePreviewIsDecodedScaled)
{
    // 8192 x 4096 is 2^25 pixels, or 128 MiB at 4 bytes each, and twice the 2^24 pixels a preview
    // may have.
    const QString archive = archiveWith(QStringLiteral("Pic.tavlora.zip"), {{"QuickLook/Preview.png", encoded(halves(8192, 4096), "png")}});
    const QString output = path(QStringLiteral("out.png"));
    RunOptions limited;
    limited.addressSpaceLimit = 512ull << 20;
    const CommandRun run = thumbnailer({QStringLiteral("--preview"), archive, output}, limited);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage written(output, "png");
    // 8192 x 4096 scaled by the square root of 2^24 / 2^25.
    ASSERT_EQ(written.size(), QSize(5793, 2896));
    // Both probes are 1000 pixels in from their side and at half the height, well away from the
    // seam near x = 2896.
    EXPECT_TRUE(near(written.pixelColor(1000, 1448), Qt::red, 2));
    EXPECT_TRUE(near(written.pixelColor(4793, 1448), Qt::blue, 2));
}

TEST_F(ThumbnailerTest, RegistrationNamesTheCommandAndTheZippedDocumentType)
{
    // Reads the registration from the source folder and parses it with a few lines here: groups in
    // brackets, then key=value pairs.
    QFile registration(kSourceDir + QStringLiteral("/quicklook/tavlora.thumbnailer"));
    ASSERT_TRUE(registration.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QMap<QString, QString>> groups;
    QString group;
    for (const QByteArray& raw : registration.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            // The lookup creates the group even if no key follows, so an unexpected empty group
            // would show up in the comparison of the keys.
            groups[group];
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Besides a missing equals sign (-1), this rejects a line with no key before it (0).
        ASSERT_GT(equals, 0) << line.toStdString();
        // Splits at the first equals sign only, so a value may contain others.
        groups[group][line.left(equals)] = line.mid(equals + 1);
    }
    ASSERT_EQ(groups.keys(), QStringList{QStringLiteral("Thumbnailer Entry")});
    const QMap<QString, QString>& entry = groups.first();
    // QMap returns its keys sorted, so the expected list is alphabetical and the order of lines in
    // the file does not matter. An additional key fails the check.
    EXPECT_EQ(entry.keys(), (QStringList{QStringLiteral("Exec"), QStringLiteral("MimeType"), QStringLiteral("TryExec")}));
    EXPECT_EQ(entry[QStringLiteral("TryExec")], QStringLiteral("tavlora-thumbnailer"));
    // The size option matches what the other tests pass to the command; %u hands it the input as a
    // URL and %o the output path.
    EXPECT_EQ(entry[QStringLiteral("Exec")], QStringLiteral("tavlora-thumbnailer -s %s %u %o"));
    // The list may end with a semicolon; skipping empty parts keeps that from counting as another
    // type.
    EXPECT_EQ(entry[QStringLiteral("MimeType")].split(QLatin1Char(';'), Qt::SkipEmptyParts), QStringList{QStringLiteral("application/x-tavlora-zip")});

    // The type declaration, installed in a data folder of the user's.
    ScopedDataHome data;
    // QFile::copy does not create folders, so the path has to exist before the copy.
    ASSERT_TRUE(QDir().mkpath(data.filePath(QStringLiteral("mime/packages"))));
    ASSERT_TRUE(QFile::copy(kSourceDir + QStringLiteral("/resources/mime/tavlora-presets.xml"), data.filePath(QStringLiteral("mime/packages/tavlora.xml"))));
    const QMimeDatabase mimes;
    // MatchExtension goes by the name alone, so neither of the two files has to exist.
    const QMimeType zipped = mimes.mimeTypeForFile(path(QStringLiteral("x.tavlora.zip")), QMimeDatabase::MatchExtension);
    EXPECT_EQ(zipped.name(), QStringLiteral("application/x-tavlora-zip"));
    EXPECT_TRUE(zipped.inherits(QStringLiteral("application/zip")));
    // The declaration must claim only the longer ending; an ordinary zip file has to keep its own
    // type, or the command would be run on it as well.
    EXPECT_EQ(mimes.mimeTypeForFile(path(QStringLiteral("x.zip")), QMimeDatabase::MatchExtension).name(), QStringLiteral("application/zip"));
}

// The file manager may run the command with no display, no writable temporary or home folder,
// from a folder it cannot write, or inside a sandbox.
TEST_F(ThumbnailerTest, CommandNeedsNoDisplayNorWritableFoldersButTheOutput)
{
    const QString archive = archiveWith(QStringLiteral("Pic.tavlora.zip"), {{"QuickLook/Thumbnail.png", encoded(halves(1024, 768), "png")}});
    const QString output = path(QStringLiteral("out.png"));
    // Starts from the test's own environment and changes only what the case is about, so the rest,
    // such as library paths, stays as it is for the other runs.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Nothing can be made under /proc, not even by the superuser.
    environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/proc/no-such-folder"));
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/proc/no-such-folder"));
    RunOptions unwritable;
    unwritable.environment = environment;
    // Relative file names would resolve to a place where nothing can be created. The archive and
    // the output are given with full paths, and the output's folder is the one place left to write
    // to.
    unwritable.workingDirectory = QStringLiteral("/proc");
    const CommandRun run = thumbnailer({QStringLiteral("-s"), QStringLiteral("256"), archive, output}, unwritable);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(QImage(output, "png").size(), QSize(256, 192));
}

TEST_F(ThumbnailerTest, CommandRunsInsideASandbox)
{
    const QString bubblewrap = QStandardPaths::findExecutable(QStringLiteral("bwrap"));
    // The sandbox tool is optional on a build machine, so its absence skips the test and does not
    // fail it.
    if (bubblewrap.isEmpty()) GTEST_SKIP() << "bubblewrap is not installed";
    const QString archive = archiveWith(QStringLiteral("Pic.tavlora.zip"), {{"QuickLook/Thumbnail.png", encoded(halves(1024, 768), "png")}});
    // The output gets a folder of its own because that whole folder is made writable in the
    // sandbox, while the archive is shown there as a single read-only file.
    QTemporaryDir outputFolder;
    ASSERT_TRUE(outputFolder.isValid());
    const QString output = outputFolder.filePath(QStringLiteral("out.png"));
    // The mounts are made in the order given. The empty /tmp has to come before the archive and
    // the output folder, which usually lie under /tmp and would be hidden by it otherwise. Each
    // path is bound to the same place inside, so the command line after the options works
    // unchanged. --unshare-all also takes away the network.
    const QStringList arguments{
        QStringLiteral("--ro-bind"), QStringLiteral("/usr"), QStringLiteral("/usr"),
        QStringLiteral("--symlink"), QStringLiteral("usr/lib"), QStringLiteral("/lib"),
        QStringLiteral("--symlink"), QStringLiteral("usr/lib64"), QStringLiteral("/lib64"),
        QStringLiteral("--symlink"), QStringLiteral("usr/bin"), QStringLiteral("/bin"),
        QStringLiteral("--proc"), QStringLiteral("/proc"),
        QStringLiteral("--dev"), QStringLiteral("/dev"),
        QStringLiteral("--tmpfs"), QStringLiteral("/tmp"),
        QStringLiteral("--ro-bind"), kCommand, kCommand,
        QStringLiteral("--ro-bind"), archive, archive,
        QStringLiteral("--bind"), outputFolder.path(), outputFolder.path(),
        QStringLiteral("--unshare-all"), QStringLiteral("--die-with-parent"),
        kCommand, QStringLiteral("-s"), QStringLiteral("256"), archive, output,
    };
    // Called directly, since the program started here is the sandbox tool and the thumbnailer is
    // among its arguments. The tool passes on the exit status of the command it ran.
    const CommandRun run = runCommand(bubblewrap, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(QImage(output, "png").size(), QSize(256, 192));
}

// A document saved zipped by the application gets its own thumbnail picture, scaled down.
TEST_F(ThumbnailerTest, SavedDocumentShowsItsOwnThumbnail)
{
    const auto image = TavImage3::createWithSize({600, 400});
    const auto root = image->rootLayers();
    // Adds a layer filled with one colour after those already attached, so the calls below set the
    // order of the layers.
    const auto addRaster = [&](const TavRect& rect, const TavColor& color) {
        auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, rect, color, 5);
        root->attachMergerAtIndex(layer, root->numberOfMergers());
    };
    // One layer fills the whole 600 x 400 image and two more cover one quarter each, on opposite
    // corners, one of them half transparent. A picture that was flipped or lost a layer would
    // differ in at least one quarter.
    addRaster(TavRect(0, 0, 600, 400), TavColor(1, 0, 0, 1));
    addRaster(TavRect(300, 0, 300, 200), TavColor(0, 0, 1, 0.5));
    addRaster(TavRect(0, 200, 300, 200), TavColor(0.2, 0.8, 0.4, 1));
    const QString archive = path(QStringLiteral("Pic.tavlora.zip"));
    TLDocumentImagePackage package(image);
    // The returned value tests as true when there is an error to report, so false means the
    // archive was written.
    ASSERT_FALSE(TLDocumentPackageSaver(TLDocumentWrapper::create()).writeZippedToURL(package, archive, QUuid::createUuid().toString(QUuid::WithoutBraces)));
    // Takes the picture out of the archive without the command, to have something independent to
    // compare its output with.
    const QImage own = QImage::fromData(entryBytes(archive, "QuickLook/Thumbnail.png"), "png");
    ASSERT_FALSE(own.isNull());

    const QString output = path(QStringLiteral("out.png"));
    const CommandRun run = thumbnailer({QStringLiteral("-s"), QStringLiteral("256"), archive, output});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage written(output, "png");
    // The image is 3:2, so a width of 256 gives a height of 170.67, written as 171.
    ASSERT_EQ(written.size(), QSize(256, 171));
    // The aspect ratio is ignored because 171 is already rounded; keeping it could give a slightly
    // different size, and the pixels would no longer correspond.
    const QImage expected = own.scaled(written.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // One probe in the middle of each quarter, away from the edges where scalers differ.
    for (const QPointF& at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
        // Turns the fractions into whole pixels: 0.75 of 256 x 171 is x = 192 and y = 128, cut
        // down from 128.25.
        const QPoint pixel(int(at.x() * written.width()), int(at.y() * written.height()));
        EXPECT_TRUE(near(written.pixelColor(pixel), expected.pixelColor(pixel), 2))
            << pixel.x() << "," << pixel.y() << " " << written.pixelColor(pixel).name(QColor::HexArgb).toStdString() << " vs "
            << expected.pixelColor(pixel).name(QColor::HexArgb).toStdString();
    }
}

}  // namespace
