#pragma once
// The working folders of a document's time-lapse movies, inside this instance's temporary folder,
// under the document's runtime identifier: "FromDocument" for the segments read from or saved
// into its file, "newVideo" for those recorded since the last save, "mergeVideo" for merges and
// animation exports. This class is the one owner of these paths.

#include <QString>

class TLVideoDirectory {
public:
    // Each is created (with its parents) when asked for; empty when it cannot be.
    static QString createDocumentVideoTemporaryDirectoryWithDocId(const QString& docId);
    // "<parent>/<title>"; empty when the parent is empty.
    static QString createTemporaryDirectoryForVideoFilesWithTitle(const QString& parent, const QString& title);
    static QString oldVideosTemporaryDirectoryWithDocId(const QString& docId);
    static QString newVideosDocumentTemporaryDirectoryWithDocId(const QString& docId);
    static QString mergeVideosDocumentTemporaryDirectoryWithDocId(const QString& docId);
    // "<package>/Videos", created; empty when the package path is empty or it cannot be made.
    static QString createVideosSubdirectory(const QString& package);
    // "<temporary folder>/Videos", not created.
    static QString temporaryVideoDirectory();
};
