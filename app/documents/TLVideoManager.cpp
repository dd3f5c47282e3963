/*
 * Lists segment files in natural name order and, at a save, copies them into the package's video
 * folder. A document's segments lie in two working folders, saved and new; each save moves the new
 * ones over to the saved ones, where the next save finds them. Their sequence is kept by names
 * alone: free names are given out in the order of copying, and sortedVideosByName reads the order
 * back from them.
 */
#include "app/documents/TLVideoManager.h"

#include "app/documents/TLVideoDirectory.h"
#include "app/documents/TLVideoFileOperation.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool hasDigit(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); });
}

// Names compared case-insensitively, with runs of digits compared by value.
int compareNatural(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            // Both runs of digits are taken whole, so "video 10.mov" against "video 9.mov"
            // compares 10 with 9 and not '1' with '9'.
            const qsizetype si = i, sj = j;
            while (i < a.size() && a[i].isDigit()) ++i;
            while (j < b.size() && b[j].isDigit()) ++j;
            QStringView x = QStringView(a).mid(si, i - si), y = QStringView(b).mid(sj, j - sj);
            while (x.size() > 1 && x.front() == u'0') x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0') y = y.mid(1);
            // With leading zeros gone, the longer run is the larger number and equal lengths
            // compare digit by digit. No integer is built, so long runs cannot overflow. "007" and
            // "7" are equal, and the comparison goes on behind them.
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y); c != 0) return c;
            continue;
        }
        if (const int c = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive); c != 0) return c;
        ++i;
        ++j;
    }
    // At least one name has ended here: the one with characters left sorts later, and two ended
    // names give 0.
    return int(a.size() - i > 0) - int(b.size() - j > 0);
}

std::optional<TavError> copyFailure(const QString& source)
{
    return TavError{TavError::kCocoaDomain, 512, QStringLiteral("Cannot copy the time-lapse segment ") + source};
}

}  // namespace

QStringList TLVideoManager::videosFromURL(const QString& folder)
{
    if (folder.isEmpty()) return {};
    QStringList paths;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) paths.append(folder + QLatin1Char('/') + name);
    return sortedVideosByName(paths);
}

QStringList TLVideoManager::sortedVideosByName(const QStringList& paths)
{
    QStringList sorted = paths;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& x, const QString& y) {
        const QString a = QFileInfo(x).fileName(), b = QFileInfo(y).fileName();
        // Names without a digit come first. compareNatural alone would put "video 2.mov" before
        // "video.mov", since a space sorts before a dot.
        if (hasDigit(a) != hasDigit(b)) return !hasDigit(a);
        return compareNatural(a, b) < 0;
    });
    return sorted;
}

std::optional<TavError> TLVideoManager::writeToURLOriginalContentsURLDocId(const QString& package, const QString&, const QString& docId)
{
    const QString saved = TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId);
    // Both lists are taken before anything moves, so a new segment moved into the saved folder
    // below is not copied a second time as a saved one.
    const QStringList savedSegments = videosFromURL(saved);
    const QStringList newSegments = videosFromURL(TLVideoDirectory::newVideosDocumentTemporaryDirectoryWithDocId(docId));
    if (savedSegments.isEmpty() && newSegments.isEmpty()) return std::nullopt;
    const QString videos = TLVideoDirectory::createVideosSubdirectory(package);
    std::optional<TavError> failure;
    // Saved segments go first to get the lower names: after "video.mov" and "video 2.mov", a new
    // segment becomes "video 3.mov", whatever its name in the working folder. A failure does not
    // stop the loop, and the last one is returned.
    for (const QString& segment : savedSegments) {
        if (TLVideoFileOperation::copyVideoToURLOriginalContentsURL(videos, segment).isEmpty()) failure = copyFailure(segment);
    }
    for (const QString& segment : newSegments) {
        if (TLVideoFileOperation::copyVideoToURLOriginalContentsURL(videos, segment).isEmpty()) failure = copyFailure(segment);
        // The move has to follow the copy, which reads the segment at its old path. If the move
        // fails, the segment stays among the new ones and the next save copies it from there.
        TLVideoFileOperation::moveVideoToURLOriginalContentsURL(saved, segment);
    }
    return failure;
}

