/*
 * Writes an image's pixel layers and selection as compressed files, into a package folder on disk
 * or into a file wrapper tree. Both ways check the identifier, encode through encodeLayerFile and
 * then clear the layer's change mark; only the way to disk can take a file over from a base
 * package instead. Errors are gathered through chain, so a failing layer does not stop those after
 * it. The change mark lives on the layer objects, so one write decides what a later one encodes.
 */
#include "app/documents/TLLayerFiles.h"

#include "app/documents/TLFileFormat.h"
#include "app/documents/TLPackageImage.h"
#include "util/TLRegularFileCopy.h"
#include "engine/storage/TavLayerFile.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileWrapper.h"

#include <QDir>
#include <QFileInfo>


namespace {

constexpr int kWriteError = 512;

TavError layerFileError(const QString& message) { return TavError{TavError::kCocoaDomain, kWriteError, message}; }

// Makes the newest failure the outer error and leaves the gathered ones as they are when there is
// none: if layers A and C fail and B succeeds, the result is C's error with A's beneath it.
void chain(std::optional<TavError>& errors, const std::optional<TavError>& error)
{
    if (error) errors = tlerror::attachUnderlyingError(error, errors);
}

std::optional<TavError> createFolder(const QString& path)
{
    // mkpath also succeeds when the folder is already there, so writing into an existing package
    // folder is no error.
    if (QDir().mkpath(path)) return std::nullopt;
    return layerFileError(QStringLiteral("Cannot create folder ") + path);
}

std::optional<TavError> writeEncoded(TLPackagePixelLayer& layer, const QString& path)
{
    const TLLayerFiles::Encoded encoded = TLLayerFiles::encodeLayerFile(layer);
    if (!encoded.bytes) return encoded.error;
    const std::shared_ptr<TavFileWrapper> file = TavFileWrapper::createRegularFileWithContents(*encoded.bytes);
    return file->writeToPath(path);
}

// One pixel layer into the folder, by the carry-over rule.
std::optional<TavError> writeLayerFile(TLPackagePixelLayer& layer, const QString& folder, const QString& baseFolder)
{
    const QString identifier = layer.identifier();
    // The identifier becomes part of a file name, so it is checked before a path is built from it.
    if (!TavLayerFile::isValidLayerIdentifier(identifier)) return layerFileError(QStringLiteral("Invalid layer identifier ") + identifier);
    const QString name = TavLayerFile::fileNameForIdentifier(identifier);
    const QString path = folder + QLatin1Char('/') + name;
    const QString previous = baseFolder.isEmpty() ? QString() : baseFolder + QLatin1Char('/') + name;
    // An unchanged layer is still encoded when there is no regular file to take over, as with an
    // empty base, where previous stays empty.
    const bool carriesOver = !layer.changedSinceLastWrite() && !previous.isEmpty() && TLRegularFileCopy::isRegularFile(previous);
    if (carriesOver) return TLRegularFileCopy::linkOrCopyRegularFile(previous, path);
    // A failure returns before the mark is cleared, so the layer still counts as changed and the
    // next write encodes it again.
    if (std::optional<TavError> error = writeEncoded(layer, path)) return error;
    layer.setChangedSinceLastWrite(false);
    return std::nullopt;
}

// An empty result means that there is nothing to carry over, and writeLayerFile then encodes. The
// base is judged by its "Layers" folder even when the selection's subfolder is asked for.
QString baseSubfolder(const QString& base, const QString& name)
{
    return !base.isEmpty() && TLLayerFiles::isPackageFolder(base) ? base + QLatin1Char('/') + name : QString();
}

std::optional<TavError> addEncoded(TLPackagePixelLayer& layer, TavFileWrapper& folder)
{
    if (!TavLayerFile::isValidLayerIdentifier(layer.identifier())) return layerFileError(QStringLiteral("Invalid layer identifier ") + layer.identifier());
    const TLLayerFiles::Encoded encoded = TLLayerFiles::encodeLayerFile(layer);
    // As on disk, the early return leaves the change mark set for a layer that did not get into
    // the tree.
    if (!encoded.bytes) return encoded.error;
    folder.addRegularFileWithContentsPreferredFilename(*encoded.bytes, TavLayerFile::fileNameForIdentifier(layer.identifier()));
    layer.setChangedSinceLastWrite(false);
    return std::nullopt;
}

// Reuses a folder already in the tree, so the entries it holds stay. An entry of that name that is
// not a directory is not returned, since the callers add files to the result.
std::shared_ptr<TavFileWrapper> subfolderCreatedIfNecessary(TavFileWrapper& package, const QString& name)
{
    std::shared_ptr<TavFileWrapper> folder = package.fileWrapperNamed(name);
    if (folder && folder->isDirectory()) return folder;
    folder = TavFileWrapper::createDirectoryWithFileWrappers();
    folder->setPreferredFilename(name);
    package.addFileWrapper(folder);
    return folder;
}

}  // namespace

