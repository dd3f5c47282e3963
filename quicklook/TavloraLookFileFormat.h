#pragma once
// The thumbnailer's own copies of the few document-format facts it needs: it ships as a command of
// its own and links none of the application's libraries.

#include <QString>
#include <QStringList>

namespace tavloralook {

// The zipped document's type, the one the thumbnailer is registered for.
inline const QString TLFileFormatTavloraFileZipMIMEType = QStringLiteral("application/x-tavlora-zip");

// The folder of the archive that holds the ready-made pictures, and their names.
inline const QString kPreviewsFolder = QStringLiteral("QuickLook");
inline const QString kThumbnailFilename = QStringLiteral("Thumbnail.png");
inline const QString kPreviewBaseFilename = QStringLiteral("Preview");

// The preview picture's extensions, in the order they are looked for.
inline QStringList supportedPreviewFileExtensions()
{
    return {QStringLiteral("png"), QStringLiteral("tiff")};
}

}  // namespace tavloralook
