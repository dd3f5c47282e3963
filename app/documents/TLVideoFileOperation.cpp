/*
 * Puts segment files into a folder under a free name, by link or copy or by a rename, and reports
 * failure as an empty path or false.
 */
#include "app/documents/TLVideoFileOperation.h"

#include "util/TLRegularFileCopy.h"
#include "util/TavStringAdditions.h"

#include <QDir>
#include <QFile>

#include <cstdio>

QString TLVideoFileOperation::uniqueSegmentNameInFolder(const QString& folder)
{
    // Hidden and system entries are listed too, the latter including broken symbolic links, so
    // that a name taken by one of them is not handed out.
    const QStringList present = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    return replace::uniqueFilenameWithinFilenames(kSegmentName, present);
}

QString TLVideoFileOperation::copyVideoToURLOriginalContentsURL(const QString& folder, const QString& source)
{
    if (folder.isEmpty()) return {};
    const QString destination = folder + QLatin1Char('/') + uniqueSegmentNameInFolder(folder);
    return copyVideoFromURLToURL(source, destination) ? destination : QString();
}

QString TLVideoFileOperation::moveVideoToURLOriginalContentsURL(const QString& folder, const QString& source)
{
    if (folder.isEmpty() || !TLRegularFileCopy::isRegularFile(source)) return {};
    const QString destination = folder + QLatin1Char('/') + uniqueSegmentNameInFolder(folder);
    // rename silently replaces an existing file, so the destination has to be a free name. When it
    // fails, the source stays where it was.
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) == 0 ? destination : QString();
}

bool TLVideoFileOperation::copyVideoFromURLToURL(const QString& source, const QString& destination)
{
    // The helper returns an optional error, so no value means success.
    return !TLRegularFileCopy::linkOrCopyRegularFile(source, destination);
}
