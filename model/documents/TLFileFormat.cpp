/*
 * Answers which format a URL, an extension or a type identifier stands for, using fixed tables and
 * no state. The URL tests look only at the name, so a misnamed file counts as what its extension
 * says. They reduce the URL to a lowercase extension and compare it with one constant or a family
 * of spellings, except for zipped documents and camera raw files, which TLTypeIdentifiers decides.
 * The last functions use the same families to choose a file name's extension.
 */
#include "model/documents/TLFileFormat.h"

#include "model/documents/TLTypeIdentifiers.h"
#include "util/TavStringAdditions.h"

#include <QFileInfo>

namespace {

// The path extension as written; a folder URL's trailing slash is not part of its name.
QString extensionAsWritten(const QUrl& url)
{
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    return replace::pathExtension(path);
}

QString lowercasedExtension(const QUrl& url) { return extensionAsWritten(url).toLower(); }

QString entryOrNothing(const QStringList& table, int index)
{
    // A number outside the table, negative ones included, gives an empty string instead of an
    // out-of-range access.
    return index >= 0 && index < table.size() ? table[index] : QString();
}

}  // namespace

// JPEG 2000 counts as JPEG when a file is recognised, but extensionsOfFormat takes it out again
// when a file name is chosen.
QStringList TLFileFormat::jpegExtensions() { return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"), TLFileFormatJPEG2000FileExtension}; }
QStringList TLFileFormat::tiffExtensions() { return {QStringLiteral("tif"), TLFileFormatTIFFFileExtension}; }
QStringList TLFileFormat::heifExtensions() { return {TLFileFormatHEICFileExtension, TLFileFormatHEIFFileExtension}; }
QStringList TLFileFormat::gifExtensions() { return {TLFileFormatGIFFileExtension}; }
QStringList TLFileFormat::rawExtensions() { return {TLFileFormatRAWFileExtension}; }

QStringList TLFileFormat::supportedImageExtensions()
{
    // This list and isImageFile do not cover the same formats: PSD is only here, BMP and ICO only
    // there. A new format has to be considered in both.
    return QStringList{TLFileFormatPNGFileExtension, TLFileFormatGIFFileExtension, TLFileFormatRAWFileExtension,
                       TLFileFormatPSDFileExtension}
           + jpegExtensions() + tiffExtensions() + heifExtensions();
}

QString TLFileFormat::extensionForType(int type)
{
    // The position in the table is the type number: 0 is the document, 1 PNG, 2 JPEG and 6 HEIC,
    // while 7 gives an empty string. Append new entries at the end, since inserting one would
    // change the meaning of the numbers after it.
    static const QStringList table{TLFileFormatTavloraFileExtension, TLFileFormatPNGFileExtension,
                                   TLFileFormatJPEGFileExtension,    TLFileFormatTIFFFileExtension,
                                   TLFileFormatPSDFileExtension,     TLFileFormatPDFFileExtension,
                                   TLFileFormatHEICFileExtension};
    return entryOrNothing(table, type);
}

QString TLFileFormat::extensionForExportLayersFormatType(int type)
{
    // This numbering is separate from extensionForType: 0 is JPEG here but the document there, and
    // 2 is PDF here but JPEG there. A number from one must not be passed to the other.
    static const QStringList table{TLFileFormatJPEGFileExtension, TLFileFormatPNGFileExtension,
                                   TLFileFormatPDFFileExtension, TLFileFormatGIFFileExtension};
    return entryOrNothing(table, type);
}

QStringList TLFileFormat::supportedUTIs() { return nativeUTIs() + supportedImageUTIs(); }

QStringList TLFileFormat::supportedImageUTIs()
{
    return {TLFileFormatAdobeFilePSDUTI, TLFileFormatAdobeFilePSD2UTI, TLTypeIdentifiers::kPNG,
            TLTypeIdentifiers::kJPEG,    TLTypeIdentifiers::kTIFF,     TLTypeIdentifiers::kGIF,
            TLTypeIdentifiers::kBMP,     TLTypeIdentifiers::kICO,      TLTypeIdentifiers::kCameraRawImage,
            TLTypeIdentifiers::kPDF,     TLFileFormatHEIFFileUTI};
}

QStringList TLFileFormat::nativeUTIs() { return {TLFileFormatTavloraFileUTI, TLFileFormatTavloraFileZipUTI}; }
QStringList TLFileFormat::fontUTIs() { return {TLFileFormatFontFileUTI}; }
QString TLFileFormat::defaultUTI() { return TLFileFormatTavloraFileUTI; }
// Identifiers are compared as whole strings, so a more specific type is not matched through a
// general one in the list. The font type is not part of the list either.
bool TLFileFormat::isUTISupported(const QString& typeIdentifier) { return supportedUTIs().contains(typeIdentifier); }
bool TLFileFormat::isUTINative(const QString& typeIdentifier) { return nativeUTIs().contains(typeIdentifier); }
bool TLFileFormat::isFilePackage(const QString& typeIdentifier) { return TLTypeIdentifiers::isPackageType(typeIdentifier); }

QString TLFileFormat::extensionForUTType(const QString& typeIdentifier)
{
    return TLTypeIdentifiers::preferredFilenameExtensionForType(typeIdentifier);
}

QString TLFileFormat::defaultPreviewFileExtension() { return TLFileFormatPNGFileExtension; }
QString TLFileFormat::defaultThumbnailFileExtension() { return TLFileFormatPNGFileExtension; }
QStringList TLFileFormat::supportedPreviewFileExtensions() { return {defaultPreviewFileExtension(), TLFileFormatTIFFFileExtension}; }
QStringList TLFileFormat::supportedThumbnailFileExtensions() { return {defaultThumbnailFileExtension()}; }

bool TLFileFormat::isTavloraFile(const QUrl& url) { return lowercasedExtension(url) == TLFileFormatTavloraFileExtension; }
// "Cat.tavlora.zip" has the extension "zip" and so is not native by this test, although its type
// is in nativeUTIs. The zipped form has to be asked for with isTavloraZIPFile.
bool TLFileFormat::isFileNative(const QUrl& url) { return isTavloraFile(url); }

bool TLFileFormat::isTavloraZIPFile(const QUrl& url)
{
    // The whole file name is passed on, because the last extension alone could not tell a zipped
    // document from any other ZIP file.
    return TLTypeIdentifiers::isZippedDocumentName(QFileInfo(url.path()).fileName());
}

bool TLFileFormat::isPNGFile(const QUrl& url) { return lowercasedExtension(url) == TLFileFormatPNGFileExtension; }
bool TLFileFormat::isBMPFile(const QUrl& url) { return lowercasedExtension(url) == TLFileFormatBMPFileExtension; }
bool TLFileFormat::isICOFile(const QUrl& url) { return lowercasedExtension(url) == TLFileFormatICOFileExtension; }
bool TLFileFormat::isAdobePSDFile(const QUrl& url) { return lowercasedExtension(url) == TLFileFormatPSDFileExtension; }
bool TLFileFormat::isPDFFile(const QUrl& url) { return lowercasedExtension(url) == TLFileFormatPDFFileExtension; }
bool TLFileFormat::isJPEGFile(const QUrl& url) { return jpegExtensions().contains(lowercasedExtension(url)); }
bool TLFileFormat::isTIFFFile(const QUrl& url) { return tiffExtensions().contains(lowercasedExtension(url)); }
bool TLFileFormat::isHEIFFile(const QUrl& url) { return heifExtensions().contains(lowercasedExtension(url)); }
bool TLFileFormat::isGIFFile(const QUrl& url) { return gifExtensions().contains(lowercasedExtension(url)); }

bool TLFileFormat::isRAWFile(const QUrl& url)
{
    // The extension is passed on with the case it was typed in, unlike in the other extension
    // tests.
    return !url.isEmpty() && TLTypeIdentifiers::isCameraRawExtension(extensionAsWritten(url));
}

bool TLFileFormat::isImageFile(const QUrl& url)
{
    // PSD and PDF are left out on purpose of the test and added by isFileSupported, so a file can
    // be supported without counting as an image.
    return isPNGFile(url) || isJPEGFile(url) || isTIFFFile(url) || isHEIFFile(url) || isGIFFile(url) || isRAWFile(url)
           || isBMPFile(url) || isICOFile(url);
}

bool TLFileFormat::isFileSupported(const QUrl& url)
{
    return isFileNative(url) || isImageFile(url) || isAdobePSDFile(url) || isPDFFile(url);
}

bool TLFileFormat::isJPEGFileExtension(const QString& extension)
{
    return isFileExtensionWithinFileExtensions(extension, jpegExtensions());
}

bool TLFileFormat::isTIFFFileExtension(const QString& extension)
{
    return isFileExtensionWithinFileExtensions(extension, tiffExtensions());
}

bool TLFileFormat::isFileExtensionWithinFileExtensions(const QString& extension, const QStringList& extensions)
{
    // Only the extension is lowercased, so the entries of the list have to be lowercase already.
    return extensions.contains(extension.toLower());
}

QStringList TLFileFormat::extensionsOfFormat(const QString& extension)
{
    // Lists the spellings of one format with the given one first: "jpg" gives "jpg", "jpeg",
    // "jpe"; "tiff" gives "tiff", "tif"; "png", which has no family, gives just itself.
    QStringList jpeg = jpegExtensions();
    // JPEG 2000 is a different encoding, so its extension must not pass as another spelling of
    // "jpg". Asked for itself, it is returned alone.
    jpeg.removeAll(TLFileFormatJPEG2000FileExtension);
    for (QStringList family : {jpeg, tiffExtensions(), heifExtensions()}) {
        if (!isFileExtensionWithinFileExtensions(extension, family)) continue;
        // The loop variable is a copy, so it can be reordered freely. Removing the lowercase form
        // before adding the extension as given avoids listing it twice.
        family.removeAll(extension.toLower());
        family.prepend(extension);
        return family;
    }
    return {extension};
}

QString TLFileFormat::pathWithExtensionOfFormat(const QString& path, const QString& extension)
{
    const QString typed = QFileInfo(path).suffix();
    // With "jpg", "a.jpeg" stays as it is, while "a.png" becomes "a.png.jpg"; with "png", "v1.2"
    // becomes "v1.2.png", so no typed text is lost. The extension is lowercased for the lookup
    // because extensionsOfFormat keeps its first entry as given: "JPG" would otherwise not match a
    // typed "jpg".
    return !typed.isEmpty() && isFileExtensionWithinFileExtensions(typed, extensionsOfFormat(extension.toLower())) ? path : path + QLatin1Char('.') + extension;
}
