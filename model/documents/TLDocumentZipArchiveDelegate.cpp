/*
 * Stops an extraction through one flag, set after the wanted file is written and checked before
 * each entry. The flag is never reset, so each extraction needs a new delegate.
 */
#include "model/documents/TLDocumentZipArchiveDelegate.h"

#include <QFileInfo>

std::shared_ptr<TLDocumentZipArchiveDelegate> TLDocumentZipArchiveDelegate::createWithFilename(const QString& filename)
{
    return std::shared_ptr<TLDocumentZipArchiveDelegate>(new TLDocumentZipArchiveDelegate(filename));
}

bool TLDocumentZipArchiveDelegate::zipArchiveShouldUnzipFileAtIndexTotalFilesArchivePath(qint64, qint64, const QString&) const { return !m_found; }

void TLDocumentZipArchiveDelegate::zipArchiveDidUnzipFileAtIndexTotalFilesArchivePathUnzippedFilePath(qint64, qint64, const QString&, const QString& unzippedPath)
{
    // An empty wanted name never sets the flag.
    if (!m_filenameToFind.isEmpty() && m_filenameToFind == QFileInfo(unzippedPath).fileName()) m_found = true;
}
