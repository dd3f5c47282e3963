#pragma once
// Copies, moves and removals of time-lapse movie files. Only regular files are carried, never
// through a symbolic link; segments are never rewritten in place, so a hard link stands for a copy.

#include <QString>

class TLVideoFileOperation {
public:
    static inline const QString kSegmentName = QStringLiteral("video.mov");
    // Merged movies carry the product word in their names; nothing else in the folders does.
    static inline const QString kMergedMovieWord = QStringLiteral("Tavlora");

    // The source under the next free segment name of the folder ("video.mov", "video 2.mov",
    // …); the new path, or empty when nothing was copied.
    static QString copyVideoToURLOriginalContentsURL(const QString& folder, const QString& source);
    static QString moveVideoToURLOriginalContentsURL(const QString& folder, const QString& source);
    // To a destination that must not exist.
    static bool copyVideoFromURLToURL(const QString& source, const QString& destination);
    // The next free segment name in the folder.
    static QString uniqueSegmentNameInFolder(const QString& folder) { return uniqueFileNameInFolder(folder, kSegmentName); }
    // The name if it is free in the folder, else the name with " 2", " 3", … before its extension.
    static QString uniqueFileNameInFolder(const QString& folder, const QString& name);

    // Every saved segment, in order, into the "mergeVideo" folder under segment names.
    static void copyVideoToTemporaryBeforeMergeWithDocId(const QString& docId);
    // The document's whole working folder.
    static void purgeVideoTemporaryDirectoryWithDocId(const QString& docId);
    // In "newVideo" and "mergeVideo": every file but the merged movies.
    static void removeVideoTemporaryDirectoryWithDocId(const QString& docId) { removeVideoTemporaryFilesWithDocId(docId); }
    static void removeVideoTemporaryFilesWithDocId(const QString& docId);
    // In "newVideo" and "mergeVideo": the merged movies only.
    static void removeVideoMergeFilesWithDocId(const QString& docId);
};
