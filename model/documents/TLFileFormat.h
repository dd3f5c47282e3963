#pragma once
// The names of the native document format (type identifiers, MIME types, extensions; the folders
// and files inside a package are TavPackageLayout's) and the tests that tell file kinds apart when files are opened,
// imported, pasted and exported. Two mechanisms, never mixed: most tests look only at a URL's
// lower-cased path extension; the native-type test and the supported-type lists compare type
// identifier strings exactly, and the RAW test asks the type table.

#include "platform/TavGeometry.h"

#include <QString>
#include <QStringList>
#include <QUrl>

inline const QString TLFileFormatTavloraFileUTI = QStringLiteral("com.quorvane.tavlora");
inline const QString TLFileFormatTavloraFileZipUTI = QStringLiteral("com.quorvane.tavlora.zip");
inline const QString TLFileFormatTavloraFileMIMEType = QStringLiteral("application/x-tavlora");
inline const QString TLFileFormatTavloraFileZipMIMEType = QStringLiteral("application/x-tavlora-zip");
inline const QString TLFileFormatTavloraFileExtension = QStringLiteral("tavlora");
inline const QString TLFileFormatTavloraZIPFileExtension = QStringLiteral("zip");
inline const QString TLFileFormatTavloraVersionCurrent = QStringLiteral("1.1");
inline const QString TLFileFormatTavloraFileDraftName = QStringLiteral("Untitled");
inline const QString TLFileFormatTavloraPhotoDraftName = QStringLiteral("Photo");
inline constexpr TavSize TLFileFormatTavloraThumbnailSize(1024, 1024);
inline const QString TLFileFormatAdobeFilePSDUTI = QStringLiteral("com.adobe.photoshop-image");
inline const QString TLFileFormatAdobeFilePSD2UTI = QStringLiteral("com.adobe.psd");
inline const QString TLFileFormatAdobeFilePSDMIMEType = QStringLiteral("image/x-photoshop");
inline const QString TLFileFormatHEIFFileUTI = QStringLiteral("public.heic");
inline const QString TLFileFormatFontFileUTI = QStringLiteral("public.font");
inline const QString TLFileFormatPNGFileExtension = QStringLiteral("png");
inline const QString TLFileFormatJPEGFileExtension = QStringLiteral("jpg");
inline const QString TLFileFormatJPEG2000FileExtension = QStringLiteral("jp2");
inline const QString TLFileFormatTIFFFileExtension = QStringLiteral("tiff");
inline const QString TLFileFormatGIFFileExtension = QStringLiteral("gif");
inline const QString TLFileFormatHEICFileExtension = QStringLiteral("heic");
inline const QString TLFileFormatHEIFFileExtension = QStringLiteral("heif");
inline const QString TLFileFormatBMPFileExtension = QStringLiteral("bmp");
inline const QString TLFileFormatBMPLZ4FileExtension = QStringLiteral("bmp.lz4");
inline const QString TLFileFormatICOFileExtension = QStringLiteral("ico");
inline const QString TLFileFormatPSDFileExtension = QStringLiteral("psd");
inline const QString TLFileFormatPDFFileExtension = QStringLiteral("pdf");
inline const QString TLFileFormatRAWFileExtension = QStringLiteral("dng");

class TLFileFormat {
public:
    static QStringList jpegExtensions();
    static QStringList tiffExtensions();
    static QStringList heifExtensions();
    static QStringList gifExtensions();
    static QStringList rawExtensions();
    // "png", "gif", "dng", "psd", then the JPEG, TIFF and HEIF lists.
    static QStringList supportedImageExtensions();

    // The numbered file types (0 native … 6 HEIC) and the export-layers formats (0 JPEG … 3 GIF);
    // an empty string for any other number.
    static QString extensionForType(int type);
    static QString extensionForExportLayersFormatType(int type);

    // Type identifier lists, new on every call; tests compare exactly, never case-folded.
    static QStringList supportedUTIs();
    static QStringList supportedImageUTIs();
    static QStringList nativeUTIs();
    static QStringList fontUTIs();
    static QString defaultUTI();
    static bool isUTISupported(const QString& typeIdentifier);
    static bool isUTINative(const QString& typeIdentifier);
    static bool isFilePackage(const QString& typeIdentifier);
    static QString extensionForUTType(const QString& typeIdentifier);

    static QString defaultPreviewFileExtension();
    static QString defaultThumbnailFileExtension();
    static QStringList supportedPreviewFileExtensions();
    static QStringList supportedThumbnailFileExtensions();

    // URL tests by lower-cased path extension.
    static bool isTavloraFile(const QUrl& url);
    static bool isFileNative(const QUrl& url);
    // The file's own name is "<name>.tavlora.zip"; the folders it lies in play no part.
    static bool isTavloraZIPFile(const QUrl& url);
    static bool isPNGFile(const QUrl& url);
    static bool isBMPFile(const QUrl& url);
    static bool isICOFile(const QUrl& url);
    static bool isAdobePSDFile(const QUrl& url);
    static bool isPDFFile(const QUrl& url);
    static bool isJPEGFile(const QUrl& url);
    static bool isTIFFFile(const QUrl& url);
    static bool isHEIFFile(const QUrl& url);
    static bool isGIFFile(const QUrl& url);
    // The type of the extension as written is a camera RAW kind.
    static bool isRAWFile(const QUrl& url);
    // PNG, JPEG, TIFF, HEIF, GIF, RAW, BMP or ICO.
    static bool isImageFile(const QUrl& url);
    // Native, image, Photoshop or PDF.
    static bool isFileSupported(const QUrl& url);

    static bool isJPEGFileExtension(const QString& extension);
    static bool isTIFFFileExtension(const QString& extension);
    // The lower-cased extension equals one of the list's entries.
    static bool isFileExtensionWithinFileExtensions(const QString& extension, const QStringList& extensions);
    // The extensions that name the same format as the extension, itself first ("tiff": "tiff",
    // "tif"); JPEG 2000 is not JPEG.
    static QStringList extensionsOfFormat(const QString& extension);
    // The path as the user typed it when it ends in one of the format's extensions (in any case),
    // else with the extension added ("picture.tif" stays, "v1.2" becomes "v1.2.tiff").
    static QString pathWithExtensionOfFormat(const QString& path, const QString& extension);
};
