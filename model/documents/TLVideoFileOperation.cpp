/*
 * Places movie files in a document's working folders or its package and clears them out again.
 * Copies and moves into a folder ask uniqueFileNameInFolder for a free segment name and return the
 * new path, or an empty string on failure. Removal either picks files by whether their name holds
 * the merged-movie word, or deletes the document's whole folder.
 */
#include "model/documents/TLVideoFileOperation.h"

#include "model/documents/TLVideoDirectory.h"
#include "model/documents/TLVideoManager.h"
#include "util/TLRegularFileCopy.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavStringAdditions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Removes the files of the document's "newVideo" and "mergeVideo" folders whose names (without
// extension) do or do not name a merged movie.
void removeWorkingFiles(const QString& docId, bool mergedMovies)
{
    if (docId.isEmpty()) return;
    for (const QString& folder : {TLVideoDirectory::newVideosDocumentTemporaryDirectoryWithDocId(docId), TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(docId)}) {
        for (const QString& file : TLVideoManager::videosFromURL(folder)) {
            // With mergedMovies true, "Tavlora 2.mov" goes and "video 2.mov" stays; with false it
            // is the other way round.
            if (QFileInfo(file).completeBaseName().contains(TLVideoFileOperation::kMergedMovieWord) == mergedMovies) QFile::remove(file);
        }
    }
}

}  // namespace

QString TLVideoFileOperation::uniqueFileNameInFolder(const QString& folder, const QString& name)
{
    // Hidden and system entries are listed too, so that a name taken by one, or by a dangling
    // link, is not handed out as free.
    const QStringList present = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    return replace::uniqueFilenameWithinFilenames(name, present);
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
    // rename() replaces an existing file without asking, so the name has to be free; across file
    // systems it fails and the source stays where it is.
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) == 0 ? destination : QString();
}

bool TLVideoFileOperation::copyVideoFromURLToURL(const QString& source, const QString& destination)
{
    return !TLRegularFileCopy::linkOrCopyRegularFile(source, destination);
}

void TLVideoFileOperation::copyVideoToTemporaryBeforeMergeWithDocId(const QString& docId)
{
    const QString merge = TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(docId);
    // videosFromURL returns the segments sorted, so the names given in the merge folder follow
    // that order.
    for (const QString& segment : TLVideoManager::videosFromURL(TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId)))
        copyVideoToURLOriginalContentsURL(merge, segment);
}

void TLVideoFileOperation::purgeVideoTemporaryDirectoryWithDocId(const QString& docId)
{
    if (docId.isEmpty()) return;
    // The path is put together here because the TLVideoDirectory methods would create the folder.
    // An empty id must not get this far: the path would be the whole temporary folder.
    const QString folder = TavDirectoryUtility::temporaryDirectory() + QLatin1Char('/') + docId;
    if (QFileInfo(folder).isDir()) QDir(folder).removeRecursively();
}

void TLVideoFileOperation::removeVideoTemporaryFilesWithDocId(const QString& docId)
{
    removeWorkingFiles(docId, false);
}

void TLVideoFileOperation::removeVideoMergeFilesWithDocId(const QString& docId)
{
    removeWorkingFiles(docId, true);
}
