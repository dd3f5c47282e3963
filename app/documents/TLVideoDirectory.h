#pragma once
// The working folders of a document's time-lapse segments, inside this instance's temporary
// folder: "<runtime identifier>/FromDocument" for the segments read from or saved into its file,
// "<runtime identifier>/newVideo" for those recorded since the last save.

#include <QString>

class TLVideoDirectory {
public:
    // Each is created (with its parents) when asked for; empty when it cannot be.
    static QString createDocumentVideoTemporaryDirectoryWithDocId(const QString& docId);
    static QString oldVideosTemporaryDirectoryWithDocId(const QString& docId);
    static QString newVideosDocumentTemporaryDirectoryWithDocId(const QString& docId);
    // "<package>/Videos", created; empty when the package path is empty or it cannot be made.
    static QString createVideosSubdirectory(const QString& package);
};
