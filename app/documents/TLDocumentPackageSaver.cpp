/*
 * Saves a picture either as a package folder or as a zip file. The folder is built beside the
 * destination, in the order wrapper tree, layer files, previews and videos, and takes the
 * destination's place only in the last step, so an earlier failure leaves this code's replacement
 * call unmade. The zip is assembled as a wrapper tree in memory and written in one call. Both ways
 * share m_thumbnail, filled by the rendering step, and m_warning, which is reset at the start and
 * holds problems that do not fail the save.
 */
#include "app/documents/TLDocumentPackageSaver.h"

#include "app/documents/TLDocumentWrapper.h"
#include "app/documents/TLDocumentZipArchive.h"
#include "app/documents/TLFileFormat.h"
#include "app/documents/TLPackageImage.h"
#include "app/documents/TLSaveLeftovers.h"
#include "app/documents/TLVideoManager.h"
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

std::optional<TavError> TLDocumentPackageSaver::check(Step step) const
{
    // Without a step check every step passes. An error returned here ends the save just as a real
    // failure at that step would.
    return m_stepCheck ? m_stepCheck(step) : std::nullopt;
}

// Must run before the previews are wrapped, because the thumbnail is handed over through
// m_thumbnail and only the preview is returned.
QImage TLDocumentPackageSaver::renderPreviewAndThumbnail(TLPackageImage& image)
{
    QImage preview = image.getOSImageWithMaxSizeMaxScale(image.size(), 1.0);
    m_thumbnail = image.getOSImageWithMaxSizeMaxScale(TLFileFormatTavloraThumbnailSize, 1.0);
    return preview;
}

std::optional<QByteArray> TLDocumentPackageSaver::encodedPreview(const QImage& preview, const QString& extension)
{
    // A null preview gives no bytes at all, which the wrapping step receives as an empty optional.
    if (preview.isNull()) return std::nullopt;
    return TLDocumentWrapper::getRepresentationFromImageForFileFormat(preview, extension);
}

TLDocumentPackageSaver::Prepared TLDocumentPackageSaver::wrapDocument(TLPackageImage& image, const QString& displayName) const
{
    std::shared_ptr<TavFileWrapper> package = TavFileWrapper::createDirectoryWithFileWrappers();
    package->setPreferredFilename(displayName);
    const TLDocumentWrapper::Wrapped data = m_wrapper->wrapTavImageIntoDocumentFileWrapper(image, *package);
    // A null package tells the callers that wrapping failed, and the error comes with it.
    if (!data.wrapper) return {nullptr, data.error};
    package->addFileWrapper(data.wrapper);
    return {package, std::nullopt};
}

// Does in sequence, in memory, what the folder save spreads over a worker and the disk. The layers
// are not included: writeZippedToURL wraps them afterwards.
TLDocumentPackageSaver::Prepared TLDocumentPackageSaver::prepareDocumentFileWrapper(TLPackageImage& image, const QString& displayName)
{
    const QImage preview = renderPreviewAndThumbnail(image);
    const Prepared prepared = wrapDocument(image, displayName);
    if (!prepared.package) return prepared;
    const std::optional<QByteArray> previewBytes = encodedPreview(preview, m_wrapper->previewFileExtension());
    prepared.package->addFileWrapper(m_wrapper->wrapPreviewDataAndThumbnailIntoDocumentFileWrapper(previewBytes, m_thumbnail, *prepared.package));
    return prepared;
}

