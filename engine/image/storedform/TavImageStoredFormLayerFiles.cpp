// Writing the layer files of a document: one "bmp.lz4" file per raster layer in the package's
// "Layers" folder, and the selection mask in "Selection".

#include "engine/image/storedform/TavImageStoredForm.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/storage/TavLayerFile.h"
#include "engine/storage/TavPackageLayout.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileWrapper.h"

#include <QDir>

namespace {
const QString kLayersFolder = TavPackageLayout::layersFolder;

// The newest failure ends up on top with the earlier ones beneath: after A and then B, the result
// is B with A underlying. An empty error leaves the chain as it was, so callers can pass a result
// without testing it.
void chain(std::optional<TavError>& errors, const std::optional<TavError>& error)
{
    if (error) errors = tlerror::attachUnderlyingError(error, errors);
}

TavError refusedIdentifierError(const QString& identifier)
{
    TavError error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
    error.failureReason = QStringLiteral("The layer identifier \"%1\" cannot name a file.").arg(identifier);
    return error;
}

// The previous package's files of some unchanged layers were replaced or rewritten by another
// program: those layers were saved from the pixels this document holds.
TavError changedOnDiskWarning(const QString& package, const QStringList& layers)
{
    TavError warning = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorChangedOnDisk);
    warning.failureReason = QStringLiteral("The file \"%1\" was changed by another application. The layers %2 were saved as this window shows them.")
                                .arg(package, layers.join(QStringLiteral(", ")));
    return warning;
}

// The raster layers of the tree, in tree order; groups, text and adjustment layers have no file.
QList<std::shared_ptr<TavLoadContentMerger>> pixelLayersOf(const TavImage3::MergerList& mergers)
{
    QList<std::shared_ptr<TavLoadContentMerger>> layers;
    for (const auto& merger : mergers) {
        if (auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger)) layers.append(std::move(layer));
    }
    return layers;
}

// Hands every raster layer whose identifier can name a file to `write`; the layers written join
// `written`, every failure is chained onto `errors`.
template <typename WriteLayer>
void writePixelLayers(const TavImage3::MergerList& mergers, QList<std::shared_ptr<TavLoadContentMerger>>& written, std::optional<TavError>& errors,
                      WriteLayer write)
{
    // A failure does not end the loop. With three layers of which the second fails, the first and
    // third are in `written` and the second's error is in `errors`.
    for (const auto& layer : pixelLayersOf(mergers)) {
        // The identifier becomes part of a file name, so it is checked before `write` is called
        // and can build a path from it.
        if (!TavLayerFile::isValidLayerIdentifier(layer->identifier())) {
            chain(errors, refusedIdentifierError(layer->identifier()));
            continue;
        }
        if (const std::optional<TavError> error = write(*layer)) {
            chain(errors, error);
            continue;
        }
        // Reached only after a successful write. layerFilesCommitted() works from this list, so a
        // layer that failed must stay out of it or its changes would count as saved.
        written.append(layer);
    }
}
}  // namespace

TavImageStoredForm::LayersFolder TavImageStoredForm::createLayersSubdirectory(const QString& url)
{
    // mkpath also succeeds when the folder is already there. On failure the path is still returned
    // beside the error, so the caller can go on and collect the errors of the single layers too.
    const QString folder = url + QLatin1Char('/') + kLayersFolder;
    if (QDir().mkpath(folder)) return {folder, std::nullopt};
    TavError error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
    error.failureReason = QStringLiteral("The folder \"%1\" could not be created.").arg(folder);
    return {folder, error};
}

std::shared_ptr<TavFileWrapper> TavImageStoredForm::createLayersFileWrapperIfNecessary(TavFileWrapper& package)
{
    // A plain file of this name does not count as the folder, since layer files could not be put
    // into it.
    if (auto existing = package.fileWrapperNamed(kLayersFolder); existing && existing->isDirectory()) return existing;
    auto folder = TavFileWrapper::createDirectoryWithFileWrappers();
    folder->setPreferredFilename(kLayersFolder);
    package.addFileWrapper(folder);
    return folder;
}

std::optional<TavError> TavImageStoredForm::writeToURLOriginalContentsURLError(const QString& url, const QString& originalContentsURL)
{
    TavBreadcrumbs::leave(QStringLiteral("TavImage writeToURL: %1 originalURL: %2").arg(url, originalContentsURL));
    // An earlier write whose outcome was never reported is treated as discarded before the list is
    // filled again. Otherwise a later commit would also cover layers from that earlier write.
    layerFilesDiscarded();
    m_layerFilesWarning.reset();
    const LayersFolder folder = createLayersSubdirectory(url);
    // A folder that could not be made becomes the first error in the chain, and the layers are
    // attempted all the same.
    std::optional<TavError> errors = folder.error;
    QStringList replaced;
    writePixelLayers(m_image.layers().allMergers(), m_layerFilesWritten, errors, [&](TavLoadContentMerger& layer) {
        const QString file = folder.url + QLatin1Char('/') + TavLayerFile::fileNameForIdentifier(layer.identifier());
        // The check comes before the write and only collects names. It does not add to `errors`: a
        // write that merely met replaced files returns nothing, and the names are reported through
        // layerFilesWarning().
        if (layer.originalFileWasReplaced(file, originalContentsURL)) replaced.append(layer.name());
        return layer.writeToURLOriginalContentsURL(file, originalContentsURL);
    });
    // The selection gets the package URL rather than the layer folder, as it has a place of its
    // own there. It shares the list of written layers, so one commit or discard settles both.
    if (const auto& select = m_image.select()) chain(errors, select->writeToURLOriginalContentsURL(url, originalContentsURL, m_layerFilesWritten));
    if (!replaced.isEmpty()) m_layerFilesWarning = changedOnDiskWarning(originalContentsURL, replaced);
    return errors;
}

std::optional<TavError> TavImageStoredForm::writeToFileWrapper(TavFileWrapper& package)
{
    m_layerFilesWritten.clear();
    const auto folder = createLayersFileWrapperIfNecessary(package);
    std::optional<TavError> errors;
    // There is no previous package in this call, so unlike the folder write nothing can be copied
    // over and no replaced files are looked for.
    writePixelLayers(m_image.layers().allMergers(), m_layerFilesWritten, errors,
                     [&](TavLoadContentMerger& layer) { return layer.writeToFileWrapper(*folder); });
    if (const auto& select = m_image.select()) chain(errors, select->writeToFileWrapper(package, m_layerFilesWritten));
    return errors;
}

// Call this once the new package is in place, not right after writing. The list is emptied
// afterwards, so a second call, or a late discard, does nothing.
void TavImageStoredForm::layerFilesCommitted()
{
    for (const auto& layer : m_layerFilesWritten) layer->layerFileCommitted();
    m_layerFilesWritten.clear();
}

// The counterpart for a package that did not take the old one's place. Calling it with nothing
// pending is harmless, which the folder write relies on when it starts.
void TavImageStoredForm::layerFilesDiscarded()
{
    for (const auto& layer : m_layerFilesWritten) layer->layerFileDiscarded();
    m_layerFilesWritten.clear();
}
