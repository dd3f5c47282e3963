/*
 * Builds the folder paths for video segments and creates the folders on request, with one helper
 * that turns a failure into an empty string.
 */
#include "app/documents/TLVideoDirectory.h"

#include "app/documents/TLFileFormat.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>

namespace {

QString createdFolder(const QString& parent, const QString& name)
{
    // An empty parent would give a path at the file system's root, such as "/newVideo", and an
    // empty name would give the parent itself.
    if (parent.isEmpty() || name.isEmpty()) return {};
    const QString path = parent + QLatin1Char('/') + name;
    return QDir().mkpath(path) ? path : QString();
}

}  // namespace

QString TLVideoDirectory::createDocumentVideoTemporaryDirectoryWithDocId(const QString& docId)
{
    return createdFolder(TavDirectoryUtility::temporaryDirectory(), docId);
}

QString TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(const QString& docId)
{
    // The inner call's empty result arrives as an empty parent, so a failure at the first level
    // also comes out as empty.
    return createdFolder(createDocumentVideoTemporaryDirectoryWithDocId(docId), QStringLiteral("FromDocument"));
}

QString TLVideoDirectory::newVideosDocumentTemporaryDirectoryWithDocId(const QString& docId)
{
    return createdFolder(createDocumentVideoTemporaryDirectoryWithDocId(docId), QStringLiteral("newVideo"));
}

QString TLVideoDirectory::createVideosSubdirectory(const QString& package)
{
    return createdFolder(package, TLFileFormatTavloraSubdirectoryNameVideo);
}
