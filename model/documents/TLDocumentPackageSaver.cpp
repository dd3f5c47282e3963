/*
 * Saves a document as a package folder or as a zip archive, building the package first in a
 * temporary folder beside the destination. Both ways share writePackageFolder(), which writes the
 * contents, then the layer files, the preview with thumbnail and the video segments. The folder
 * form is then swapped into place, the zipped form is archived from the files written. Errors end
 * the save and are returned, while m_warning gathers what a finished save could not keep. The
 * thumbnail is rendered first and held in a member until the preview is wrapped.
 */
#include "model/documents/TLDocumentPackageSaver.h"

#include "model/documents/TLDocumentWrapper.h"
#include "model/documents/TLDocumentZipArchive.h"
#include "model/documents/TLFileFormat.h"
#include "model/documents/TLPackageImage.h"
#include "model/documents/TLSaveLeftovers.h"
#include "model/documents/TLVideoManager.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileWrapper.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <future>

namespace {

TavError saveError(const QString& message) { return TavError{TavError::kCocoaDomain, 512, message}; }

}  // namespace

TLDocumentPackageSaver::TLDocumentPackageSaver(std::shared_ptr<const TLDocumentWrapper> wrapper, TLItemReplacement replacement)
    : m_wrapper(std::move(wrapper)), m_replacement(std::move(replacement))
{
}

// A check that is set can end the save before the given step by returning an error; without one
// the save goes on.
std::optional<TavError> TLDocumentPackageSaver::check(Step step) const
{
    return m_stepCheck ? m_stepCheck(step) : std::nullopt;
}

QImage TLDocumentPackageSaver::renderPreviewAndThumbnail(TLPackageImage& image)
{
    QImage preview = image.getOSImageWithMaxSizeMaxScale(image.size(), 1.0);
    m_thumbnail = image.getOSImageWithMaxSizeMaxScale(TLFileFormatTavloraThumbnailSize, 1.0);
    return preview;
}

// Works on its arguments alone, which lets it run on a worker. A null preview gives no bytes, and
// the save still goes on.
std::optional<QByteArray> TLDocumentPackageSaver::encodedPreview(const QImage& preview, const QString& extension)
{
    if (preview.isNull()) return std::nullopt;
    return TLDocumentWrapper::getRepresentationFromImageForFileFormat(preview, extension);
}

TLDocumentPackageSaver::Prepared TLDocumentPackageSaver::wrapDocument(TLPackageImage& image, const QString& displayName) const
{
    std::shared_ptr<TavFileWrapper> package = TavFileWrapper::createDirectoryWithFileWrappers();
    package->setPreferredFilename(displayName);
    const TLDocumentWrapper::Wrapped data = m_wrapper->wrapTavImageIntoDocumentFileWrapper(image, *package);
    // A missing wrapper is the sign of failure; callers test the package and then return the error
    // beside it.
    if (!data.wrapper) return {nullptr, data.error};
    package->addFileWrapper(data.wrapper);
    return {package, std::nullopt};
}

std::optional<TavError> TLDocumentPackageSaver::writePackageFolder(TLPackageImage& image, const QString& package, const QString& base, const QString& docId)
{
    // The full-size preview is the slowest part of a save to encode: a worker encodes it while
    // this thread reads back and writes the layer files, which need the GL context.
    const QImage preview = renderPreviewAndThumbnail(image);
    // std::async copies the image and the extension, so the worker does not depend on these
    // locals. A return before get() still waits for the worker, in the destructor of the future.
    std::future<std::optional<QByteArray>> previewBytes =
        std::async(std::launch::async, &TLDocumentPackageSaver::encodedPreview, preview, m_wrapper->previewFileExtension());
    const Prepared prepared = wrapDocument(image, QFileInfo(package).fileName());
    if (!prepared.package) return prepared.error;
    if (std::optional<TavError> error = check(Step::WriteContents)) return error;
    // Creates the package folder, which the layer files, the preview and the segments are then
    // written into.
    if (std::optional<TavError> error = prepared.package->writeToPath(package)) return error;
    if (std::optional<TavError> error = check(Step::LayerFiles)) return error;
    if (std::optional<TavError> error = image.writeLayerFilesToURLOriginalContentsURL(package, base)) return error;
    if (std::optional<TavError> error = check(Step::Selection)) return error;
    // get() waits here until the preview is encoded, after the layer files are done.
    const std::shared_ptr<TavFileWrapper> quickLook =
        m_wrapper->wrapPreviewDataAndThumbnailIntoDocumentFileWrapper(previewBytes.get(), m_thumbnail, *prepared.package);
    if (std::optional<TavError> error = quickLook->writeToPath(package + QLatin1Char('/') + quickLook->preferredFilename())) return error;
    // Segments that could not be saved and the layer files' own warning are joined into one
    // warning; neither makes the save fail.
    m_warning = tlerror::attachUnderlyingError(
        TLVideoManager::warningForSegmentsNotSaved(TLVideoManager::writeToURLOriginalContentsURLDocId(package, base, docId)), image.layerFilesWarning());
    return std::nullopt;
}

