#pragma once
// Watches an extraction so that it stops once one wanted file is out (a version's preview can be
// shown without unpacking the whole document).

#include <QString>

#include <memory>

class TLDocumentZipArchiveDelegate {
public:
    // The wanted file name (may be empty: then every entry is extracted).
    static std::shared_ptr<TLDocumentZipArchiveDelegate> createWithFilename(const QString& filename);

    const QString& filenameToFind() const { return m_filenameToFind; }
    bool found() const { return m_found; }

    // No further entry once the wanted file is out.
    bool zipArchiveShouldUnzipFileAtIndexTotalFilesArchivePath(qint64 index, qint64 total, const QString& archivePath) const;
    // The wanted file is out when its name is the last path component of the extracted file.
    void zipArchiveDidUnzipFileAtIndexTotalFilesArchivePathUnzippedFilePath(qint64 index, qint64 total, const QString& archivePath, const QString& unzippedPath);

private:
    explicit TLDocumentZipArchiveDelegate(QString filename) : m_filenameToFind(std::move(filename)) {}

    QString m_filenameToFind;
    bool m_found = false;
};