std::optional<TavError> TLDocumentPackageSaver::writePackageToURLOriginalContentsURL(TLPackageImage& image, const QString& destination, const QString& base, const QString& docId)
{
    m_warning.reset();
    const QFileInfo target(destination);
    // The full-size preview is the slowest part of a save to encode: a worker encodes it while
    // this thread reads back and writes the layer files, which need the GL context.
    const QImage preview = renderPreviewAndThumbnail(image);
    // The image and extension are copied into the task, so the worker shares no member with this
    // thread. The future's destructor waits for the worker, so an early return below still lasts
    // until the encoding ends.
    std::future<std::optional<QByteArray>> previewBytes =
        std::async(std::launch::async, &TLDocumentPackageSaver::encodedPreview, preview, m_wrapper->previewFileExtension());
    const Prepared prepared = wrapDocument(image, target.fileName());
    if (!prepared.package) return prepared.error;
    QString sibling;
    // Captures sibling by reference: it is empty until the temporary folder exists, so failures
    // before that point delete nothing.
    const auto fail = [&](const std::optional<TavError>& error) {
        if (!sibling.isEmpty()) QDir(sibling).removeRecursively();
        return error;
    };

    if (std::optional<TavError> error = check(Step::CreateFolder)) return fail(error);
    TLSaveLeftovers::removeStaleLeftoversBesideItemAtPath(destination);
    // Made beside the destination, and so normally on the same file system, where the finished
    // package can be moved into place without copying.
    QTemporaryDir folder(TLSaveLeftovers::temporaryTemplateBesideItemAtPath(destination));
    if (!folder.isValid()) return fail(saveError(QStringLiteral("Cannot create a folder beside %1: %2").arg(destination, folder.errorString())));
    // From here on, fail() and the last step remove the folder themselves.
    folder.setAutoRemove(false);
    sibling = folder.path();
    // The package keeps its final name inside the temporary folder: for "/d/Sketch.tavlora" it is
    // "Sketch.tavlora" within the sibling.
    const QString package = sibling + QLatin1Char('/') + target.fileName();

    if (std::optional<TavError> error = check(Step::WriteContents)) return fail(error);
    // The wrapper tree goes first, since the layer files, previews and videos are then written
    // into the package folder it creates.
    if (std::optional<TavError> error = prepared.package->writeToPath(package)) return fail(error);
    if (std::optional<TavError> error = check(Step::LayerFiles)) return fail(error);
    if (std::optional<TavError> error = image.writeLayerFilesToURLOriginalContentsURL(package, base)) return fail(error);
    if (std::optional<TavError> error = check(Step::Selection)) return fail(error);
    const std::shared_ptr<TavFileWrapper> quickLook =
        m_wrapper->wrapPreviewDataAndThumbnailIntoDocumentFileWrapper(previewBytes.get(), m_thumbnail, *prepared.package);
    if (std::optional<TavError> error = quickLook->writeToPath(package + QLatin1Char('/') + quickLook->preferredFilename())) return fail(error);
    // Missing videos or layer problems become a warning, and the save goes on.
    m_warning = tlerror::attachUnderlyingError(TLVideoManager::writeToURLOriginalContentsURLDocId(package, base, docId), image.layerFilesWarning());
    if (std::optional<TavError> error = check(Step::Swap)) return fail(error);
    // Must come before the swap: afterwards the item at the destination is the new package, and
    // the old permissions could no longer be read there.
    TLItemReplacement::adoptPermissionsOfItemAtPath(package, destination);
    if (std::optional<TavError> error = m_replacement.replaceItemAtPathWithItemAtPath(destination, package)) return fail(error);
    // After an exchange the old package is in the sibling folder.
    QDir(sibling).removeRecursively();
    return std::nullopt;
}

// Runs no step checks and uses neither a sibling folder nor m_replacement: the archive call
// receives the destination directly.
std::optional<TavError> TLDocumentPackageSaver::writeZippedToURL(TLPackageImage& image, const QString& destination, const QString& docId)
{
    m_warning.reset();
    TLSaveLeftovers::removeStaleLeftoversBesideItemAtPath(destination);
    const Prepared prepared = prepareDocumentFileWrapper(image, QFileInfo(destination).fileName());
    if (!prepared.package) return prepared.error;
    const TLDocumentWrapper::Wrapped layers = m_wrapper->wrapLayersIntoDocumentFileWrapper(image, *prepared.package);
    if (layers.error) return layers.error;
    m_warning = TLVideoManager::writeToFileWrapperDocId(*prepared.package, docId);
    std::optional<TavError> error;
    if (!TLDocumentZipArchive::zipTavloraFileWithContentsOfFileWrapperOutError(destination, *prepared.package, &error)) return error;
    return std::nullopt;
}
