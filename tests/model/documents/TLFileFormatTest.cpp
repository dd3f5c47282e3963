/*
 * Checks how document kinds are recognized, from names alone and from items on disk. The
 * TLFileFormat tests pass made-up paths, type numbers and type identifiers to its static functions
 * and compare the answers with tables. Camera RAW is handled apart, because its answers depend on
 * the MIME database installed on the machine. The last test creates real folders and files, since
 * TLTypeIdentifiers also looks at whether an item exists, is a folder or starts like a ZIP file.
 * The tests share no state and can run in any order.
 */
#include "model/documents/TLFileFormat.h"
#include "model/documents/TLTypeIdentifiers.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QUrl file(const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); }

TEST(TLFileFormat, FileKindsByExtension)
{
    struct Case { const char* path; bool native, zipped, image, supported; };
    // Only the last path component counts: "tavlora" in a parent folder does not make a plain .zip
    // a zipped document, and ".tavlora.zip" has no name before its extensions. A trailing slash
    // does not hide a package. Zipped documents are recognized but not "supported", and psd and
    // pdf are supported without being image files.
    const Case cases[] = {
        {"/d/A.TAVLORA", true, false, false, true},
        {"/d/x.tavlora.zip", false, true, false, false},
        {"/d/Work.tavlora/a.zip", false, false, false, false},
        {"/d/tavlora-work/picture.zip", false, false, false, false},
        {"/d/X.TAVLORA.ZIP", false, true, false, false},
        {"/d/.tavlora.zip", false, false, false, false},
        {"/d/Work.tavlora/", true, false, false, true},
        {"/d/plain.zip", false, false, false, false},
        {"/d/p.JPE", false, false, true, true},
        {"/d/p.TIF", false, false, true, true},
        {"/d/p.heif", false, false, true, true},
        {"/d/p.ico", false, false, true, true},
        {"/d/p.jp2", false, false, true, true},
        {"/d/shot.CR2", false, false, true, true},
        {"/d/p.psd", false, false, false, true},
        {"/d/p.pdf", false, false, false, true},
        {"/d/noext", false, false, false, false},
        {"/d/notes.txt", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TLFileFormat::isFileNative(file(c.path)), c.native) << c.path;
        EXPECT_EQ(TLFileFormat::isTavloraZIPFile(file(c.path)), c.zipped) << c.path;
        EXPECT_EQ(TLFileFormat::isImageFile(file(c.path)), c.image) << c.path;
        EXPECT_EQ(TLFileFormat::isFileSupported(file(c.path)), c.supported) << c.path;
    }
    // An empty URL has no extension to look up and is simply not RAW.
    EXPECT_FALSE(TLFileFormat::isRAWFile(QUrl()));
    EXPECT_TRUE(TLFileFormat::isJPEGFileExtension(QStringLiteral("JPEG")));
    EXPECT_TRUE(TLFileFormat::isTIFFFileExtension(QStringLiteral("Tif")));
    EXPECT_FALSE(TLFileFormat::isTIFFFileExtension(QStringLiteral("png")));
}