TLLayerFiles::Encoded TLLayerFiles::encodeLayerFile(TLPackagePixelLayer& layer)
{
    const QByteArray bitmap = layer.BMPData();
    // An empty bitmap counts as a failed export and never becomes a file. One of the two members
    // of the result is set in each case, so callers need to test only bytes.
    if (bitmap.isEmpty()) return {std::nullopt, layerFileError(QStringLiteral("Cannot export the pixels of layer ") + layer.identifier())};
    std::optional<QByteArray> frame = TavLayerFile::encodeLayerFileData(bitmap);
    if (!frame) return {std::nullopt, layerFileError(QStringLiteral("Cannot compress the pixels of layer ") + layer.identifier())};
    return {std::move(frame), std::nullopt};
}

bool TLLayerFiles::isPackageFolder(const QString& path)
{
    const QFileInfo package(path);
    const QFileInfo layers(path + QLatin1Char('/') + TLFileFormatTavloraSubdirectoryNameLayers);
    // isDir follows symbolic links, so both levels are tested for being one: a linked package or a
    // linked "Layers" folder is no base to carry files from.
    return package.isDir() && !package.isSymLink() && layers.isDir() && !layers.isSymLink();
}

std::optional<TavError> TLLayerFiles::writeLayersToURLOriginalContentsURL(const TLPackageImage& image, const QString& package, const QString& base)
{
    TavBreadcrumbs::leave(QStringLiteral("TavImage writeToURL: %1 originalURL: %2").arg(package, base));
    const QString folder = package + QLatin1Char('/') + TLFileFormatTavloraSubdirectoryNameLayers;
    // A failure here does not end the method: the layers are still tried, and their errors are put
    // on top of this one.
    std::optional<TavError> errors = createFolder(folder);
    const QString baseFolder = baseSubfolder(base, TLFileFormatTavloraSubdirectoryNameLayers);
    for (const std::shared_ptr<TLPackagePixelLayer>& layer : image.pixelLayers()) chain(errors, writeLayerFile(*layer, folder, baseFolder));
    return errors;
}

std::optional<TavError> TLLayerFiles::writeSelectionToURLOriginalContentsURL(const TLPackageImage& image, const QString& package, const QString& base)
{
    const std::shared_ptr<TLPackagePixelLayer> selection = image.selectionLayer();
    // Returning before createFolder keeps an empty "Selection" folder out of a package without a
    // selection.
    if (!selection) return std::nullopt;
    const QString folder = package + QLatin1Char('/') + TLFileFormatTavloraSubdirectoryNameSelection;
    std::optional<TavError> errors = createFolder(folder);
    chain(errors, writeLayerFile(*selection, folder, baseSubfolder(base, TLFileFormatTavloraSubdirectoryNameSelection)));
    return errors;
}

std::optional<TavError> TLLayerFiles::writeToFileWrapper(const TLPackageImage& image, TavFileWrapper& package)
{
    const std::shared_ptr<TavFileWrapper> layers = subfolderCreatedIfNecessary(package, TLFileFormatTavloraSubdirectoryNameLayers);
    std::optional<TavError> errors;
    // No base is consulted here, so unchanged layers are encoded as well.
    for (const std::shared_ptr<TLPackagePixelLayer>& layer : image.pixelLayers()) chain(errors, addEncoded(*layer, *layers));
    // The selection folder is looked up or created inside this branch, so a tree without a
    // selection gets none.
    if (const std::shared_ptr<TLPackagePixelLayer> selection = image.selectionLayer())
        chain(errors, addEncoded(*selection, *subfolderCreatedIfNecessary(package, TLFileFormatTavloraSubdirectoryNameSelection)));
    return errors;
}
