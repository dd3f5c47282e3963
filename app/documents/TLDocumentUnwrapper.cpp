/*
 * Reads the parts of a package from its wrapper tree without going to disk for them. The picture
 * passes from the JSON child through the parser to the reader, which also receives the whole tree
 * as the source of its other files. Only the time-lapse segments are written out, to the folder
 * kept for the document's identifier.
 */
#include "app/documents/TLDocumentUnwrapper.h"

#include "app/documents/TLFileFormat.h"
#include "app/documents/TLVideoDirectory.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileWrapper.h"

#include <QSaveFile>

namespace {

std::shared_ptr<TavFileWrapper> child(const TavFileWrapper& folder, const QString& folderName, const QString& name)
{
    const std::shared_ptr<TavFileWrapper> sub = folder.fileWrapperNamed(folderName);
    // A missing folder and a missing file both give null, so callers need one test for the two.
    return sub ? sub->fileWrapperNamed(name) : nullptr;
}

}  // namespace

std::shared_ptr<TLDocumentUnwrapper> TLDocumentUnwrapper::createWithReader(std::shared_ptr<const TLDocumentReader> reader)
{
    return std::shared_ptr<TLDocumentUnwrapper>(new TLDocumentUnwrapper(std::move(reader)));
}

std::shared_ptr<TLPackageImage> TLDocumentUnwrapper::unwrapTavImageError(const std::shared_ptr<const TavFileWrapper>& package, std::optional<TavError>* error) const
{
    const std::shared_ptr<TavFileWrapper> json = child(*package, TLFileFormatTavloraSubdirectoryNameData, TLFileFormatTavloraFilenameDataJSON);
    if (!json || !json->isRegularFile()) {
        // Whatever error the caller already had in *error is kept as the underlying one, so it
        // must be initialised before the call.
        if (error) *error = tlerror::attachUnderlyingError(tlerror::documentErrorWithCode(tlerror::TLDocumentErrorMissingDataFile), *error);
        return nullptr;
    }
    const TLDocumentReader::Parsed parsed = TLDocumentReader::parseDocumentData(json->regularFileContents());
    if (!parsed.dictionary) {
        // Only an error of the Cocoa domain is attached beneath the "corrupted" error. One of
        // another domain is dropped, and the outer error stands alone.
        const std::optional<TavError> parserError = parsed.error && parsed.error->domain == TavError::kCocoaDomain ? parsed.error : std::nullopt;
        if (error) *error = tlerror::attachUnderlyingError(tlerror::documentErrorWithCode(tlerror::TLDocumentErrorCorrupted), parserError);
        return nullptr;
    }
    return m_reader->createImage(*parsed.dictionary, TLPackageSource::createWithFileWrapper(package), error);
}

QImage TLDocumentUnwrapper::unwrapThumbnail(const TavFileWrapper& package)
{
    const std::shared_ptr<TavFileWrapper> thumbnail = child(package, TLFileFormatTavloraSubdirectoryNamePreviews, TLFileFormatTavloraFilenameThumbnail);
    // A thumbnail that is missing, is a folder or cannot be decoded gives a null image.
    return thumbnail && thumbnail->isRegularFile() ? QImage::fromData(thumbnail->regularFileContents()) : QImage();
}

void TLDocumentUnwrapper::unwrapAndCopyVideosWithDocId(const TavFileWrapper& package, const QString& docId)
{
    const std::shared_ptr<TavFileWrapper> videos = package.fileWrapperNamed(TLFileFormatTavloraSubdirectoryNameVideo);
    if (!videos) return;
    const QString saved = TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId);
    if (saved.isEmpty()) return;
    for (const auto& [name, segment] : videos->fileWrappers()) {
        // The name becomes part of a path on disk, so it is checked first. An entry that fails is
        // skipped and the others still go through.
        if (!segment->isRegularFile() || !TavFileWrapper::isValidChildName(name)) continue;
        QSaveFile file(saved + QLatin1Char('/') + name);
        // QSaveFile replaces the target only on commit. After a short write it is destroyed
        // uncommitted, and a segment already there under that name stays as it was.
        if (file.open(QIODevice::WriteOnly) && file.write(segment->regularFileContents()) == segment->regularFileContents().size()) file.commit();
    }
}
