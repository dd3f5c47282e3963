/*
 * Builds the paths of the movie folders, creating each one as its path is asked for except in
 * temporaryVideoDirectory; the working folders are nested in the document's own folder, whose
 * creation comes first.
 */
#include "model/documents/TLVideoDirectory.h"

#include "engine/storage/TavPackageLayout.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>

QString TLVideoDirectory::createTemporaryDirectoryForVideoFilesWithTitle(const QString& parent, const QString& title)
{
    // An empty parent is how a failed outer call arrives from the methods below; without this test
    // the path would become "/title" at the root of the file system.
    if (parent.isEmpty() || title.isEmpty()) return {};
    const QString path = parent + QLatin1Char('/') + title;
    // mkpath also succeeds when the folder is already there, so asking again gives the same path.
    return QDir().mkpath(path) ? path : QString();
}

QString TLVideoDirectory::createDocumentVideoTemporaryDirectoryWithDocId(const QString& docId)
{
    return createTemporaryDirectoryForVideoFilesWithTitle(TavDirectoryUtility::temporaryDirectory(), docId);
}

QString TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(const QString& docId)
{
    return createTemporaryDirectoryForVideoFilesWithTitle(createDocumentVideoTemporaryDirectoryWithDocId(docId), QStringLiteral("FromDocument"));
}

QString TLVideoDirectory::newVideosDocumentTemporaryDirectoryWithDocId(const QString& docId)
{
    return createTemporaryDirectoryForVideoFilesWithTitle(createDocumentVideoTemporaryDirectoryWithDocId(docId), QStringLiteral("newVideo"));
}

QString TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(const QString& docId)
{
    return createTemporaryDirectoryForVideoFilesWithTitle(createDocumentVideoTemporaryDirectoryWithDocId(docId), QStringLiteral("mergeVideo"));
}

QString TLVideoDirectory::createVideosSubdirectory(const QString& package)
{
    return createTemporaryDirectoryForVideoFilesWithTitle(package, TavPackageLayout::videoFolder);
}

QString TLVideoDirectory::temporaryVideoDirectory()
{
    return TavDirectoryUtility::temporaryDirectory() + QLatin1Char('/') + TavPackageLayout::videoFolder;
}
