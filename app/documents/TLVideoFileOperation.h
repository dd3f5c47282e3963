#pragma once
// Copies and moves of time-lapse segment files. Only regular files are carried, never through a
// symbolic link; segments are never rewritten in place, so a hard link stands for a copy.

#include <QString>

class TLVideoFileOperation {
public:
    static inline const QString kSegmentName = QStringLiteral("video.mov");

    // The source under the next free segment name of the folder ("video.mov", "video 2.mov",
    // …); the new path, or empty when nothing was copied.
    static QString copyVideoToURLOriginalContentsURL(const QString& folder, const QString& source);
    static QString moveVideoToURLOriginalContentsURL(const QString& folder, const QString& source);
    // To a destination that must not exist.
    static bool copyVideoFromURLToURL(const QString& source, const QString& destination);
    // The next free segment name in the folder.
    static QString uniqueSegmentNameInFolder(const QString& folder);
};