TEST(TLFileFormat, NumberedTypesAndLists)
{
    const char* types[] = {"tavlora", "png", "jpg", "tiff", "psd", "pdf", "heic"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(TLFileFormat::extensionForType(k), QString::fromLatin1(types[k]));
    // Numbers just outside the range on both sides give a null string, not merely an empty one.
    EXPECT_TRUE(TLFileFormat::extensionForType(7).isNull());
    EXPECT_TRUE(TLFileFormat::extensionForType(-1).isNull());
    // The export formats have a numbering of their own: 2 is "pdf" here but "jpg" above, so the
    // numbers of the two functions must not be mixed.
    const char* exports[] = {"jpg", "png", "pdf", "gif"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(TLFileFormat::extensionForExportLayersFormatType(k), QString::fromLatin1(exports[k]));
    EXPECT_TRUE(TLFileFormat::extensionForExportLayersFormatType(4).isNull());

    const QStringList supported = TLFileFormat::supportedUTIs();
    // Compared in order, so adding or moving a type in the list means changing this too.
    EXPECT_EQ(supported,
              (QStringList{"com.quorvane.tavlora", "com.quorvane.tavlora.zip", "com.adobe.photoshop-image", "com.adobe.psd",
                           "public.png", "public.jpeg", "public.tiff", "com.compuserve.gif", "com.microsoft.bmp",
                           "com.microsoft.ico", "public.camera-raw-image", "com.adobe.pdf", "public.heic"}));
    // The same list without its first two entries, the document and its zipped form. Another
    // document type at the front would shift this.
    EXPECT_EQ(TLFileFormat::supportedImageUTIs(), supported.mid(2));
    // Differs from what isImageFile accepts: psd is listed here but is no image file there, and
    // ico is the reverse.
    EXPECT_EQ(TLFileFormat::supportedImageExtensions(),
              (QStringList{"png", "gif", "dng", "psd", "jpg", "jpeg", "jpe", "jp2", "tif", "tiff", "heic", "heif"}));
    EXPECT_EQ(TLFileFormat::supportedPreviewFileExtensions(), (QStringList{"png", "tiff"}));
    EXPECT_EQ(TLFileFormat::supportedThumbnailFileExtensions(), QStringList{"png"});

    EXPECT_TRUE(TLFileFormat::isUTINative(QStringLiteral("com.quorvane.tavlora.zip")));
    // Type identifiers are compared with case, unlike file extensions.
    EXPECT_FALSE(TLFileFormat::isUTINative(QStringLiteral("com.quorvane.tavlora.ZIP")));
    EXPECT_TRUE(TLFileFormat::isUTISupported(QStringLiteral("public.heic")));
    EXPECT_FALSE(TLFileFormat::isUTISupported(QStringLiteral("public.font")));
    EXPECT_TRUE(TLFileFormat::isFilePackage(TLFileFormat::defaultUTI()));
    // Both types are native, but only the unzipped one is a package, that is, a folder shown as
    // one document.
    EXPECT_FALSE(TLFileFormat::isFilePackage(TLFileFormatTavloraFileZipUTI));
    EXPECT_EQ(TLFileFormat::extensionForUTType(TLFileFormatTavloraFileUTI), QStringLiteral("tavlora"));
    EXPECT_EQ(TLFileFormat::extensionForUTType(QStringLiteral("public.png")), QStringLiteral("png"));
    EXPECT_TRUE(TLFileFormat::extensionForUTType(QStringLiteral("public.data")).isEmpty());
}

// Camera RAW kinds come from the shared MIME database. These are the types Debian 12's
// shared-mime-info gives the extensions, and whether each counts as RAW.
TEST(TLFileFormat, CameraRawKindsOfTheMimeDatabase)
{
    struct Case { const char* extension; const char* mimeType; bool raw; };
    const Case cases[] = {
        {"dng", "image/x-adobe-dng", true},   {"cr2", "image/x-canon-cr2", true},   {"cr3", "image/x-canon-cr3", true},
        {"crw", "image/x-canon-crw", true},   {"nef", "image/x-nikon-nef", true},   {"nrw", "image/x-nikon-nrw", true},
        {"arw", "image/x-sony-arw", true},    {"orf", "image/x-olympus-orf", true}, {"raf", "image/x-fuji-raf", true},
        {"rw2", "image/x-panasonic-rw2", true}, {"pef", "image/x-pentax-pef", true}, {"x3f", "image/x-sigma-x3f", true},
        {"mrw", "image/x-minolta-mrw", true}, {"kdc", "image/x-kodak-kdc", true},
        {"png", "image/png", false},          {"tif", "image/tiff", false},         {"psd", "image/vnd.adobe.photoshop", false},
    };
    const QMimeDatabase database;
    for (const Case& c : cases) {
        const QString extension = QString::fromLatin1(c.extension);
        // Checks the database before the code that relies on it, so a failure here points to
        // different MIME data rather than to isRAWFile. MatchExtension goes by the name, so no
        // file is needed.
        EXPECT_EQ(database.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension).name(),
                  QString::fromLatin1(c.mimeType))
            << c.extension;
        // The upper-case extension also checks that case makes no difference to the lookup.
        EXPECT_EQ(TLFileFormat::isRAWFile(QUrl::fromLocalFile(QStringLiteral("/d/x.") + extension.toUpper())), c.raw)
            << c.extension;
    }
}

TEST(TLTypeIdentifiers, TypesOfItemsOnDisk)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        // A fatal assertion in a lambda leaves only the lambda, so after a failed open the test
        // goes on and fails again at the affected case.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    ASSERT_TRUE(dir.mkdir(QStringLiteral("Picture.tavlora")));
    // A folder gets a type only as a package; an image extension gives it none.
    ASSERT_TRUE(dir.mkdir(QStringLiteral("Folder.png")));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("tavlora-inbox")));
    // With a document extension on a plain file the content decides: this one starts with the ZIP
    // signature and counts as zipped, while the next does not and gets no type.
    write("Zipped.tavlora", QByteArray("PK\x03\x04rest", 8));
    write("Broken.tavlora", QByteArray("not a zip"));
    write("Picture.tavlora.zip", QByteArray("PK\x03\x04", 4));
    // Starts like a ZIP file too, but only its parent folder mentions "tavlora", so it gets no
    // type.
    write("tavlora-inbox/other.zip", QByteArray("PK\x03\x04", 4));
    // Empty files are enough from here on, because these types follow from the extension.
    write("p.JPG", QByteArray());
    write("scan.tif", QByteArray());
    write("shot.nef", QByteArray());
    write("doc.pdf", QByteArray());
    write("art.psd", QByteArray());
    write("noext", QByteArray());

    struct Case { const char* name; QString type; };
    // A null string stands for no type. "missing.png" was never created and has none, although its
    // extension alone would name one.
    const Case cases[] = {
        {"Picture.tavlora", TLFileFormatTavloraFileUTI}, {"Folder.png", QString()},
        {"Zipped.tavlora", TLFileFormatTavloraFileZipUTI}, {"Broken.tavlora", QString()},
        {"Picture.tavlora.zip", TLFileFormatTavloraFileZipUTI}, {"tavlora-inbox/other.zip", QString()},
        {"p.JPG", TLTypeIdentifiers::kJPEG}, {"scan.tif", TLTypeIdentifiers::kTIFF},
        {"shot.nef", TLTypeIdentifiers::kCameraRawImage}, {"doc.pdf", TLTypeIdentifiers::kPDF},
        {"art.psd", TLFileFormatAdobeFilePSDUTI}, {"noext", QString()}, {"missing.png", QString()},
    };
    for (const Case& c : cases) {
        const QUrl url = QUrl::fromLocalFile(dir.filePath(QString::fromUtf8(c.name)));
        // Converted to std::string so that a failure prints readable text; null and empty strings
        // become equal by this.
        EXPECT_EQ(TLTypeIdentifiers::typeIdentifierForURL(url).toStdString(), c.type.toStdString()) << c.name;
    }
}

}  // namespace
