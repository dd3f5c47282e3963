/*
 * Finds QuickLook images by trying one base name with each supported extension and taking the
 * first path that exists, so the order of the extension list decides which format wins.
 */
#include "model/documents/TLDocumentPathfinder.h"

#include "model/documents/TLFileFormat.h"
#include "engine/storage/TavPackageLayout.h"
#include "util/TavStringAdditions.h"

#include <QFileInfo>

namespace {

QString firstFound(const QString& package, const QString& base, const QStringList& extensions)
{
    const QString folder = package + QLatin1Char('/') + TavPackageLayout::previewsFolder;
    const QStringList found = TLDocumentPathfinder::findFilesBaseFilenameWithFileExtensions(folder, base, extensions);
    return found.isEmpty() ? QString() : found.first();
}

}  // namespace

QString TLDocumentPathfinder::findPreviewForDocumentURL(const QString& package)
{
    return firstFound(package, TavPackageLayout::previewBaseName, TLFileFormat::supportedPreviewFileExtensions());
}

QString TLDocumentPathfinder::findThumbnailForDocumentURL(const QString& package)
{
    return firstFound(package, TavPackageLayout::thumbnailBaseName, TLFileFormat::supportedThumbnailFileExtensions());
}

QStringList TLDocumentPathfinder::findFilesBaseFilenameWithFileExtensions(const QString& folder, const QString& base, const QStringList& extensions)
{
    QStringList found;
    for (const QString& extension : extensions) {
        const QString path = folder + QLatin1Char('/') + replace::stringByAppendingPathExtension(base, extension);
        // exists() follows links, so a dangling link counts as absent, while a folder of that name
        // counts as found; callers learn only that something lies at the path.
        if (QFileInfo::exists(path)) found.append(path);
    }
    return found;
}
