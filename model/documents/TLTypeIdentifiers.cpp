/*
 * Works out what kind of document or image an item is from whether it is a file or a folder, its
 * name and, for one extension, its first bytes. The native package and zip are settled first;
 * other files go by extension to the RAW test and then to the table, which the reverse lookup from
 * type to extension also reads. An empty string stands for an unknown type throughout.
 */
#include "model/documents/TLTypeIdentifiers.h"

#include "model/documents/TLFileFormat.h"
#include "util/TavStringAdditions.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <array>

namespace {

struct TypeRow {
    const QString& identifier;
    const char* mimeType;
    const char* preferredExtension;
};

// Each known type once: the MIME type it is recognised by and its preferred extension. The
// native types are recognised by the rules above, not by MIME type.
const std::array<TypeRow, 12>& typeTable()
{
    static const std::array<TypeRow, 12> rows{{
        {TLFileFormatTavloraFileUTI, "", "tavlora"},
        {TLFileFormatTavloraFileZipUTI, "", "zip"},
        {TLTypeIdentifiers::kPNG, "image/png", "png"},
        {TLTypeIdentifiers::kJPEG, "image/jpeg", "jpeg"},
        {TLTypeIdentifiers::kTIFF, "image/tiff", "tiff"},
        {TLTypeIdentifiers::kGIF, "image/gif", "gif"},
        {TLTypeIdentifiers::kBMP, "image/bmp", "bmp"},
        {TLTypeIdentifiers::kICO, "image/vnd.microsoft.icon", "ico"},
        {TLTypeIdentifiers::kCameraRawImage, "image/x-dcraw", "dng"},
        {TLTypeIdentifiers::kPDF, "application/pdf", "pdf"},
        {TLFileFormatAdobeFilePSDUTI, "image/vnd.adobe.photoshop", "psd"},
        {TLFileFormatHEIFFileUTI, "image/heif", "heic"},
    }};
    return rows;
}

const QMimeDatabase& mimeDatabase()
{
    static const QMimeDatabase database;
    return database;
}

bool startsWithZipSignature(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("PK\x03\x04", 4);
}

}  // namespace

QString TLTypeIdentifiers::typeIdentifierForURL(const QUrl& url)
{
    if (!url.isLocalFile()) return {};
    const QFileInfo item(url.toLocalFile());
    const QString asWritten = replace::pathExtension(item.fileName());
    const QString extension = asWritten.toLower();
    if (item.isDir()) return extension == TLFileFormatTavloraFileExtension ? TLFileFormatTavloraFileUTI : QString();
    if (!item.isFile()) return {};
    // The name alone settles this case, without a look at the content, and it has to come before
    // the lookup by extension, which would see only "zip".
    if (isZippedDocumentName(item.fileName())) return TLFileFormatTavloraFileZipUTI;
    if (extension == TLFileFormatTavloraFileExtension)
        return startsWithZipSignature(item.absoluteFilePath()) ? TLFileFormatTavloraFileZipUTI : QString();
    // The extension goes on in its own case because the MIME database may hold case-sensitive
    // patterns.
    return typeIdentifierForFilenameExtension(asWritten);
}

bool TLTypeIdentifiers::isZippedDocumentName(const QString& fileName)
{
    // The file's own name decides, never the folders it lies in.
    static const QString suffix = QLatin1Char('.') + TLFileFormatTavloraFileExtension + QLatin1Char('.') + TLFileFormatTavloraZIPFileExtension;
    return fileName.endsWith(suffix, Qt::CaseInsensitive) && fileName.size() > suffix.size();
}

QString TLTypeIdentifiers::typeIdentifierForFilenameExtension(const QString& extension)
{
    if (extension.isEmpty()) return {};
    // RAW comes first because the TIFF row stands above the RAW row: a type inheriting both would
    // otherwise be taken for TIFF.
    if (isCameraRawExtension(extension)) return kCameraRawImage;
    // With MatchExtension no file is opened, so a made-up name such as x.png need not exist.
    const QMimeType type = mimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    // Rows with an empty MIME type, the two native ones, are passed over; inherits() also accepts
    // subtypes, and the first row that fits wins.
    for (const TypeRow& row : typeTable())
        if (*row.mimeType && type.inherits(QLatin1String(row.mimeType))) return row.identifier;
    return {};
}

QString TLTypeIdentifiers::preferredFilenameExtensionForType(const QString& typeIdentifier)
{
    for (const TypeRow& row : typeTable())
        if (row.identifier == typeIdentifier) return QLatin1String(row.preferredExtension);
    return {};
}

bool TLTypeIdentifiers::isPackageType(const QString& typeIdentifier) { return typeIdentifier == TLFileFormatTavloraFileUTI; }

bool TLTypeIdentifiers::isCameraRawExtension(const QString& extension)
{
    if (extension.isEmpty()) return false;
    if (extension.toLower() == TLFileFormatRAWFileExtension) return true;
    // An extension can belong to several MIME types, so one RAW kind among the candidates is
    // enough.
    const QList<QMimeType> candidates = mimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + extension);
    for (const QMimeType& type : candidates)
        if (type.inherits(QStringLiteral("image/x-dcraw"))) return true;
    return false;
}
