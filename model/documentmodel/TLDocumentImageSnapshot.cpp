/*
 * Freezes an image document on the main thread so that a package can be written from the copy. The
 * capture renders the composite, copies the metadata and takes one file for each raster layer,
 * then the selection's; it gives up with null as soon as one of them cannot be held. The write
 * methods work from these records, and the folder write notes the identity of each file it put in
 * place. finishCommitted closes the cycle: it reports to the layers still alive, returns the
 * reserved bytes and hands the pixel buffers on.
 */
#include "model/documentmodel/TLDocumentImageSnapshot.h"

#include "engine/image/layers/TavImageLayers.h"
#include "model/documentmodel/TLDocumentImagePackage.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavLayerFile.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileWrapper.h"

#include <utility>

// One layer's file as captured. The layer itself is only reached on the main thread; the worker
// reads the capture and records the identity of the file it wrote.
struct TLDocumentImageSnapshot::LayerFile {
    // Weak, so that a layer deleted while the write runs is not kept alive by it; finishCommitted
    // passes over one that is gone.
    std::weak_ptr<TavLoadContentMerger> layer;
    QString identifier;
    bool selection = false;
    // The layer's change mark, cleared at capture.
    bool changed = false;
    TavLoadContentMerger::FileCapture capture;
    // Filled by the folder write once the file is in place. It stays empty when writing this layer
    // failed, and after a write to a file wrapper.
    std::optional<TLRegularFileCopy::Identity> written;

    // The file's bytes: carried over as they lie, as read, or encoded from the captured pixels.
    std::optional<QByteArray> fileData() const
    {
        // A carried file takes precedence over pixels. One that can no longer be read gives
        // nullopt, which the wrapper write turns into a write failure.
        if (!capture.carriedFile.isEmpty()) {
            TavLayerFile::Read read = TavLayerFile::readFileAtPath(capture.carriedFile);
            return read.error ? std::nullopt : std::optional<QByteArray>(std::move(read.bytes));
        }
        return capture.newFileData();
    }
};

// A captured layer as the package code sees layers: its pixels are those of the capture.
class TLDocumentImageSnapshot::CapturedLayer : public TLPackagePixelLayer {
public:
    // Shares the record instead of copying pixels, so BMPData sees what the record holds at the
    // time of the call; finishCommitted empties it.
    explicit CapturedLayer(std::shared_ptr<const LayerFile> file) : m_file(std::move(file)) {}
    QString identifier() const override { return m_file->identifier; }
    bool changedSinceLastWrite() const override { return m_file->changed; }
    // The snapshot's marks are given back by finishCommitted only.
    void setChangedSinceLastWrite(bool) override {}
    // A layer carried over has no captured pixels: nothing to export.
    QByteArray BMPData() override { return TavTiledBuffer::BMPDataForCapturedPixels(m_file->capture.pixels); }

private:
    std::shared_ptr<const LayerFile> m_file;
};

namespace {
// The newest error goes on top, with those gathered so far beneath it; without a new error the
// chain stays as it is.
void chain(std::optional<TavError>& errors, const std::optional<TavError>& error)
{
    if (error) errors = tlerror::attachUnderlyingError(error, errors);
}

// The comparison keeps a usage above the total from wrapping round to a huge unsigned budget: the
// answer is then 0.
uint64_t freeBudget()
{
    const TavStorageManager& manager = TavStorageManager::sharedInstance();
    return manager.totalMemory() > manager.usedRAMMemory() ? manager.totalMemory() - manager.usedRAMMemory() : 0;
}
}  // namespace

std::shared_ptr<TLDocumentImageSnapshot> TLDocumentImageSnapshot::captureImageOriginalContentsURL(TavImage3& image, const QString& base,
                                                                                                   TavTiledBuffer::SparePixels spares)
{
    std::shared_ptr<TLDocumentImageSnapshot> snapshot(new TLDocumentImageSnapshot());
    // shared_from_this needs the image to be owned by a shared_ptr already.
    TLDocumentImagePackage live(image.shared_from_this());
    // In the order a save takes them: the picture is rendered before the layers are asked for
    // their files.
    TLDocumentImagePackage::CapturedComposite composite = TLDocumentImagePackage::captureComposite(image, &spares);
    snapshot->m_composite = std::move(composite.image);
    snapshot->m_compositePixels = std::move(composite.pixels);
    // The composite opens the count and captureLayer adds each layer's pixels. With packed rows of
    // four bytes a pixel, 1000 x 500 pixels start it at 2,000,000.
    snapshot->m_reservedBytes = uint64_t(snapshot->m_composite.sizeInBytes());
    snapshot->m_size = live.size();
    snapshot->m_dictionary = live.dictionaryValue();
    snapshot->m_rootIdentifier = live.rootIdentifier();
    snapshot->m_identifiers = live.allLayersIdentifiers();
    snapshot->m_error = live.error();
    for (const auto& merger : image.layers().allMergers()) {
        const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger);
        // Giving up here needs no undoing: nothing is reserved with the storage manager and no
        // change mark is cleared until all the layers have been taken.
        if (layer && !snapshot->captureLayer(layer, false, base, spares)) return nullptr;
    }
    const auto& select = image.select();
    if (select && select->hasSelection() && !snapshot->captureLayer(image.selectable(), true, base, spares)) return nullptr;
    TavStorageManager::sharedInstance().reserveAddMemory(snapshot->m_reservedBytes);
    // From here on an edit marks its layer again, and the write in progress does not hold it.
    for (const auto& file : snapshot->m_files) {
        const auto layer = file->layer.lock();
        // Read before it is cleared, because this recorded value decides whether finishCommitted
        // sets the mark again after a failed write.
        file->changed = layer->changedSinceLastWrite();
        layer->setChangedSinceLastWrite(false);
    }
    TavBreadcrumbs::leave(QStringLiteral("TavImage captured for writing, originalURL: %1").arg(base));
    return snapshot;
}

