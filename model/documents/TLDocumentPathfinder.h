#pragma once
// Finds the preview and the thumbnail in a package's "QuickLook" folder.

#include <QString>
#include <QStringList>

class TLDocumentPathfinder {
public:
    // "Preview.png", else "Preview.tiff"; empty when neither exists.
    static QString findPreviewForDocumentURL(const QString& package);
    // "Thumbnail.png"; empty when it does not exist.
    static QString findThumbnailForDocumentURL(const QString& package);
    // For each extension in order, "<folder>/<base>.<extension>" when it exists.
    static QStringList findFilesBaseFilenameWithFileExtensions(const QString& folder, const QString& base, const QStringList& extensions);
};