// The destination stays as it was until the replacement, so a failure in an earlier step leaves
// the previous document in place, and a base that is the destination can be read throughout.
std::optional<TavError> TLDocumentPackageSaver::writePackageToURLOriginalContentsURL(TLPackageImage& image, const QString& destination, const QString& base, const QString& docId)
{
    m_warning.reset();
    if (std::optional<TavError> error = check(Step::CreateFolder)) return error;
    TLSaveLeftovers::removeStaleLeftoversBesideItemAtPath(destination);
    // Beside the destination, the new package is normally on the same file system, where it can be
    // put in place by renaming.
    QTemporaryDir folder(TLSaveLeftovers::temporaryTemplateBesideItemAtPath(destination));
    if (!folder.isValid()) return saveError(QStringLiteral("Cannot create a folder beside %1: %2").arg(destination, folder.errorString()));
    // From here the folder is removed by hand: by fail() on an error, and at the end once the swap
    // is done.
    folder.setAutoRemove(false);
    const QString sibling = folder.path();
    // Has the destination's own name inside the temporary folder: for "/d/a.tavlora" it is
    // "a.tavlora" in there, which also becomes the package's preferred name.
    const QString package = sibling + QLatin1Char('/') + QFileInfo(destination).fileName();
    const auto fail = [&](const std::optional<TavError>& error) {
        QDir(sibling).removeRecursively();
        return error;
    };
    if (std::optional<TavError> error = writePackageFolder(image, package, base, docId)) return fail(error);
    if (std::optional<TavError> error = check(Step::Swap)) return fail(error);
    // Done before the swap, so the document does not appear at its destination with other
    // permissions first.
    TLItemReplacement::adoptPermissionsOfItemAtPath(package, destination);
    if (std::optional<TavError> error = m_replacement.replaceItemAtPathWithItemAtPath(destination, package)) return fail(error);
    // After an exchange the old package is in the sibling folder.
    QDir(sibling).removeRecursively();
    return std::nullopt;
}

// Goes through the same steps as a folder save, except for the CreateFolder and Swap checks and
// the replacement: the archive call is given the destination itself. The temporary folder keeps
// its automatic removal, so each return deletes the unpacked files.
std::optional<TavError> TLDocumentPackageSaver::writeZippedToURL(TLPackageImage& image, const QString& destination, const QString& docId)
{
    m_warning.reset();
    TLSaveLeftovers::removeStaleLeftoversBesideItemAtPath(destination);
    // The package is written as a folder beside the destination, each layer file as it is
    // encoded, and the archive is made from those files: no layer file or time-lapse segment is
    // held in memory beyond the one being written.
    QTemporaryDir folder(TLSaveLeftovers::temporaryTemplateBesideItemAtPath(destination));
    if (!folder.isValid()) return saveError(QStringLiteral("Cannot create a folder beside %1: %2").arg(destination, folder.errorString()));
    const QString package = folder.path() + QLatin1Char('/') + QFileInfo(destination).fileName();
    // Every layer is encoded afresh: the package in the making has no previous package.
    if (std::optional<TavError> error = writePackageFolder(image, package, QString(), docId)) return error;
    std::optional<TavError> error;
    if (!TLDocumentZipArchive::zipTavloraFileWithContentsOfFolderOutError(destination, package, &error)) return error;
    return std::nullopt;
}