bool TLDocumentImageSnapshot::captureLayer(const std::shared_ptr<TavLoadContentMerger>& layer, bool selection, const QString& base,
                                           TavTiledBuffer::SparePixels& spares)
{
    // The identifier becomes a file name in the next line, so it is checked before any path is
    // built from it.
    if (!TavLayerFile::isValidLayerIdentifier(layer->identifier())) return false;
    const QString path = TavLayerFile::folderForSelection(selection) + QLatin1Char('/') + TavLayerFile::fileNameForIdentifier(layer->identifier());
    if (layer->originalFileWasReplaced(path, base)) return false;
    auto file = std::make_shared<LayerFile>();
    file->layer = layer;
    file->identifier = layer->identifier();
    file->selection = selection;
    std::optional<TavLoadContentMerger::FileCapture> capture = layer->captureFileForURLOriginalContentsURL(path, base, &spares);
    if (!capture) return false;
    file->capture = std::move(*capture);
    m_reservedBytes += uint64_t(file->capture.pixels.byteCount());
    // Nothing of this snapshot is reserved yet, so the whole sum is held against the free budget,
    // not just this layer. With 100 MB free and a composite of 40 MB, a first layer of 35 MB
    // passes at 75 and a second one fails at 110.
    if (m_reservedBytes > freeBudget()) return false;
    m_files.append(std::move(file));
    return true;
}

QList<std::shared_ptr<TLPackagePixelLayer>> TLDocumentImageSnapshot::pixelLayers() const
{
    QList<std::shared_ptr<TLPackagePixelLayer>> layers;
    for (const auto& file : m_files) {
        if (!file->selection) layers.append(std::make_shared<CapturedLayer>(file));
    }
    return layers;
}

std::shared_ptr<TLPackagePixelLayer> TLDocumentImageSnapshot::selectionLayer() const
{
    for (const auto& file : m_files) {
        if (file->selection) return std::make_shared<CapturedLayer>(file);
    }
    return nullptr;
}

QImage TLDocumentImageSnapshot::getOSImageWithMaxSizeMaxScale(const TavSize& maxSize, double maxScale)
{
    return TLDocumentImagePackage::fittedComposite(m_composite, maxSize, maxScale);
}

std::optional<TavError> TLDocumentImageSnapshot::writeLayerFilesToURLOriginalContentsURL(const QString& package, const QString&)
{
    const TavImageStoredForm::LayersFolder layers = TavImageStoredForm::createLayersSubdirectory(package);
    std::optional<TavError> errors = layers.error;
    for (const auto& file : m_files) {
        QString folder = layers.url;
        if (file->selection) {
            // The selection's folder is created only when a selection was captured.
            const TavImageSelect::Folder created = TavImageSelect::createSelectionSubdirectory(package);
            chain(errors, created.error);
            folder = created.url;
        }
        const QString path = folder + QLatin1Char('/') + TavLayerFile::fileNameForIdentifier(file->identifier);
        // A failed layer does not stop the others. It skips the identity below, and the caller
        // gets all the errors as one chain, the latest outermost.
        if (const std::optional<TavError> error = TavLoadContentMerger::writeCapturedFileToURL(file->capture, path)) {
            chain(errors, error);
            continue;
        }
        file->written = TLRegularFileCopy::identityOfRegularFile(path);
    }
    return errors;
}

std::optional<TavError> TLDocumentImageSnapshot::writeLayerFilesToFileWrapper(TavFileWrapper& package)
{
    for (const auto& file : m_files) {
        const std::optional<QByteArray> data = file->fileData();
        // Unlike the folder write, this one stops at the first file it cannot produce; files added
        // before it stay in the wrapper.
        if (!data) return tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
        const auto folder = file->selection ? TavImageSelect::createSelectionFileWrapperIfNecessary(package)
                                            : TavImageStoredForm::createLayersFileWrapperIfNecessary(package);
        folder->addRegularFileWithContentsPreferredFilename(*data, TavLayerFile::fileNameForIdentifier(file->identifier));
    }
    return std::nullopt;
}

TavTiledBuffer::SparePixels TLDocumentImageSnapshot::finishCommitted(bool committed)
{
    // A second call does nothing, so the budget is not credited twice and the layers are not told
    // twice.
    if (m_finished) return {};
    m_finished = true;
    TavTiledBuffer::SparePixels spares;
    // The write is over: nothing reads the pixels any more, and the image over the composite's
    // goes, so that they are free for the next capture.
    m_composite = QImage();
    if (!m_compositePixels.isNull()) spares.push_back(std::exchange(m_compositePixels, {}));
    for (const auto& file : m_files) {
        if (!file->capture.pixels.isNull()) spares.push_back(std::exchange(file->capture.pixels, {}));
        const auto layer = file->layer.lock();
        if (!layer) continue;
        // After a commit the layer gets the identity, whether or not it was marked as changed.
        // After a failure only the marks recorded at capture are set again; a layer that was
        // unchanged then but edited during the write keeps the mark of that edit.
        if (committed)
            layer->capturedFileCommittedWithIdentity(file->written);
        else if (file->changed)
            layer->setChangedSinceLastWrite(true);
    }
    TavStorageManager::sharedInstance().reserveSubtractMemory(std::exchange(m_reservedBytes, 0));
    return spares;
}
