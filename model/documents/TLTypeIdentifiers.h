#pragma once
// The type identifiers of files: a small table of our own standing in for the desktop's type
// system. Identifiers are plain strings compared exactly. A URL's type comes from what is on
// disk and its name:
//   - a folder named "….tavlora" is the native package;
//   - a regular file "….zip" whose lower-cased path holds "tavlora", or a regular file
//     "….tavlora" that starts with the zip signature, is the zipped native document;
//   - other regular files go by their extension through the shared MIME database: the image
//     kinds, PDF and Photoshop map to their identifiers, and every camera RAW kind (a MIME type
//     that inherits "image/x-dcraw", or the extension "dng") to the RAW identifier.

#include <QString>
#include <QUrl>

class TLTypeIdentifiers {
public:
    static inline const QString kPNG = QStringLiteral("public.png");
    static inline const QString kJPEG = QStringLiteral("public.jpeg");
    static inline const QString kTIFF = QStringLiteral("public.tiff");
    static inline const QString kGIF = QStringLiteral("com.compuserve.gif");
    static inline const QString kBMP = QStringLiteral("com.microsoft.bmp");
    static inline const QString kICO = QStringLiteral("com.microsoft.ico");
    static inline const QString kCameraRawImage = QStringLiteral("public.camera-raw-image");
    static inline const QString kPDF = QStringLiteral("com.adobe.pdf");

    // The identifier of the item at the URL; empty when it is of no kind the table knows or
    // nothing is there.
    static QString typeIdentifierForURL(const QUrl& url);
    // The identifier of a file name's extension (as written), without looking at the disk;
    // empty when unknown.
    static QString typeIdentifierForFilenameExtension(const QString& extension);
    // "<name>.tavlora.zip", in any case.
    static bool isZippedDocumentName(const QString& fileName);
    // The preferred file-name extension of an identifier; empty when unknown.
    static QString preferredFilenameExtensionForType(const QString& typeIdentifier);
    // Whether items of the type are folders shown as one document.
    static bool isPackageType(const QString& typeIdentifier);
    // Whether a file name's extension (as written) names a camera RAW kind.
    static bool isCameraRawExtension(const QString& extension);
};
